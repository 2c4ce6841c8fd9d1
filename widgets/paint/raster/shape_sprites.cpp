#include "widgets/paint/raster/shape_sprites.h"

#include "widgets/paint/raster/clean_pixels.h"

#include <cmath>
#include <string>

namespace host::detail {
namespace {

// The key holds everything the sprite's pixels depend on: the shape where it lies, its
// colour, the scale, where the sprite's corner lies on the bitmap, and the value of the
// pixels below. (The same shape moved by a whole number of pixels would leave the same
// pixels in exact arithmetic; but the outline is computed where the shape lies, and its last
// bits differ with the position, enough to change a pixel's coverage by one level now and
// then.) The path of a ring or a badge is built from the pixel at its corner
// (cairo_player_internal.h), so where that pixel lies in the sprite stands for where the
// shape lies.
std::string spriteKey(const ShapeFill& shape, const cairo_matrix_t& matrix,
                      const PixelRegion& region, std::uint32_t background) {
    std::string key;
    key.reserve(112);
    appendKey(key, static_cast<int>(shape.kind));
    if (builtFromCorner(shape)) {
        const Point corner = pixelCorner(shape, matrix);
        appendKey(key, corner.x - region.left);
        appendKey(key, corner.y - region.top);
    } else {
        appendKey(key, shape.rect.x);
        appendKey(key, shape.rect.y);
    }
    appendKey(key, shape.rect.width);
    appendKey(key, shape.rect.height);
    appendKey(key, shape.cornerRadius);
    appendKey(key, shape.band.value_or(-1));
    appendKey(key, shape.colour.red);
    appendKey(key, shape.colour.green);
    appendKey(key, shape.colour.blue);
    appendKey(key, shape.colour.alpha);
    appendKey(key, matrix.xx);
    if (!builtFromCorner(shape)) {
        appendKey(key, matrix.x0 - region.left);
        appendKey(key, matrix.y0 - region.top);
    }
    appendKey(key, background);
    return key;
}

} // namespace

bool fillFromSprite(cairo_t* cr, const ShapeFill& shape, ShapeFiller draw, SpriteCache& sprites,
                    const CleanPixels* clean) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || matrix.xy != 0 ||
        matrix.yx != 0 || matrix.xx <= 0 || matrix.xx != matrix.yy ||
        !(shape.rect.width > 0 && shape.rect.height > 0)) {
        return false;
    }
    const double scale = matrix.xx;
    // One pixel of margin on every side, as a fill's antialiasing reaches the pixels its
    // edges cross.
    const double x = scale * shape.rect.x + matrix.x0;
    const double y = scale * shape.rect.y + matrix.y0;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    PixelRegion region;
    region.left = static_cast<int>(std::floor(x)) - 1;
    region.top = static_cast<int>(std::floor(y)) - 1;
    const double width = std::ceil(x - region.left + scale * shape.rect.width) + 1;
    const double height = std::ceil(y - region.top + scale * shape.rect.height) + 1;
    if (!(width * height <= kMaxShapeSpritePixels)) {
        return false;
    }
    region.width = static_cast<int>(width);
    region.height = static_cast<int>(height);
    const std::optional<std::uint32_t> background = backgroundUnder(target, region, clean);
    if (!background) {
        return false;
    }

    const std::string key = spriteKey(shape, matrix, region, *background);
    const Sprite* sprite = sprites.find(key);
    std::optional<Sprite> drawn;
    if (!sprite && !sprites.seenBefore(key)) {
        return false;
    }
    if (!sprite) {
        // The bitmap's transform moved by whole pixels to the sprite's corner.
        const cairo_matrix_t local{
            scale, 0, 0, scale, matrix.x0 - region.left, matrix.y0 - region.top};
        SpriteCanvas canvas(region.width, region.height, *background, local);
        if (!canvas.context()) {
            return false;
        }
        draw(canvas.context(), shape);
        drawn = canvas.finish();
        if (!drawn) {
            return false;
        }
        sprite = sprites.insert(key, std::move(*drawn));
        if (!sprite) {
            return false;
        }
    }
    copySprite(*sprite, target, region.left, region.top);
    return true;
}

} // namespace host::detail
