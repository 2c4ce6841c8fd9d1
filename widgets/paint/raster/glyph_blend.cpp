#include "widgets/paint/raster/glyph_blend.h"

#include "widgets/paint/raster/clean_pixels.h"
#include "widgets/paint/raster/pixel_fill.h"
#include "widgets/paint/raster/placed_glyphs.h"
#include "widgets/paint/raster/sprite_cache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace host {
namespace {

// How far beyond its extents a glyph's drawing is looked for: its antialiased edge and the
// rounding of the extents.
constexpr int kMaskPad = 4;
constexpr double kMaxMaskPixels = 1 << 16;

// The coverage a glyph leaves, row after row, placed from the whole pixel its origin is put
// on. A glyph Cairo draws in colour or per channel (an emoji, subpixel antialiasing) is not a
// coverage and cannot be blended this way.
struct GlyphMask {
    bool coverage = true;
    int left = 0; // of the first column, from the origin
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;
};

// What a pixel of each coverage level becomes with `source` painted over `background`.
std::array<std::uint32_t, 256> blendTable(std::uint32_t source, std::uint32_t background);

// The glyph coverage kept, and the fonts it was drawn with.
class GlyphMasks {
public:
    GlyphMasks() = default;
    ~GlyphMasks() { clear(); }
    GlyphMasks(const GlyphMasks&) = delete;
    GlyphMasks& operator=(const GlyphMasks&) = delete;

    // Forgets everything once the budget is spent; only between two texts, while nothing
    // holds a mask.
    void trim() {
        if (bytes_ > GlyphCoverage::kBudget) {
            clear();
        }
    }

    std::size_t bytes() const { return bytes_; }

    // The blend tables of the last few colours and backgrounds.
    const std::array<std::uint32_t, 256>& table(std::uint32_t source, std::uint32_t background) {
        for (const KnownTable& k : tables_) {
            if (k.filled && k.source == source && k.background == background) {
                return k.table;
            }
        }
        KnownTable& k = tables_[nextTable_];
        nextTable_ = (nextTable_ + 1) % tables_.size();
        k = KnownTable{source, background, true, blendTable(source, background)};
        return k.table;
    }

    // The font Cairo draws with when a context of scale (sx, sy) is given `font` (a layout's
    // font): the font's face, matrix and options with the context's scale and the options an
    // image surface adds.
    cairo_scaled_font_t* drawingFont(cairo_scaled_font_t* font, double sx, double sy) {
        const auto key = std::make_tuple(font, sx, sy);
        if (auto found = fonts_.find(key); found != fonts_.end()) {
            return found->second;
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, sx, sy);
        cairo_set_scaled_font(cr, font);
        cairo_scaled_font_t* drawing = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        if (cairo_scaled_font_status(drawing) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(drawing);
            return nullptr;
        }
        cairo_scaled_font_reference(font);
        fonts_.emplace(key, drawing);
        bytes_ += 64;
        return drawing;
    }

    const GlyphMask& mask(cairo_scaled_font_t* layoutFont, cairo_scaled_font_t* drawing, double sx,
                          double sy, unsigned long glyph) {
        const auto key = std::make_pair(drawing, glyph);
        if (auto found = masks_.find(key); found != masks_.end()) {
            return found->second;
        }
        GlyphMask drawn = drawMask(layoutFont, drawing, sx, sy, glyph);
        bytes_ += sizeof(GlyphMask) + 32 + drawn.levels.size();
        return masks_.emplace(key, std::move(drawn)).first->second;
    }

    void clear() {
        masks_.clear();
        for (auto& [key, drawing] : fonts_) {
            cairo_scaled_font_destroy(drawing);
            cairo_scaled_font_destroy(std::get<0>(key));
        }
        fonts_.clear();
        bytes_ = 0;
    }

private:
    struct KnownTable {
        std::uint32_t source = 0;
        std::uint32_t background = 0;
        bool filled = false;
        std::array<std::uint32_t, 256> table;
    };
    std::array<KnownTable, 16> tables_{};
    std::size_t nextTable_ = 0;

    struct KeyHash {
        std::size_t operator()(const std::pair<cairo_scaled_font_t*, unsigned long>& k) const {
            return std::hash<const void*>()(k.first) * 31 + std::hash<unsigned long>()(k.second);
        }
    };

    // The glyph drawn by Cairo in opaque white on a transparent bitmap, its origin on a whole
    // pixel: a coverage glyph leaves its coverage in all four channels of every pixel.
    static GlyphMask drawMask(cairo_scaled_font_t* layoutFont, cairo_scaled_font_t* drawing,
                              double sx, double sy, unsigned long index) {
        GlyphMask mask;
        cairo_glyph_t glyph{index, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(drawing, &glyph, 1, &extents);
        const double x0 = extents.x_bearing * sx;
        const double y0 = extents.y_bearing * sy;
        const double x1 = x0 + extents.width * sx;
        const double y1 = y0 + extents.height * sy;
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
            !((x1 - x0 + 2 * kMaskPad + 1) * (y1 - y0 + 2 * kMaskPad + 1) < kMaxMaskPixels)) {
            mask.coverage = false;
            return mask;
        }
        const int left = static_cast<int>(std::floor(x0)) - kMaskPad;
        const int top = static_cast<int>(std::floor(y0)) - kMaskPad;
        const int width = static_cast<int>(std::ceil(x1)) + kMaskPad - left;
        const int height = static_cast<int>(std::ceil(y1)) + kMaskPad - top;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        const cairo_matrix_t matrix{
            sx, 0, 0, sy, static_cast<double>(-left), static_cast<double>(-top)};
        cairo_set_matrix(cr, &matrix);
        cairo_set_scaled_font(cr, layoutFont);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_show_glyphs(cr, &glyph, 1);
        const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (!drawn || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            mask.coverage = false;
            return mask;
        }
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        auto pixel = [&](int x, int y) {
            return reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x];
        };
        int minX = width, minY = height, maxX = -1, maxY = -1;
        for (int y = 0; y < height && mask.coverage; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = pixel(x, y);
                const std::uint32_t a = p >> 24;
                if (p != a * 0x01010101u) {
                    mask.coverage = false; // colour, or coverage per channel
                    break;
                }
                if (a == 0) {
                    continue;
                }
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                    mask.coverage = false; // reaches beyond where it was looked for
                    break;
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        if (mask.coverage && maxX >= 0) {
            mask.left = left + minX;
            mask.top = top + minY;
            mask.width = maxX - minX + 1;
            mask.height = maxY - minY + 1;
            mask.levels.resize(std::size_t(mask.width) * std::size_t(mask.height));
            for (int y = 0; y < mask.height; ++y) {
                for (int x = 0; x < mask.width; ++x) {
                    mask.levels[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] =
                        static_cast<std::uint8_t>(pixel(minX + x, minY + y) >> 24);
                }
            }
        }
        cairo_surface_destroy(surface);
        return mask;
    }

    // The font Cairo draws with for a layout's font at a scale; both hold a reference.
    std::map<std::tuple<cairo_scaled_font_t*, double, double>, cairo_scaled_font_t*> fonts_;
    std::unordered_map<std::pair<cairo_scaled_font_t*, unsigned long>, GlyphMask, KeyHash> masks_;
    std::size_t bytes_ = 0;
};

// Pixman's product of two 8-bit levels, rounded.
std::uint32_t times(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// What painting `source` (premultiplied) at every coverage level over `background` leaves:
// the source scaled by the coverage, over the background scaled by what the scaled source
// leaves of it, each channel rounded and saturated as pixman does.
std::array<std::uint32_t, 256> blendTable(std::uint32_t source, std::uint32_t background) {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t level = 0; level < 256; ++level) {
        const std::uint32_t alpha = times(source >> 24, level);
        std::uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t s = times((source >> shift) & 0xFF, level);
            const std::uint32_t d = times((background >> shift) & 0xFF, 255 - alpha);
            pixel |= std::min<std::uint32_t>(s + d, 255) << shift;
        }
        table[level] = pixel;
    }
    return table;
}

// Attributes that change where glyphs go or which glyphs are used, all of which the glyphs
// themselves carry; any other (a colour, a line, a shape) is drawn by Pango beyond them.
bool onlyGlyphAttributes(PangoLayout* layout) {
    PangoAttrList* list = pango_layout_get_attributes(layout);
    if (!list) {
        return true;
    }
    GSList* attributes = pango_attr_list_get_attributes(list);
    bool only = true;
    for (GSList* a = attributes; a; a = a->next) {
        switch (static_cast<const PangoAttribute*>(a->data)->klass->type) {
        case PANGO_ATTR_FAMILY:
        case PANGO_ATTR_STYLE:
        case PANGO_ATTR_WEIGHT:
        case PANGO_ATTR_VARIANT:
        case PANGO_ATTR_STRETCH:
        case PANGO_ATTR_SIZE:
        case PANGO_ATTR_ABSOLUTE_SIZE:
        case PANGO_ATTR_FONT_DESC:
        case PANGO_ATTR_LANGUAGE:
        case PANGO_ATTR_LETTER_SPACING:
        case PANGO_ATTR_FONT_FEATURES:
        case PANGO_ATTR_LINE_HEIGHT:
        case PANGO_ATTR_ABSOLUTE_LINE_HEIGHT:
            break;
        default:
            only = false;
        }
    }
    g_slist_free_full(attributes, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
    return only;
}

struct Placed {
    const GlyphMask* mask;
    int left;
    int top;
    bool shared = false; // its box meets another glyph's
};

bool meet(const Placed& a, const Placed& b) {
    return a.left < b.left + b.mask->width && b.left < a.left + a.mask->width &&
           a.top < b.top + b.mask->height && b.top < a.top + a.mask->height;
}

// Whether two glyphs whose boxes meet both cover some pixel.
bool shareAPixel(const Placed& a, const Placed& b) {
    const int left = std::max(a.left, b.left);
    const int right = std::min(a.left + a.mask->width, b.left + b.mask->width);
    const int top = std::max(a.top, b.top);
    const int bottom = std::min(a.top + a.mask->height, b.top + b.mask->height);
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* rowA = a.mask->levels.data() +
                                   std::size_t(y - a.top) * std::size_t(a.mask->width) +
                                   std::size_t(left - a.left);
        const std::uint8_t* rowB = b.mask->levels.data() +
                                   std::size_t(y - b.top) * std::size_t(b.mask->width) +
                                   std::size_t(left - b.left);
        for (int x = 0; x < right - left; ++x) {
            if (rowA[x] != 0 && rowB[x] != 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

struct GlyphCoverage::Impl {
    GlyphMasks masks;
    std::size_t blendedTexts = 0;
    std::vector<Placed> placed; // scratch, kept for its capacity
    detail::PixelValues pixelValues;
};

GlyphCoverage::GlyphCoverage() : impl_(std::make_unique<Impl>()) {}
GlyphCoverage::~GlyphCoverage() = default;

std::size_t GlyphCoverage::bytes() const {
    return impl_->masks.bytes();
}

std::size_t GlyphCoverage::blendedTexts() const {
    return impl_->blendedTexts;
}

void GlyphCoverage::clear() {
    impl_->masks.clear();
}

bool blendGlyphs(cairo_t* cr, const DrawText& text, PangoLayout* layout, GlyphCoverage& coverage,
                 const CleanPixels* clean) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || matrix.xy != 0 || matrix.yx != 0 ||
        !(matrix.xx > 0) || !(matrix.yy > 0) || !onlyGlyphAttributes(layout)) {
        return false;
    }
    const std::optional<std::uint32_t> source = coverage.impl_->pixelValues.of(text.colour);
    if (!source) {
        return false;
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const Point origin{text.frame.x - static_cast<double>(logical.x) / PANGO_SCALE,
                       text.frame.y - static_cast<double>(logical.y) / PANGO_SCALE};

    GlyphMasks& masks = coverage.impl_->masks;
    masks.trim();
    std::vector<Placed>& placed = coverage.impl_->placed;
    placed.clear();
    const PangoGlyphItem* lastRun = nullptr;
    cairo_scaled_font_t* layoutFont = nullptr;
    cairo_scaled_font_t* drawing = nullptr;
    constexpr int kFar = 1 << 24;
    const bool all =
        forEachPlacedGlyph(layout, matrix, origin, logical, [&](const PlacedGlyph& glyph) {
            const PangoGlyph index = glyph.glyph->glyph;
            if (index == PANGO_GLYPH_EMPTY || index == (0x20 | PANGO_GLYPH_UNKNOWN_FLAG)) {
                return true; // Pango draws nothing for it
            }
            if ((index & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || nearHalfPixel(glyph.x) ||
                nearHalfPixel(glyph.y) || !(std::abs(glyph.x) < kFar) ||
                !(std::abs(glyph.y) < kFar)) {
                return false; // a box Pango draws, or a place either rounding may take
            }
            if (glyph.run != lastRun) {
                lastRun = glyph.run;
                PangoFont* font = glyph.run->item->analysis.font;
                if (!font || !PANGO_IS_CAIRO_FONT(font)) {
                    return false;
                }
                layoutFont = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
                if (!layoutFont || cairo_scaled_font_status(layoutFont) != CAIRO_STATUS_SUCCESS) {
                    return false;
                }
                drawing = masks.drawingFont(layoutFont, matrix.xx, matrix.yy);
                if (!drawing) {
                    return false;
                }
            }
            const GlyphMask& mask = masks.mask(layoutFont, drawing, matrix.xx, matrix.yy, index);
            if (!mask.coverage) {
                return false;
            }
            if (mask.width > 0) {
                placed.push_back({&mask, static_cast<int>(std::floor(glyph.x + 0.5)) + mask.left,
                                  static_cast<int>(std::floor(glyph.y + 0.5)) + mask.top, false});
            }
            return true;
        });
    if (!all) {
        return false;
    }
    if (placed.empty()) {
        ++coverage.impl_->blendedTexts;
        return true;
    }
    int left = std::numeric_limits<int>::max(), top = left;
    int right = std::numeric_limits<int>::min(), bottom = right;
    for (const Placed& p : placed) {
        left = std::min(left, p.left);
        top = std::min(top, p.top);
        right = std::max(right, p.left + p.mask->width);
        bottom = std::max(bottom, p.top + p.mask->height);
    }
    const PixelRegion region{left, top, right - left, bottom - top};
    const std::optional<std::uint32_t> background = backgroundUnder(target, region, clean);
    if (!background) {
        return false;
    }
    // A pixel two glyphs cover is left to Cairo, whose result there depends on how it groups
    // the glyphs; a glyph whose box meets another's writes only the pixels it covers.
    // Glyphs from left to right: only those that start before one ends can meet it.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.left < b.left; });
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int end = placed[i].left + placed[i].mask->width;
        for (std::size_t j = i + 1; j < placed.size() && placed[j].left < end; ++j) {
            if (meet(placed[i], placed[j])) {
                if (shareAPixel(placed[i], placed[j])) {
                    return false;
                }
                placed[i].shared = placed[j].shared = true;
            }
        }
    }
    const std::array<std::uint32_t, 256>& table = masks.table(*source, *background);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (const Placed& p : placed) {
        const GlyphMask& mask = *p.mask;
        const std::uint8_t* from = mask.levels.data();
        for (int y = 0; y < mask.height; ++y, from += mask.width) {
            auto* to = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(p.top + y) * stride) +
                       p.left;
            if (p.shared) {
                for (int x = 0; x < mask.width; ++x) {
                    if (from[x] != 0) {
                        to[x] = table[from[x]];
                    }
                }
            } else {
                // The box holds the background, which a level of 0 leaves as it is.
                for (int x = 0; x < mask.width; ++x) {
                    to[x] = table[from[x]];
                }
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(target, region.left, region.top, region.width,
                                       region.height);
    ++coverage.impl_->blendedTexts;
    return true;
}

} // namespace host
