#pragma once

#include "widgets/paint/cairo_player_glyphs.h"
#include "widgets/paint/paint_commands.h"
#include "widgets/paint/raster/pixel_fill.h"

#include <cairo.h>
#include <pango/pango.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A text drawn straight into a bitmap from the coverage of its glyphs at their phases
// (../cairo_player_glyphs.h), kept between pictures: where every pixel it covers holds one
// value (the widget's background, mostly), a pixel's new value follows from its coverage
// alone, so a table of 256 values per colour and value below replaces the compositing of
// each pixel.
namespace host {

class CleanPixels;

// What is kept of glyph coverage, bounded by kBudget: past it, it is forgotten between two
// texts. Not thread-safe: one drawing at a time.
class GlyphCoverage {
public:
    static constexpr std::size_t kBudget = GlyphMasks::kBudget;

    std::size_t bytes() const { return masks_.bytes(); }       // of coverage kept now
    std::size_t blendedTexts() const { return blendedTexts_; } // through a table so far
    void clear() { masks_.clear(); }

    // The coverage of the last text drawn.
    const TextCoverage& last() const { return text_; }

private:
    GlyphMasks masks_;
    // Scratch, kept for its capacity.
    TextCoverage text_;
    std::vector<std::uint8_t> levels_;
    std::vector<PlacedMask> byLeft_;
    std::vector<std::size_t> near_;
    std::size_t blendedTexts_ = 0;
    detail::PixelValues pixelValues_;
    struct KnownTable {
        std::uint32_t source = 0;
        std::uint32_t background = 0;
        bool filled = false;
        std::array<std::uint32_t, 256> table;
    };
    std::array<KnownTable, 16> tables_{};
    std::size_t nextTable_ = 0;
    const std::array<std::uint32_t, 256>& table(std::uint32_t source, std::uint32_t background);

    friend bool drawGlyphs(cairo_t*, const DrawText&, PangoLayout*, GlyphCoverage&,
                           const CleanPixels*, bool);
};

// Draws `text`, set as `layout`, on the image surface under `cr` (drawsFromCoverage, nothing
// clipping it) from its glyphs' coverage, blended through a table where the pixels it covers
// all hold one value (when `blend`), composited pixel by pixel otherwise, then its pictures:
// the bytes the plain player leaves. False, having drawn nothing, when the text cannot be
// drawn from coverage. `clean`, when given, tells what of the bitmap still holds its
// background without reading it.
bool drawGlyphs(cairo_t* cr, const DrawText& text, PangoLayout* layout, GlyphCoverage& coverage,
                const CleanPixels* clean, bool blend);

} // namespace host
