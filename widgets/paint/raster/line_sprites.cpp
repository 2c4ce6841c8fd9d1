#include "widgets/paint/raster/line_sprites.h"

#include "widgets/paint/cairo_player_internal.h"
#include "widgets/paint/raster/clean_pixels.h"
#include "widgets/paint/raster/glyph_blend.h"
#include "widgets/paint/raster/placed_glyphs.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace host {
namespace {

// A text's pixels lie within its ink rectangle, give or take the rounding of each glyph to a
// whole pixel and the pixel its antialiased edge reaches; three pixels cover both.
constexpr int kInkMargin = 3;
constexpr int kMaxSpritePixels = 1 << 20;
// How near to half a pixel a baseline may lie and still be rounded one known way.
constexpr double kTieMargin = 1e-6;

// Where the text's layout is drawn from, in points: its logical rectangle's corner on the
// frame's corner.
Point layoutOrigin(const DrawText& text, const PangoRectangle& logical) {
    return {text.frame.x - static_cast<double>(logical.x) / PANGO_SCALE,
            text.frame.y - static_cast<double>(logical.y) / PANGO_SCALE};
}

// Cairo puts each glyph on the whole pixel nearest to where it lies. A text of one line whose
// glyphs all sit on its baseline (none moved up or down by the shaper, as marks may be, and no
// box drawn for a glyph the fonts lack) therefore leaves the same pixels, moved by whole
// pixels, wherever its baseline lies within a pixel: only the pixel it is put on counts.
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

// Whether a glyph of the layout, drawn from `origin` through `matrix`, lies within rounding of
// half a pixel, across or down. The sprite's arithmetic (its transform moved by whole pixels,
// from the current point Cairo keeps on its grid of 1/256 pixel) differs from the bitmap's in
// the last bits: at a half pixel the two may round opposite ways, which moved a glyph by a
// pixel.
bool glyphOnHalfPixel(PangoLayout* layout, const cairo_matrix_t& matrix, Point origin,
                      const PangoRectangle& logical) {
    return !forEachPlacedGlyph(layout, matrix, origin, logical, [](const PlacedGlyph& glyph) {
        return !nearHalfPixel(glyph.x) && !nearHalfPixel(glyph.y);
    });
}

} // namespace

bool LineSprites::draw(cairo_t* cr, const DrawText& text, PangoLayout* layout,
                       GlyphCoverage* coverage, const CleanPixels* clean) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || matrix.xy != 0 ||
        matrix.yx != 0 || matrix.xx <= 0 || matrix.yy <= 0) {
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
    const bool onHalfPixel = glyphOnHalfPixel(layout, matrix, origin, logical);
    // Where the baseline lies on the bitmap, and the whole pixel Cairo puts it on.
    const double baseline =
        matrix.yy *
            (origin.y + static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE) +
        matrix.y0;
    if (!std::isfinite(baseline)) {
        return false;
    }
    const double baselineRow = std::round(baseline);
    // A fraction of exactly one half may be rounded either way by the arithmetic of Pango and
    // Cairo; such a text keeps the exact key.
    const bool wholePixelsApart = !onHalfPixel &&
                                  std::abs(std::abs(baseline - baselineRow) - 0.5) > kTieMargin &&
                                  movesByWholePixels(layout);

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
        // The same rows around the baseline's pixel wherever the baseline lies within it.
        top = baselineRow + std::floor(y0 - baseline) - kInkMargin - 1;
        bottom = baselineRow + std::ceil(y1 - baseline) + kInkMargin + 1;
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

    const Sprite* sprite = sprites_.find(key);
    if (!sprite) {
        // Blended where it lies, or drawn there when a glyph lies on a half pixel, and its
        // pixels read back: the sprite holds exactly what the bitmap's own arithmetic leaves
        // for the same text at the same place.
        const bool blended = coverage && blendGlyphs(cr, text, layout, *coverage, clean);
        if (blended || onHalfPixel) {
            if (!blended) {
                detail::showLayout(cr, text, layout);
            }
            sprites_.insert(std::move(key), spriteOf(target, region));
            return true;
        }
        // Drawn by Cairo on a sprite of the background: the bitmap's transform moved by whole
        // pixels to the sprite's corner.
        const cairo_matrix_t local{
            matrix.xx, 0, 0, matrix.yy, matrix.x0 - region.left, matrix.y0 - region.top};
        SpriteCanvas canvas(region.width, region.height, *background, local);
        cairo_t* on = canvas.context();
        if (!on) {
            return false;
        }
        detail::showLayout(on, text, layout);
        std::optional<Sprite> drawn = canvas.finish();
        if (!drawn) {
            return false;
        }
        sprite = sprites_.insert(std::move(key), std::move(*drawn));
        if (!sprite) {
            return false;
        }
    }
    copySprite(*sprite, target, region.left, region.top);
    return true;
}

} // namespace host
