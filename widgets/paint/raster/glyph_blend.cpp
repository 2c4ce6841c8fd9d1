#include "widgets/paint/raster/glyph_blend.h"

#include "widgets/paint/raster/clean_pixels.h"
#include "widgets/paint/raster/sprite_cache.h"

#include <algorithm>
#include <cstdint>

namespace host {
namespace {

bool meet(const PlacedMask& a, const PlacedMask& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// Blends the text's coverage through `table` onto pixels that all hold the value the table
// was made for. Each glyph's box is written from its own levels (a level of 0 leaves the value
// below as it is); where two boxes meet, each pixel of the overlap is then written again from
// the levels of every glyph whose box holds it, added up, as the plain player composites them.
void blendThroughTable(cairo_surface_t* target, const std::array<std::uint32_t, 256>& table,
                       const TextCoverage& glyphs, std::vector<PlacedMask>& byLeft,
                       std::vector<std::size_t>& near) {
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    };
    for (const PlacedMask& p : glyphs.glyphs) {
        const GlyphMask& mask = *p.mask;
        const std::uint8_t* from = mask.levels.data();
        for (int y = 0; y < mask.height; ++y, from += mask.width) {
            std::uint32_t* to = row(p.top + y) + p.left;
            for (int x = 0; x < mask.width; ++x) {
                to[x] = table[from[x]];
            }
        }
    }
    // Glyphs from left to right: only those that start before one ends can meet it.
    byLeft.assign(glyphs.glyphs.begin(), glyphs.glyphs.end());
    std::sort(byLeft.begin(), byLeft.end(),
              [](const PlacedMask& a, const PlacedMask& b) { return a.left < b.left; });
    for (std::size_t i = 0; i < byLeft.size(); ++i) {
        const PlacedMask& a = byLeft[i];
        for (std::size_t j = i + 1; j < byLeft.size() && byLeft[j].left < a.right(); ++j) {
            const PlacedMask& b = byLeft[j];
            if (!meet(a, b)) {
                continue;
            }
            const int left = b.left, right = std::min(a.right(), b.right());
            const int top = std::max(a.top, b.top), bottom = std::min(a.bottom(), b.bottom());
            // Every glyph whose box meets the overlap: none starts right of its end.
            near.clear();
            for (std::size_t k = 0; k < byLeft.size() && byLeft[k].left < right; ++k) {
                const PlacedMask& c = byLeft[k];
                if (c.right() > left && c.top < bottom && c.bottom() > top) {
                    near.push_back(k);
                }
            }
            for (int y = top; y < bottom; ++y) {
                std::uint32_t* to = row(y);
                for (int x = left; x < right; ++x) {
                    unsigned sum = 0;
                    for (std::size_t k : near) {
                        const PlacedMask& c = byLeft[k];
                        if (x >= c.left && x < c.right() && y >= c.top && y < c.bottom()) {
                            sum += c.at(x, y);
                        }
                    }
                    to[x] = table[sum > 255 ? 255 : sum];
                }
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(target, glyphs.left, glyphs.top, glyphs.width,
                                       glyphs.height);
}

} // namespace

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
        blendThroughTable(target, coverage.table(*source, *background), glyphs, coverage.byLeft_,
                          coverage.near_);
        ++coverage.blendedTexts_;
    } else {
        compositeCoverage(target, glyphs, *source, coverage.levels_);
    }
    drawPictureGlyphs(cr, glyphs, text.colour);
    return true;
}

} // namespace host
