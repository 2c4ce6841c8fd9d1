#pragma once

#include "widgets/layout/geometry.h"

#include <cairo.h>
#include <pango/pango.h>

#include <cmath>

// Where the glyphs of a laid-out text land on a bitmap, worked out as Pango's Cairo renderer
// and Cairo place them: Pango walks each line's runs in visual order from the line's logical
// corner, each glyph at the sum of the advances before it plus its own offsets, from the
// current point; Cairo keeps the current point on its grid of 1/256 pixel and later puts each
// glyph on the whole pixel nearest to where it lies.
namespace host {

// One glyph and where its origin lies in device pixels, before Cairo rounds it.
struct PlacedGlyph {
    const PangoGlyphItem* run;
    const PangoGlyphInfo* glyph;
    double x;
    double y;
};

// Whether a device position lies within rounding of half a pixel, where the arithmetic of
// Pango and Cairo may round it either way.
inline bool nearHalfPixel(double at) {
    constexpr double kMargin = 1e-4;
    return std::abs(at - std::floor(at) - 0.5) < kMargin;
}

// Calls `each(const PlacedGlyph&)` for every glyph of `layout`, drawn with its top-left corner
// at `origin` (user space) through `matrix` (a scale and a translation), in the order Pango
// draws them, until `each` returns false; false when it did.
template <typename Each>
bool forEachPlacedGlyph(PangoLayout* layout, const cairo_matrix_t& matrix, Point origin,
                        const PangoRectangle& logical, Each&& each) {
    // The current point, where Cairo keeps it: rounded to the nearest 1/256, ties to even.
    const double startX = std::nearbyint((matrix.xx * origin.x + matrix.x0) * 256) / 256;
    const double startY = std::nearbyint((matrix.yy * origin.y + matrix.y0) * 256) / 256;
    auto line = [&](const PangoLayoutLine* l, int x, int baseline) {
        for (GSList* r = l->runs; r; r = r->next) {
            const auto* run = static_cast<const PangoGlyphItem*>(r->data);
            const int runBaseline = baseline - run->y_offset;
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
                const PlacedGlyph placed{
                    run, &glyph,
                    startX +
                        matrix.xx * static_cast<double>(x + glyph.geometry.x_offset) / PANGO_SCALE,
                    startY + matrix.yy *
                                 static_cast<double>(runBaseline + glyph.geometry.y_offset) /
                                 PANGO_SCALE};
                if (!each(placed)) {
                    return false;
                }
                x += glyph.geometry.width;
            }
        }
        return true;
    };
    if (pango_layout_get_line_count(layout) == 1) {
        // One line starts where the layout's logical box does.
        return line(pango_layout_get_line_readonly(layout, 0), logical.x,
                    pango_layout_get_baseline(layout));
    }
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    bool all = true;
    do {
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(iter, nullptr, &extents);
        all = line(pango_layout_iter_get_line_readonly(iter), extents.x,
                   pango_layout_iter_get_baseline(iter));
    } while (all && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return all;
}

} // namespace host
