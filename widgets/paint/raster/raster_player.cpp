#include "widgets/paint/raster/raster_player.h"

#include "widgets/paint/cairo_player_internal.h"
#include "widgets/paint/picture_file.h"
#include "widgets/paint/raster/clean_pixels.h"
#include "widgets/paint/raster/pixel_fill.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The bitmap fast paths: the same bytes as the plain player (cairo_player.cpp) draws on an
// image surface, at a fraction of the cost.
namespace host {
namespace {

using detail::ShapeFill;

// One bitmap being drawn: the context onto it (a scale alone), its note of clean pixels once
// its background is down, and what is kept from earlier pictures.
struct Bitmap {
    cairo_t* cr;
    RenderCaches& caches;
    std::optional<CleanPixels> clean;

    const CleanPixels* cleanPixels() const { return clean ? &*clean : nullptr; }
    // Every pixel holds `background` now.
    void filled(std::uint32_t background) {
        endNote();
        clean.emplace(cairo_get_target(cr), background, caches.checks.auditCleanPixels);
    }
    void endNote() {
        if (clean) {
            for (const std::string& failure : clean->auditFailures()) {
                caches.checks.cleanPixelFailures.push_back(failure);
            }
            clean.reset();
        }
    }
};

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
void noteFill(Bitmap& bitmap, const ShapeFill& shape, bool aligned) {
    cairo_t* cr = bitmap.cr;
    cairo_surface_t* target = cairo_get_target(cr);
    const Rect& r = shape.rect;
    const std::optional<PixelRegion> region =
        deviceRegion(cr, r.x, r.y, r.width, r.height, aligned ? 0 : 2);
    if (aligned && region && region->left <= 0 && region->top <= 0 &&
        region->left + region->width >= cairo_image_surface_get_width(target) &&
        region->top + region->height >= cairo_image_surface_get_height(target)) {
        if (cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32) {
            const unsigned char* data = cairo_image_surface_get_data(target);
            bitmap.filled(*reinterpret_cast<const std::uint32_t*>(data));
        }
        return;
    }
    if (bitmap.clean) {
        bitmap.clean->touched(region);
    }
}

void fillOnBitmap(Bitmap& bitmap, const ShapeFill& shape) {
    cairo_t* cr = bitmap.cr;
    const bool aligned = detail::fillAlignedRectangle(cr, shape, bitmap.caches.pixelValues);
    if (!aligned &&
        !detail::fillFromSprite(cr, shape, fillWithCairo, bitmap.caches.shapeSprites,
                                bitmap.cleanPixels()) &&
        !detail::fillThroughKeptMask(cr, shape, bitmap.caches.shapeMasks)) {
        fillWithCairo(cr, shape);
    }
    noteFill(bitmap, shape, aligned);
}

// A text may change the pixels of its ink box and a few beyond, for the placing of each
// glyph on its spot (an eighth of a pixel across, a whole pixel down) and its antialiased
// edges: a text's sprite holds its ink box and three pixels about it (line_sprites.cpp), and
// one more is noted for safety.
void noteText(Bitmap& bitmap, const DrawText& text, PangoLayout* layout) {
    if (!bitmap.clean) {
        return;
    }
    cairo_t* cr = bitmap.cr;
    constexpr int kTextMargin = 4;
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double x = text.frame.x + static_cast<double>(ink.x - logical.x) / PANGO_SCALE;
    const double y = text.frame.y + static_cast<double>(ink.y - logical.y) / PANGO_SCALE;
    bitmap.clean->touched(deviceRegion(cr, x, y, static_cast<double>(ink.width) / PANGO_SCALE,
                                       static_cast<double>(ink.height) / PANGO_SCALE, kTextMargin));
}

// A text drawn before where it lies now is copied from its sprite; any other is drawn from
// the coverage of its glyphs, as the plain player draws it.
void drawTextOnBitmap(Bitmap& bitmap, const DrawText& text) {
    RenderCaches& caches = bitmap.caches;
    TextShaper& shaper = caches.layout.shaper;
    PangoLayout* layout = shaper.drawingLayout(text.style, text.wrapWidth);
    if (!layout) {
        return;
    }
    caches.lineSprites.follow(shaper.generation());
    const bool blend = caches.checks.blendGlyphs;
    if (!caches.lineSprites.draw(bitmap.cr, text, layout, caches.glyphs, bitmap.cleanPixels(),
                                 blend) &&
        !drawGlyphs(bitmap.cr, text, layout, caches.glyphs, bitmap.cleanPixels(), blend)) {
        detail::showLayout(bitmap.cr, text, layout);
    }
    noteText(bitmap, text, layout);
    g_object_unref(layout);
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

int Raster::width() const {
    return cairo_image_surface_get_width(surface_.get());
}

int Raster::height() const {
    return cairo_image_surface_get_height(surface_.get());
}

Rgba Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return {0, 0, 0, 0};
    }
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb;
    std::memcpy(&argb, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof argb);
    const double a = ((argb >> 24) & 0xFF) / 255.0;
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    // Cairo keeps premultiplied colour.
    return {((argb >> 16) & 0xFF) / 255.0 / a, ((argb >> 8) & 0xFF) / 255.0 / a,
            (argb & 0xFF) / 255.0 / a, a};
}

Raster rasterize(const PaintList& list, int scale, RenderCaches& caches) {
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
    Bitmap bitmap{cr, caches, std::nullopt};
    detail::playCommands(
        list, cr, [&](const ShapeFill& shape) { fillOnBitmap(bitmap, shape); },
        [&](const DrawText& text) { drawTextOnBitmap(bitmap, text); });
    bitmap.endNote();
    cairo_destroy(cr);
    const double radius = std::max(0.0, list.cornerRadius);
    if (radius > 0 && width > 0 && height > 0 &&
        cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
        applyCornerMask(caches.corners.of(list.size, width, height, scale, radius), surface.get());
    }
    cairo_surface_flush(surface.get());
    return Raster(std::move(surface));
}

platform::Result<void, std::string> writePng(const PaintList& list, int scale,
                                             std::string_view path, RenderCaches& caches) {
    Raster raster = rasterize(list, scale, caches);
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
