#pragma once

#include "widgets/paint/paint_commands.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <memory>

// A text blended straight into a bitmap where every pixel it covers holds one value (the
// widget's background, mostly): each glyph's coverage, as Cairo draws that glyph, is kept,
// and a pixel's new value follows from its coverage alone, so a table of 256 values per
// colour and value below replaces Cairo's compositing of every glyph.
namespace host {

class CleanPixels;

// What is kept of glyph coverage, bounded by kBudget: past it, it is forgotten between two
// texts. Not thread-safe: one drawing at a time.
class GlyphCoverage {
public:
    static constexpr std::size_t kBudget = std::size_t(4) << 20;

    GlyphCoverage();
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    std::size_t bytes() const;        // of coverage kept now
    std::size_t blendedTexts() const; // blended with it so far
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend bool blendGlyphs(cairo_t*, const DrawText&, PangoLayout*, GlyphCoverage&,
                            const CleanPixels*);
};

// Draws `text`, set as `layout`, on the image surface under `cr` (a scale and a translation)
// so when the pixels it covers all hold one value and no two of its glyphs cover the same
// pixel; false, having drawn nothing, otherwise. It leaves the bytes Cairo's own drawing of
// the layout leaves. `clean`, when given, tells what of the bitmap still holds its
// background without reading it.
bool blendGlyphs(cairo_t* cr, const DrawText& text, PangoLayout* layout, GlyphCoverage& coverage,
                 const CleanPixels* clean);

} // namespace host
