#pragma once

#include "widgets/host/paint_commands.h"
#include "widgets/host/sprite_cache.h"
#include "widgets/host/text_shaper.h"

#include <cairo.h>

#include <cstddef>
#include <string>

// Drawn texts kept by the shaper that set them, for a caller that draws the same widget
// again (a live board): a text drawn where it was drawn before, in the same colour, on
// pixels of the same one value, leaves the same pixels, so they are copied instead of drawn.
namespace host {

class LineSprites {
public:
    // What the sprites of one shaper may hold in all.
    static constexpr std::size_t kBudget = std::size_t(8) << 20;

    // Draws `text` on the image surface under `cr` (a scale and a translation) from a sprite
    // when every pixel it may touch holds one value, drawing the sprite with `layout` the
    // first time; false, having drawn nothing, when it cannot. `layout` is the shaper's own
    // layout of the text: the shaper forgets its sprites whenever it lets go of its layouts.
    bool draw(cairo_t* cr, const DrawText& text, PangoLayout* layout);

    std::size_t bytes() const { return sprites_.bytes(); }
    std::size_t size() const { return sprites_.size(); }
    void clear() { sprites_.clear(); }

private:
    SpriteCache sprites_{kBudget};
};

} // namespace host
