/*
 * Fills a translucent shape in two steps: its outline goes opaquely into an A8 coverage surface,
 * then its colour is painted through that surface. One entry point makes the surface and drops it
 * after use; the other looks it up in a SpriteCache under a key of shape and transform, and makes
 * it when the key comes up again. Both refuse before anything reaches the target, so on false the
 * caller can still draw the shape another way.
 */
#include "widgets/paint/raster/shape_masks.h"

#include "widgets/paint/raster/sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace host::detail {
namespace {

// The device pixels a mask for `shape` covers: its bounds and one pixel more on every side.
struct MaskBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Takes two opposite corners to device space; min and max keep the order right when an axis is
// flipped. Device x from 10.3 to 20.5 gives left 9, right 22 and width 13.
std::optional<MaskBounds> maskBounds(cairo_t* cr, const ShapeFill& shape) {
    const Rect& bounds = shape.rect;
    double x0 = bounds.x, y0 = bounds.y, x1 = bounds.maxX(), y1 = bounds.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const double left = std::floor(std::min(x0, x1)) - 1;
    const double top = std::floor(std::min(y0, y1)) - 1;
    const double right = std::ceil(std::max(x0, x1)) + 1;
    const double bottom = std::ceil(std::max(y0, y1)) + 1;
    constexpr double kLimit = 1 << 24;
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The
    // casts to int below rely on these limits.
    if (!(std::abs(left) < kLimit && std::abs(top) < kLimit && right - left < kLimit &&
          bottom - top < kLimit)) {
        return std::nullopt;
    }
    return MaskBounds{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                      static_cast<int>(bottom - top)};
}

// Fills `shape` opaquely into `mask`, an A8 surface whose top-left pixel is the device pixel
// (left, top) of `cr`.
void drawCoverage(cairo_t* cr, const ShapeFill& shape, cairo_surface_t* mask, int left, int top) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_t* m = cairo_create(mask);
    // The translation is applied after the scale, so taking whole device pixels off it moves the
    // outline into the mask without changing its position within a pixel. The new context's
    // default source is opaque black, which leaves pure coverage in A8.
    matrix.x0 -= left;
    matrix.y0 -= top;
    cairo_set_matrix(m, &matrix);
    addShapeFillPath(m, shape);
    cairo_set_fill_rule(m, fillRule(shape));
    cairo_fill(m);
    cairo_destroy(m);
}

void paintThrough(cairo_t* cr, const ShapeFill& shape, cairo_surface_t* mask, int left, int top) {
    cairo_save(cr);
    setColour(cr, shape.colour);
    // With the identity matrix, left and top count as device pixels and each mask pixel lands on
    // exactly one target pixel; the shape's scale is already in the mask.
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask, left, top);
    cairo_restore(cr);
}

// Everything a mask's coverage depends on: the shape and the transform, exactly, and so
// where the mask's corner lies. (Not the colour: the mask is coverage alone.)
std::string maskKey(const ShapeFill& shape, const cairo_matrix_t& matrix) {
    std::string key;
    key.reserve(96);
    appendKey(key, static_cast<int>(shape.kind));
    appendKey(key, shape.rect.x);
    appendKey(key, shape.rect.y);
    appendKey(key, shape.rect.width);
    appendKey(key, shape.rect.height);
    appendKey(key, shape.cornerRadius);
    appendKey(key, shape.band.value_or(-1));
    // The skew terms xy and yx are left out because fillThroughKeptMask refuses a transform where
    // either is not zero. Loosening that test means adding them here.
    appendKey(key, matrix.xx);
    appendKey(key, matrix.yy);
    appendKey(key, matrix.x0);
    appendKey(key, matrix.y0);
    return key;
}

} // namespace

bool fillThroughFreshMask(cairo_t* cr, const ShapeFill& shape) {
    const std::optional<MaskBounds> bounds = maskBounds(cr, shape);
    if (!bounds) {
        return false;
    }
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, bounds->width, bounds->height));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    drawCoverage(cr, shape, mask.get(), bounds->left, bounds->top);
    paintThrough(cr, shape, mask.get(), bounds->left, bounds->top);
    return true;
}

bool fillThroughKeptMask(cairo_t* cr, const ShapeFill& shape, SpriteCache& masks) {
    if (shape.colour.alpha >= 1 || shape.kind == views::ShapeKind::rectangle ||
        cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0 || matrix.xx <= 0 || matrix.yy <= 0) {
        return false;
    }
    const std::optional<MaskBounds> bounds = maskBounds(cr, shape);
    // The product is taken in double, since two sides just under 2^24 would overflow an int.
    if (!bounds || double(bounds->width) * bounds->height > kMaxKeptMaskPixels) {
        return false;
    }
    // Cairo rounds an A8 row up to whole 32-bit words: a width of 13 gives a stride of 16, so 4
    // words in the sprite.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, bounds->width);
    const std::string key = maskKey(shape, matrix);
    const Sprite* kept = masks.find(key);
    if (!kept) {
        if (!masks.seenBefore(key)) {
            return false;
        }
        // The mask as a sprite: an A8 row of `stride` bytes is stride / 4 words.
        Sprite made;
        made.width = stride / 4;
        made.height = bounds->height;
        // Cairo draws onto whatever the buffer holds, so coverage has to start at zero.
        made.pixels.assign(std::size_t(made.width) * std::size_t(made.height), 0);
        SurfacePtr mask(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(made.pixels.data()), CAIRO_FORMAT_A8, bounds->width,
            bounds->height, stride));
        if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
            return false;
        }
        drawCoverage(cr, shape, mask.get(), bounds->left, bounds->top);
        // Completes any pending drawing, so that the words hold the finished coverage and the
        // status read next takes in any error.
        cairo_surface_flush(mask.get());
        if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
            return false;
        }
        // The surface borrows the pixels of `made`, so it is released before they move into the
        // cache.
        mask.reset();
        kept = masks.insert(key, std::move(made));
        if (!kept) {
            return false;
        }
    }
    // Cairo only reads the mask.
    SurfacePtr mask(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(kept->pixels.data())),
        CAIRO_FORMAT_A8, bounds->width, bounds->height, stride));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    paintThrough(cr, shape, mask.get(), bounds->left, bounds->top);
    return true;
}

} // namespace host::detail
