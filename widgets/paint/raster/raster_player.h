#pragma once

#include "platform/result.h"
#include "widgets/paint/cairo_player.h"
#include "widgets/paint/colours.h"
#include "widgets/paint/paint_commands.h"
#include "widgets/paint/raster/render_caches.h"

#include <cairo.h>

#include <string>
#include <string_view>

// Drawing commands into a bitmap at scale 1, 2 or 3, and a PNG file of it: the same bytes as
// the plain player (cairo_player.h) leaves on an image surface, through the fast paths of
// this folder and what `caches` keeps from earlier pictures.
namespace host {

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

Raster rasterize(const PaintList& list, int scale, RenderCaches& caches);

// The picture as a PNG file at `path`; a failure carries one line for the user.
[[nodiscard]] platform::Result<void, std::string>
writePng(const PaintList& list, int scale, std::string_view path, RenderCaches& caches);

} // namespace host
