#include "widgets/paint/raster/corner_masks.h"

#include "widgets/paint/cairo_player_internal.h"

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace host {
namespace {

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

} // namespace

const CornerMask& CornerMasks::of(const Size& size, int width, int height, int scale,
                                  double radius) {
    const Key key{size, scale, radius};
    for (const auto& [known, mask] : masks_) {
        if (known == key) {
            return *mask;
        }
    }
    if (masks_.size() == kMaxMasks) {
        masks_.erase(masks_.begin());
    }
    masks_.emplace_back(
        key, std::make_unique<CornerMask>(traceCornerMask(size, width, height, scale, radius)));
    return *masks_.back().second;
}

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

} // namespace host
