#pragma once

#include "platform/result.h"
#include "widgets/layout/text_shaper.h"
#include "widgets/paint/colours.h"
#include "widgets/paint/paint_commands.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The plain player of drawing commands, over Cairo: onto any Cairo context, or into an SVG
// document. One point is one pixel at scale 1. The raster player (raster/raster_player.h)
// draws the same bytes into a bitmap faster.
namespace host {

// Draws `list` on `cr` in points (the caller sets any scale on `cr` first). On an image
// surface that nothing clips, texts are drawn from the coverage of their glyphs on their true
// positions (cairo_player_glyphs.h), made afresh for each call; elsewhere (an SVG) by Pango.
void playPaintList(const PaintList& list, cairo_t* cr, TextShaper& shaper);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Draws `list` into an SVG document at `path`, at its exact positions; a failure carries one
// line for the user. Bitmaps are drawn by the raster player (raster/raster_player.h).
[[nodiscard]] platform::Result<void, std::string>
writeSvg(const PaintList& list, std::string_view path, TextShaper& shaper);

// Adds the outline of a shape in `rect` to the current path: a circle is the largest one
// centred in the rectangle; rounded rectangles get continuous corners; capsules round their
// short sides fully.
void addShapePath(cairo_t* cr, views::ShapeKind kind, Rect rect, double cornerRadius);

} // namespace host
