#include "widgets/paint/raster/line_sprites.h"

#include "widgets/paint/cairo_player_glyphs.h"
#include "widgets/paint/raster/clean_pixels.h"
#include "widgets/paint/raster/glyph_blend.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace host {
namespace {

// A text's pixels lie within its ink rectangle, give or take the placing of each glyph on its
// spot and the pixel its antialiased edge reaches; three pixels cover both.
constexpr int kInkMargin = 3;
constexpr int kMaxSpritePixels = 1 << 20;

// Each glyph goes on the whole pixel nearest its origin down (glyphSpot). A text of one line
// whose glyphs all sit on its baseline (none moved up or down by the shaper, as marks may be,
// and no box drawn for a glyph the fonts lack) therefore leaves the same pixels, moved by
// whole pixels, wherever its baseline lies within a pixel: only the pixel it is put on counts.
bool movesByWholePixels(PangoLayout* layout) {
    if (pango_layout_get_line_count(layout) != 1) {
        return false;
    }
    for (GSList* r = pango_layout_get_line_readonly(layout, 0)->runs; r; r = r->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(r->data);
        if (run->y_offset != 0) {
            return false;
        }
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
            if (glyph.geometry.y_offset != 0 || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Where the baseline of a text of one line lies on the bitmap, in device pixels: where its
// first glyph's origin lies down, as the glyphs are placed.
double baselineOf(PangoLayout* layout, const cairo_matrix_t& matrix, Point origin,
                  const PangoRectangle& logical) {
    double baseline = NAN;
    forEachPlacedGlyph(layout, matrix, origin, logical, [&](const PlacedGlyph& glyph) {
        baseline = glyph.y;
        return false;
    });
    return baseline;
}

} // namespace

bool LineSprites::draw(cairo_t* cr, const DrawText& text, PangoLayout* layout,
                       GlyphCoverage& coverage, const CleanPixels* clean, bool blend) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (!drawsFromCoverage(cr)) {
        return false;
    }
    // A text drawn for the first time is drawn directly, before any measuring: a sprite is
    // made from its second drawing on.
    const void* set = layout;
    std::string key;
    key.reserve(96);
    appendKey(key, set);
    if (!sprites_.seenBefore(key)) {
        return false;
    }
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    if (ink.width <= 0 || ink.height <= 0) {
        return false;
    }
    const Point origin = layoutOrigin(text, logical);
    // Where the baseline lies on the bitmap, and the whole pixel its glyphs are put on.
    const double baseline = movesByWholePixels(layout) ? baselineOf(layout, matrix, origin, logical)
                                                       : static_cast<double>(NAN);
    const bool wholePixelsApart = std::isfinite(baseline) && std::abs(baseline) < kMaxSpritePixels;
    const double baselineRow = wholePixelsApart ? std::floor(baseline + 0.5) : 0;

    // Everything the pixels depend on: the text as set (the shaper's layout, which lives as
    // long as the sprites made from it), where it lies (across, exactly; down, to the pixel
    // its baseline is put on when the text moves by whole pixels only, exactly otherwise), its
    // colour, the transform, and (last) the value below.
    appendKey(key, wholePixelsApart);
    appendKey(key, text.frame.x);
    if (!wholePixelsApart) {
        appendKey(key, text.frame.y);
        appendKey(key, matrix.y0);
    }
    appendKey(key, text.colour.red);
    appendKey(key, text.colour.green);
    appendKey(key, text.colour.blue);
    appendKey(key, text.colour.alpha);
    appendKey(key, matrix.xx);
    appendKey(key, matrix.yy);
    appendKey(key, matrix.x0);

    const double x0 = matrix.xx * (origin.x + static_cast<double>(ink.x) / PANGO_SCALE) + matrix.x0;
    const double y0 = matrix.yy * (origin.y + static_cast<double>(ink.y) / PANGO_SCALE) + matrix.y0;
    const double x1 = x0 + matrix.xx * static_cast<double>(ink.width) / PANGO_SCALE;
    const double y1 = y0 + matrix.yy * static_cast<double>(ink.height) / PANGO_SCALE;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return false;
    }
    PixelRegion region;
    region.left = static_cast<int>(std::floor(x0)) - kInkMargin;
    double top = std::floor(y0) - kInkMargin;
    double bottom = std::ceil(y1) + kInkMargin;
    if (wholePixelsApart) {
        // The same rows around the baseline's pixel wherever the baseline lies within it,
        // worked out from the layout alone.
        const double above = matrix.yy *
                             static_cast<double>(ink.y - pango_layout_get_baseline(layout)) /
                             PANGO_SCALE;
        const double below = above + matrix.yy * static_cast<double>(ink.height) / PANGO_SCALE;
        top = baselineRow + std::floor(above) - kInkMargin - 1;
        bottom = baselineRow + std::ceil(below) + kInkMargin + 1;
    }
    const double width = std::ceil(x1) + kInkMargin - region.left;
    const double height = bottom - top;
    if (!(width * height <= kMaxSpritePixels) || !(std::abs(top) < kMaxSpritePixels)) {
        return false;
    }
    region.top = static_cast<int>(top);
    region.width = static_cast<int>(width);
    region.height = static_cast<int>(height);
    const std::optional<std::uint32_t> background = backgroundUnder(target, region, clean);
    if (!background) {
        return false;
    }
    appendKey(key, *background);

    if (const Sprite* sprite = sprites_.find(key)) {
        copySprite(*sprite, target, region.left, region.top);
        return true;
    }
    // Drawn where it lies and its pixels read back: the sprite holds exactly what the
    // bitmap's own drawing leaves for the same text at the same place.
    if (!drawGlyphs(cr, text, layout, coverage, clean, blend)) {
        return false;
    }
    const TextCoverage& drawn = coverage.last();
    const bool inside =
        drawn.width == 0 || (drawn.left >= region.left && drawn.top >= region.top &&
                             drawn.left + drawn.width <= region.left + region.width &&
                             drawn.top + drawn.height <= region.top + region.height);
    if (inside) {
        sprites_.insert(std::move(key), spriteOf(target, region));
    }
    return true;
}

} // namespace host
