#pragma once

#include "widgets/paint/paint_commands.h"
#include "widgets/paint/raster/sprite_cache.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Drawn texts kept for a caller that draws the same widget again (a live board): a text
// drawn where it was drawn before, in the same colour, on pixels of the same one value,
// leaves the same pixels, so they are copied instead of drawn.
namespace host {

class CleanPixels;
class GlyphCoverage;

class LineSprites {
public:
    // What the sprites of one owner may hold in all.
    static constexpr std::size_t kBudget = std::size_t(8) << 20;

    // Texts are known by the address of the shaper's layout that set them: whenever the
    // shaper lets go of its layouts (its generation changes), the sprites are forgotten.
    void follow(std::uint64_t shaperGeneration) {
        if (shaperGeneration != generation_) {
            sprites_.clear();
            generation_ = shaperGeneration;
        }
    }

    // Draws `text` on the image surface under `cr` (a scale and a translation) from a sprite
    // when every pixel it may touch holds one value, drawing it with `layout` and `coverage`
    // where it lies the second time and keeping those pixels; false, having drawn nothing,
    // when it cannot. `layout` is the shaper's own layout of the text. `clean` is the
    // bitmap's note of its clean pixels, when it has one; `blend` as drawGlyphs takes it.
    bool draw(cairo_t* cr, const DrawText& text, PangoLayout* layout, GlyphCoverage& coverage,
              const CleanPixels* clean, bool blend);

    std::size_t bytes() const { return sprites_.bytes(); }
    std::size_t size() const { return sprites_.size(); }
    SpriteCacheUse use() const { return sprites_.use(); }
    void clear() { sprites_.clear(); }

private:
    SpriteCache sprites_{kBudget};
    std::uint64_t generation_ = 0;
};

} // namespace host
