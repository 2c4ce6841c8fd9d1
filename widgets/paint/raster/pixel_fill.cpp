/*
 * Writes an opaque rectangle's colour straight into the rows of an ARGB32 bitmap when its four
 * edges land on whole pixels. The fill runs every test and gets the colour's pixel from the small
 * cache before it touches the bitmap, so a refusal leaves the caller free to draw the shape
 * another way.
 */
#include "widgets/paint/raster/pixel_fill.h"

#include "widgets/paint/cairo_player_glyphs.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>

namespace host::detail {

std::optional<std::uint32_t> PixelValues::of(const Rgba& colour) {
    for (const std::optional<Known>& k : known_) {
        if (k && k->colour == colour) {
            return k->pixel;
        }
    }
    const std::optional<std::uint32_t> pixel = pixelValueOf(colour);
    if (pixel) {
        // Slots are overwritten in turn, however recently they were used: the ninth colour
        // remembered replaces the first. A colour without a pixel value is not kept.
        known_[next_] = Known{colour, *pixel};
        next_ = (next_ + 1) % known_.size();
    }
    return pixel;
}

namespace {

// `value` in device pixels when it lies on a whole one.
std::optional<int> wholePixel(double value) {
    const double rounded = std::round(value);
    // NaN fails the first test and an infinity the second, so the cast below always fits an int.
    if (rounded != value || std::abs(rounded) > 1 << 24) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

} // namespace

bool fillAlignedRectangle(cairo_t* cr, const ShapeFill& shape, PixelValues& values) {
    if (shape.kind != views::ShapeKind::rectangle || shape.band || !(shape.colour.alpha >= 1)) {
        return false;
    }
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0 || matrix.xx <= 0 || matrix.yy <= 0) {
        return false;
    }
    // Edges are tested after the transform: at scale 2 with no offset, x = 1.5 gives 3 and passes,
    // while 1.25 gives 2.5 and is refused.
    const std::optional<int> left = wholePixel(matrix.xx * shape.rect.x + matrix.x0);
    const std::optional<int> top = wholePixel(matrix.yy * shape.rect.y + matrix.y0);
    const std::optional<int> right = wholePixel(matrix.xx * shape.rect.maxX() + matrix.x0);
    const std::optional<int> bottom = wholePixel(matrix.yy * shape.rect.maxY() + matrix.y0);
    // A rectangle that is empty or reaches past the bitmap is refused, not clipped.
    if (!left || !top || !right || !bottom || *left < 0 || *top < 0 ||
        *right > cairo_image_surface_get_width(target) ||
        *bottom > cairo_image_surface_get_height(target) || *left >= *right || *top >= *bottom) {
        return false;
    }
    const std::optional<std::uint32_t> pixel = values.of(shape.colour);
    if (!pixel) {
        return false;
    }
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    // wmemset counts in wchar_t, so one must be exactly one pixel wide.
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    for (int y = *top; y < *bottom; ++y) {
        std::wmemset(reinterpret_cast<wchar_t*>(data + std::ptrdiff_t(y) * stride) + *left,
                     static_cast<wchar_t>(*pixel), std::size_t(*right - *left));
    }
    cairo_surface_mark_dirty_rectangle(target, *left, *top, *right - *left, *bottom - *top);
    return true;
}

} // namespace host::detail
