#pragma once

#include "widgets/host/paint_commands.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>

// A text blended straight into a bitmap where every pixel it covers holds one value (the
// widget's background, mostly): each glyph's coverage, as Cairo draws that glyph, is kept by
// the process, and a pixel's new value follows from its coverage alone, so a table of 256
// values per colour and value below replaces Cairo's compositing of every glyph.
namespace host {

// Draws `text`, set as `layout`, on the image surface under `cr` (a scale and a translation)
// so when the pixels it covers all hold one value and no two of its glyphs cover the same
// pixel; false, having drawn nothing, otherwise. It leaves the bytes Cairo's
// own drawing of the layout leaves.
bool blendGlyphs(cairo_t* cr, const DrawText& text, PangoLayout* layout);

// What the process keeps of glyph coverage is bounded by kGlyphMaskBudget.
inline constexpr std::size_t kGlyphMaskBudget = std::size_t(4) << 20;
struct GlyphBlendUse {
    std::size_t texts = 0; // blended since the process started
    std::size_t bytes = 0; // of coverage kept now
};
GlyphBlendUse glyphBlendUse();

// For tests: whether texts are blended at all (they are unless a test says otherwise).
void setGlyphBlending(bool on);

} // namespace host
