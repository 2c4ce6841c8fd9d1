#include "widgets/paint/raster/glyph_blend.h"

#include "widgets/paint/raster/clean_pixels.h"
#include "widgets/paint/raster/sprite_cache.h"

#include <cstdint>

namespace host {

const std::array<std::uint32_t, 256>& GlyphCoverage::table(std::uint32_t source,
                                                           std::uint32_t background) {
    for (const KnownTable& k : tables_) {
        if (k.filled && k.source == source && k.background == background) {
            return k.table;
        }
    }
    KnownTable& k = tables_[nextTable_];
    nextTable_ = (nextTable_ + 1) % tables_.size();
    k.source = source;
    k.background = background;
    k.filled = true;
    for (std::uint32_t level = 0; level < 256; ++level) {
        k.table[level] = overAtLevel(source, level, background);
    }
    return k.table;
}

bool drawGlyphs(cairo_t* cr, const DrawText& text, PangoLayout* layout, GlyphCoverage& coverage,
                const CleanPixels* clean, bool blend) {
    if (!drawsFromCoverage(cr)) {
        return false;
    }
    const std::optional<std::uint32_t> source = coverage.pixelValues_.of(text.colour);
    if (!source) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    TextCoverage& glyphs = coverage.text_;
    if (!coverage.masks_.textCoverage(matrix, text, layout, glyphs)) {
        return false;
    }
    cairo_surface_t* target = cairo_get_target(cr);
    const PixelRegion region{glyphs.left, glyphs.top, glyphs.width, glyphs.height};
    const std::optional<std::uint32_t> background =
        blend && glyphs.width > 0 ? backgroundUnder(target, region, clean) : std::nullopt;
    if (background) {
        // Every pixel of the region holds the background, which a level of 0 leaves as it is.
        const std::array<std::uint32_t, 256>& table = coverage.table(*source, *background);
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        const std::uint8_t* from = glyphs.levels.data();
        for (int y = 0; y < region.height; ++y, from += region.width) {
            auto* to =
                reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(region.top + y) * stride) +
                region.left;
            for (int x = 0; x < region.width; ++x) {
                to[x] = table[from[x]];
            }
        }
        cairo_surface_mark_dirty_rectangle(target, region.left, region.top, region.width,
                                           region.height);
        ++coverage.blendedTexts_;
    } else {
        compositeCoverage(target, glyphs, *source);
    }
    drawPictureGlyphs(cr, glyphs, text.colour);
    return true;
}

} // namespace host
