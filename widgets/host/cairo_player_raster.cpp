#include "widgets/host/cairo_player.h"

#include "widgets/host/cairo_player_internal.h"
#include "widgets/host/clean_pixels.h"
#include "widgets/host/glyph_blend.h"
#include "widgets/host/line_sprites.h"
#include "widgets/host/picture_file.h"
#include "widgets/host/pixel_fill.h"
#include "widgets/host/shape_masks.h"
#include "widgets/host/shape_sprites.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The bitmap fast paths: the same bytes as the plain player (cairo_player.cpp) draws on an
// image surface, at a fraction of the cost.
namespace host {
namespace {

using detail::ShapeFill;

// A translucent shape through a mask made for it (shape_masks.h).
void fillThroughMask(cairo_t* cr, const ShapeFill& shape) {
    if (!detail::fillThroughFreshMask(cr, shape)) {
        // Without scratch memory the shape is drawn directly.
        detail::fillDirectly(cr, shape);
    }
}

// Whether a translucent shape is cheaper filled through a mask: a curved outline on a
// small area. Cairo fills rectangles as boxes, and a large shape's cost lies in its area,
// which the mask would add to rather than save.
bool throughMask(cairo_t* cr, const ShapeFill& shape) {
    constexpr double kMaxMaskPixels = 4096;
    if (shape.colour.alpha >= 1 || shape.kind == views::ShapeKind::rectangle) {
        return false;
    }
    double width = shape.rect.width, height = shape.rect.height;
    cairo_user_to_device_distance(cr, &width, &height);
    return std::abs(width * height) <= kMaxMaskPixels;
}

void fillWithCairo(cairo_t* cr, const ShapeFill& shape) {
    if (throughMask(cr, shape)) {
        fillThroughMask(cr, shape);
    } else {
        detail::fillDirectly(cr, shape);
    }
}

// What a fill leaves of the bitmap's clean pixels (clean_pixels.h): a rectangle on whole
// pixels over all of it leaves every pixel one value; any other fill may change the pixels
// its outline's antialiasing reaches, a pixel beyond its bounds (two for safety).
void noteFill(cairo_t* cr, const ShapeFill& shape, bool aligned) {
    cairo_surface_t* target = cairo_get_target(cr);
    const Rect& r = shape.rect;
    const std::optional<PixelRegion> region =
        deviceRegion(cr, r.x, r.y, r.width, r.height, aligned ? 0 : 2);
    if (aligned && region && region->left <= 0 && region->top <= 0 &&
        region->left + region->width >= cairo_image_surface_get_width(target) &&
        region->top + region->height >= cairo_image_surface_get_height(target)) {
        const unsigned char* data = cairo_image_surface_get_data(target);
        CleanPixels::begin(target, *reinterpret_cast<const std::uint32_t*>(data));
        return;
    }
    if (CleanPixels* clean = CleanPixels::of(target)) {
        clean->touched(region);
    }
}

// `cr` draws into an image surface through a scale alone.
void fillOnBitmap(cairo_t* cr, const ShapeFill& shape) {
    const bool aligned = detail::fillAlignedRectangle(cr, shape);
    if (!aligned && !detail::fillFromSprite(cr, shape, fillWithCairo) &&
        !detail::fillThroughKeptMask(cr, shape)) {
        fillWithCairo(cr, shape);
    }
    noteFill(cr, shape, aligned);
}

// A text may change the pixels of its ink box and a few beyond, for the rounding of each
// glyph to a whole pixel and its antialiased edges: a text's sprite holds its ink box and
// three pixels about it (line_sprites.cpp), and one more is noted for safety.
void noteText(cairo_t* cr, const DrawText& text, PangoLayout* layout) {
    CleanPixels* clean = CleanPixels::of(cairo_get_target(cr));
    if (!clean) {
        return;
    }
    constexpr int kTextMargin = 4;
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double x = text.frame.x + static_cast<double>(ink.x - logical.x) / PANGO_SCALE;
    const double y = text.frame.y + static_cast<double>(ink.y - logical.y) / PANGO_SCALE;
    clean->touched(deviceRegion(cr, x, y, static_cast<double>(ink.width) / PANGO_SCALE,
                                static_cast<double>(ink.height) / PANGO_SCALE, kTextMargin));
}

// A text the shaper has drawn before where it lies now is copied from the shaper's sprites.
void drawTextOnBitmap(cairo_t* cr, const DrawText& text, TextShaper& shaper) {
    PangoLayout* layout = shaper.drawingLayout(text.style, text.wrapWidth);
    if (!layout) {
        return;
    }
    if (!shaper.lineSprites().draw(cr, text, layout) && !blendGlyphs(cr, text, layout)) {
        detail::showLayout(cr, text, layout);
    }
    noteText(cr, text, layout);
    g_object_unref(layout);
}

// What cutting the corners of a bitmap leaves of each pixel it touches, as the fraction
// (0 to 255) of the pixel kept, row by row: applying it is a few thousand multiplications,
// where four antialiased fills each cost as much as a small shape.
struct CornerMask {
    struct Run {
        std::size_t offset; // of the first pixel, in pixels from the top-left
        int begin;          // into `keep`
        int length;
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> keep;
};

// Cairo's rounding of a channel scaled by an 8-bit fraction, as it clears partly covered
// pixels.
std::uint32_t scaleChannel(std::uint32_t channel, std::uint32_t fraction) {
    const std::uint32_t t = channel * fraction + 0x7F;
    return (t + (t >> 8)) >> 8;
}

// Cuts the corners of an opaque white bitmap with Cairo itself and reads back what each
// pixel kept: white scaled by a fraction is that fraction in every channel.
CornerMask traceCornerMask(const Size& size, int width, int height, int scale, double radius) {
    CornerMask mask;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    detail::cutCorners(cr, Rect{0, 0, size.width, size.height}, radius);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width;) {
            if ((row[x] >> 24) == 0xFF) {
                ++x;
                continue;
            }
            CornerMask::Run run{std::size_t(y) * std::size_t(width) + std::size_t(x),
                                static_cast<int>(mask.keep.size()), 0};
            for (; x < width && (row[x] >> 24) != 0xFF; ++x, ++run.length) {
                mask.keep.push_back(static_cast<std::uint8_t>(row[x] >> 24));
            }
            mask.runs.push_back(run);
        }
    }
    return mask;
}

// Masks by picture size, scale and radius; a program draws a handful of sizes.
const CornerMask& cornerMaskFor(const Size& size, int width, int height, int scale, double radius) {
    struct Key {
        Size size;
        int scale;
        double radius;
        bool operator==(const Key&) const = default;
    };
    static std::mutex lock;
    static std::vector<std::pair<Key, std::unique_ptr<CornerMask>>> masks;
    constexpr std::size_t kMaxMasks = 32;
    const std::lock_guard<std::mutex> guard(lock);
    const Key key{size, scale, radius};
    for (const auto& [known, mask] : masks) {
        if (known == key) {
            return *mask;
        }
    }
    if (masks.size() == kMaxMasks) {
        masks.erase(masks.begin());
    }
    masks.emplace_back(
        key, std::make_unique<CornerMask>(traceCornerMask(size, width, height, scale, radius)));
    return *masks.back().second;
}

// A pixel scaled by a fraction of 0 to 255 in every channel. Nearly every pixel a corner cuts
// holds the widget's background, so the results for the last pixel value are kept by
// fraction.
class ScaledPixels {
public:
    std::uint32_t of(std::uint32_t pixel, std::uint32_t fraction) {
        if (fraction == 0 || pixel == 0) {
            return 0;
        }
        if (pixel != pixel_) {
            pixel_ = pixel;
            known_.fill(false);
        }
        if (!known_[fraction]) {
            scaled_[fraction] = scaleChannel(pixel >> 24, fraction) << 24 |
                                scaleChannel((pixel >> 16) & 0xFF, fraction) << 16 |
                                scaleChannel((pixel >> 8) & 0xFF, fraction) << 8 |
                                scaleChannel(pixel & 0xFF, fraction);
            known_[fraction] = true;
        }
        return scaled_[fraction];
    }

private:
    std::uint32_t pixel_ = 0;
    std::array<bool, 256> known_{};
    std::array<std::uint32_t, 256> scaled_{};
};

void applyCornerMask(const CornerMask& mask, cairo_surface_t* surface) {
    ScaledPixels scaled;
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (const CornerMask::Run& run : mask.runs) {
        const std::size_t y = run.offset / std::size_t(width);
        const std::size_t x = run.offset % std::size_t(width);
        auto* pixel = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride) + x;
        const std::uint8_t* keep = mask.keep.data() + run.begin;
        for (int i = 0; i < run.length; ++i) {
            pixel[i] = scaled.of(pixel[i], keep[i]);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Whether the first command paints every pixel of a bitmap of `width` × `height` opaquely,
// so that what the bitmap held before does not show.
bool coversOpaquely(const PaintList& list, int scale, int width, int height) {
    if (list.commands.empty()) {
        return false;
    }
    const auto* fill = std::get_if<FillShape>(&list.commands.front());
    return fill && fill->kind == views::ShapeKind::rectangle && fill->colour.alpha >= 1 &&
           fill->rect == Rect{0, 0, list.size.width, list.size.height} &&
           list.size.width * scale == width && list.size.height * scale == height;
}

} // namespace

Raster rasterize(const PaintList& list, int scale, TextShaper& shaper) {
    scale = std::clamp(scale, kMinScale, kMaxScale);
    const int width = static_cast<int>(std::ceil(list.size.width * scale));
    const int height = static_cast<int>(std::ceil(list.size.height * scale));
    // The pixels start transparent, unless the background paints over every one of them
    // anyway: then clearing them first is a wasted pass over the whole bitmap.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t bytes = std::size_t(stride) * std::size_t(std::max(0, height));
    auto* data = static_cast<unsigned char*>(coversOpaquely(list, scale, width, height)
                                                 ? std::malloc(std::max<std::size_t>(1, bytes))
                                                 : std::calloc(std::max<std::size_t>(1, bytes), 1));
    SurfacePtr surface(
        data ? cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride)
             : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (data) {
        static const cairo_user_data_key_t kPixels{};
        if (cairo_surface_set_user_data(surface.get(), &kPixels, data, std::free) !=
            CAIRO_STATUS_SUCCESS) {
            std::free(data); // the surface is in error and draws nothing
        }
    }
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    detail::playCommands(list, cr, shaper, fillOnBitmap, drawTextOnBitmap);
    cairo_destroy(cr);
    CleanPixels::end(surface.get());
    const double radius = std::max(0.0, list.cornerRadius);
    if (radius > 0 && width > 0 && height > 0 &&
        cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
        applyCornerMask(cornerMaskFor(list.size, width, height, scale, radius), surface.get());
    }
    cairo_surface_flush(surface.get());
    return Raster(std::move(surface));
}

platform::Result<void, std::string> writePng(const PaintList& list, int scale,
                                             std::string_view path, TextShaper& shaper) {
    Raster raster = rasterize(list, scale, shaper);
    // Encoded in memory first, so that only a whole picture replaces the file.
    std::string png;
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(raster.surface(), appendToString, &png);
    if (status != CAIRO_STATUS_SUCCESS) {
        return platform::Err{"cannot write " + std::string(path) + ": " +
                             cairo_status_to_string(status)};
    }
    return writePictureFile(path, png);
}

} // namespace host
