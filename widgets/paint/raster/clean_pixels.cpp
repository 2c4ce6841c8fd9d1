/*
 * Answers whether a rectangle of a bitmap still holds one single value, if possible from notes
 * instead of pixels. Drawing code turns a user-space rectangle into device pixels with
 * deviceRegion and passes the result to touched; backgroundUnder then asks those notes first and
 * reads the bitmap only when they cannot tell. Rectangles err on the large side: one too large
 * costs a read, one too small would give a wrong answer. With auditing on, a copy of the pixels is
 * compared at each note that has a region.
 */
#include "widgets/paint/raster/clean_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

// Right and bottom edges are exclusive: a region at left 10 of width 5 does not overlap one at
// left 15, as 15 < 15 fails.
bool overlap(const PixelRegion& a, const PixelRegion& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Packs the rows without the padding a stride may add, so pixel x,y is at y * width + x.
std::vector<std::uint32_t> pixelsOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width),
                    data + std::ptrdiff_t(y) * stride, std::size_t(width) * 4);
    }
    return pixels;
}

} // namespace

CleanPixels::CleanPixels(cairo_surface_t* surface, std::uint32_t background, bool audit)
    : surface_(surface), background_(background) {
    if (audit) {
        copy_ = pixelsOf(surface);
    }
}

void CleanPixels::touched(const std::optional<PixelRegion>& region) {
    if (!region) {
        everything_ = true;
        // The flag alone now decides in backgroundOf and is never cleared, so the list is no
        // longer needed.
        touched_.clear();
        return;
    }
    touched_.push_back(*region);
    if (copy_.empty()) {
        return;
    }
    // Only the rows that changed since the last note are looked at, and kept again.
    cairo_surface_flush(surface_);
    const int width = cairo_image_surface_get_width(surface_);
    const int height = cairo_image_surface_get_height(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const std::size_t rowBytes = std::size_t(width) * 4;
    // One message a note is enough; the rows after it are still compared and copied.
    bool reported = false;
    for (int y = 0; y < height; ++y) {
        const auto* now = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        std::uint32_t* before = copy_.data() + std::size_t(y) * std::size_t(width);
        if (std::memcmp(now, before, rowBytes) == 0) {
            continue;
        }
        for (int x = 0; x < width && !reported; ++x) {
            if (now[x] != before[x] && !overlap(PixelRegion{x, y, 1, 1}, *region)) {
                failures_.push_back(
                    "pixel " + std::to_string(x) + "," + std::to_string(y) + " changed outside " +
                    std::to_string(region->left) + "," + std::to_string(region->top) + " " +
                    std::to_string(region->width) + "x" + std::to_string(region->height));
                reported = true;
            }
        }
        // Also after a failure, so that the next drawing is not blamed for this change.
        std::memcpy(before, now, rowBytes);
    }
}

std::optional<std::uint32_t> CleanPixels::backgroundOf(const PixelRegion& region) const {
    if (everything_) {
        return std::nullopt;
    }
    for (const PixelRegion& t : touched_) {
        if (overlap(t, region)) {
            return std::nullopt;
        }
    }
    return background_;
}

std::optional<std::uint32_t> backgroundUnder(cairo_surface_t* surface, const PixelRegion& region,
                                             const CleanPixels* clean) {
    // Must come first: the notes do not know the bitmap's size and would call a region beyond its
    // edge clean.
    if (!insideSurface(surface, region)) {
        return std::nullopt;
    }
    // A miss here is not final: pixels that were drawn on, or lie in a generous rectangle, may
    // still all be equal.
    if (clean) {
        if (const std::optional<std::uint32_t> background = clean->backgroundOf(region)) {
            return background;
        }
    }
    cairo_surface_flush(surface);
    return uniformPixel(surface, region);
}

std::optional<PixelRegion> deviceRegion(cairo_t* cr, double x, double y, double width,
                                        double height, int margin) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // With rotation or skew the sides no longer run along the pixel rows and columns.
    if (m.xy != 0 || m.yx != 0) {
        return std::nullopt;
    }
    // At scale 2 with an offset of 0.5 pixels, x 1 and width 2 reach from 2.5 to 6.5; rounded
    // outwards that is left 2, width 5.
    double x0 = m.xx * x + m.x0, x1 = m.xx * (x + width) + m.x0;
    double y0 = m.yy * y + m.y0, y1 = m.yy * (y + height) + m.y0;
    // A negative scale mirrors the rectangle and swaps its edges.
    if (x1 < x0) {
        std::swap(x0, x1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
    }
    constexpr double kLimit = 1 << 24;
    // Written as a negated "all below", so that NaN, which fails every comparison, is turned away
    // too. It also keeps the conversions to int below in range.
    if (!(std::abs(x0) < kLimit && std::abs(x1) < kLimit && std::abs(y0) < kLimit &&
          std::abs(y1) < kLimit)) {
        return std::nullopt;
    }
    const int left = static_cast<int>(std::floor(x0)) - margin;
    const int top = static_cast<int>(std::floor(y0)) - margin;
    // `left` has already moved out by the margin, so the width grows by twice the margin: 5
    // becomes 7 with a margin of 1.
    return PixelRegion{left, top, static_cast<int>(std::ceil(x1)) + margin - left,
                       static_cast<int>(std::ceil(y1)) + margin - top};
}

} // namespace host
