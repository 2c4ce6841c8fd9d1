#pragma once

#include "platform/result.h"
#include "widgets/host/colours.h"
#include "widgets/host/paint_commands.h"
#include "widgets/host/text_shaper.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The one player of drawing commands, over Cairo: onto any Cairo context, into a bitmap at
// scale 1, 2 or 3 (PNG), or into an SVG document. One point is one pixel at scale 1.
namespace host {

// Draws `list` on `cr` in points (the caller sets any scale on `cr` first).
void playPaintList(const PaintList& list, cairo_t* cr, TextShaper& shaper);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A drawn picture in device pixels; outside the widget's rounded corners it is transparent.
class Raster {
public:
    explicit Raster(SurfacePtr surface) : surface_(std::move(surface)) {}
    int width() const;
    int height() const;
    // The straight (not premultiplied) colour of one pixel; transparent outside the picture.
    Rgba pixel(int x, int y) const;
    cairo_surface_t* surface() const { return surface_.get(); }

private:
    SurfacePtr surface_;
};

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 3;

Raster rasterize(const PaintList& list, int scale, TextShaper& shaper);

// Failures carry one line for the user.
[[nodiscard]] platform::Result<void, std::string>
writePng(const PaintList& list, int scale, std::string_view path, TextShaper& shaper);
[[nodiscard]] platform::Result<void, std::string>
writeSvg(const PaintList& list, std::string_view path, TextShaper& shaper);

// Adds the outline of a shape in `rect` to the current path: a circle is the largest one
// centred in the rectangle; rounded rectangles get continuous corners; capsules round their
// short sides fully.
void addShapePath(cairo_t* cr, views::ShapeKind kind, Rect rect, double cornerRadius);

} // namespace host
