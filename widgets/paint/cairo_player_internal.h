#pragma once

#include "widgets/elements/overloaded.h"
#include "widgets/paint/cairo_player.h"
#include "widgets/paint/cairo_player_glyphs.h"

#include <cairo.h>
#include <pango/pango.h>

#include <array>
#include <optional>
#include <variant>

// What the plain player (cairo_player.cpp) and its bitmap fast paths
// (raster/) share: the corner geometry, shapes as single fills, and the loop
// over the commands.
namespace host::detail {

// A continuous ("squircle") corner: the curve starts 1.528 radii from the corner and eases
// into the straight edge, unlike a circular arc.
inline constexpr double kCornerStart = 1.52866483;

// One corner of a rectangle, for the template of the top-right corner: (u, v) are distances
// from the corner back along the edge coming in and along the edge going out.
struct Corner {
    double cx, cy; // the rectangle's corner
    double ux, uy; // direction back along the incoming edge
    double vx, vy; // direction along the outgoing edge

    Point at(double u, double v, double radius) const {
        return {cx + (ux * u + vx * v) * radius, cy + (uy * u + vy * v) * radius};
    }
};

// Clockwise from the top-right.
std::array<Corner, 4> cornersOf(const Rect& r);
// The radius circular corners fall back to when a rectangle is too small for the smooth
// transition; nothing when the continuous corner fits.
std::optional<double> circularFallback(const Rect& r, double radius);
// Where a point of an outline goes on the context: as it is, in user space.
struct AsGiven {
    Point operator()(Point p) const { return p; }
};

// The control points of the usual three-Bézier approximation, per unit of radius, for the
// top-right corner of a rectangle.
inline constexpr double kCornerControls[3][6] = {
    {1.08849323, 0, 0.86840689, 0.02305394, 0.63149399, 0.07491100},
    {0.36840689, 0.17035305, 0.17035305, 0.36840689, 0.07491100, 0.63149399},
    {0.02305394, 0.86840689, 0, 1.08849323, 0, kCornerStart},
};

// The curve of one corner, from the incoming edge to the outgoing one, each point put
// through `place`; the current point is where the curve starts.
template <typename Place = AsGiven>
void addCornerCurve(cairo_t* cr, const Corner& c, double radius, Place place = {}) {
    for (const auto& k : kCornerControls) {
        const Point a = place(c.at(k[0], k[1], radius));
        const Point b = place(c.at(k[2], k[3], radius));
        const Point e = place(c.at(k[4], k[5], radius));
        cairo_curve_to(cr, a.x, a.y, b.x, b.y, e.x, e.y);
    }
}
// Clears what lies outside the rounded outline: the four small regions between each corner
// of the rectangle and its curve.
void cutCorners(cairo_t* cr, const Rect& bounds, double radius);

void setColour(cairo_t* cr, const Rgba& c);

// A filled shape, or the band a stroke covers inside a shape's edge, as one fill: a line
// lying wholly inside the edge is the band between the outline and the outline moved in by
// the line's width, and filling that band (even-odd) draws what stroking the outline moved
// in by half the width would, at a fraction of the cost.
struct ShapeFill {
    views::ShapeKind kind = views::ShapeKind::rectangle;
    Rect rect;
    double cornerRadius = 0;
    std::optional<double> band; // a stroke's line width
    Rgba colour;
};

ShapeFill shapeFill(const FillShape& fill);
ShapeFill shapeFill(const StrokeShape& stroke);
// A stroked circle (a tick ring).
bool isRing(const ShapeFill& shape);
// A ring, or a filled rounded rectangle whose continuous corners fit it (a project's badge).
// Such a shape lies on whole device pixels (snapToPixels), and its path is built in device
// pixels from that corner, every point on Cairo's grid of 1/256 pixel, so the same shape
// anywhere on the pixel grid is the same path moved by whole pixels and leaves the same
// pixels.
bool builtFromCorner(const ShapeFill& shape);
// The device pixel at the corner of a shape's bounds, for a transform of one scale and no
// rotation: the path of a shape built from its corner starts from it.
Point pixelCorner(const ShapeFill& shape, const cairo_matrix_t& matrix);
void addShapeFillPath(cairo_t* cr, const ShapeFill& shape);
cairo_fill_rule_t fillRule(const ShapeFill& shape);
// The plain fill: the path, the colour, one cairo_fill.
void fillDirectly(cairo_t* cr, const ShapeFill& shape);

// A text set by `shaper`, drawn where its frame says: from the coverage `masks` keep on a
// bitmap (cairo_player_glyphs.h), by Pango otherwise (with no masks, or a text that takes
// more than glyphs).
void drawTextDirectly(cairo_t* cr, const DrawText& text, TextShaper& shaper, GlyphMasks* masks);
// The same with the shaper's layout of the text at hand.
void showLayout(cairo_t* cr, const DrawText& text, PangoLayout* layout);

// Hairlines and strokes on whole device pixels, as native toolkits draw them: a filled
// rectangle, and the outline and line width of a stroked shape with straight edges, are
// moved to the nearest pixel edges of `cr`'s scale, never thinner than one pixel. A ring or
// a badge (builtFromCorner) keeps its size and line width and is moved, by at most half a
// pixel each way, so that its bounds start on a pixel edge: every one of a size then lies
// the same way on the grid and leaves the same pixels, where badges a fraction of a pixel
// apart differed by coverage levels along their edges. Filled circles and capsules keep
// their geometry.
void snapToPixels(cairo_t* cr, ShapeFill& shape);

// Draws a shape onto a context; for a fast path that draws a shape's pixels once.
using ShapeFiller = void (*)(cairo_t* cr, const ShapeFill& shape);

// Draws every command in order on `cr`, shapes snapped and given to `fill(const ShapeFill&)`,
// texts to `draw(const DrawText&)`. One branch per command kind: a kind without one does not
// compile.
template <typename Fill, typename Draw>
void playCommands(const PaintList& list, cairo_t* cr, Fill&& fill, Draw&& draw) {
    auto fillSnapped = [&](ShapeFill shape) {
        snapToPixels(cr, shape);
        fill(shape);
    };
    for (const PaintCommand& command : list.commands) {
        std::visit(views::Overloaded{
                       [&](const FillShape& shape) { fillSnapped(shapeFill(shape)); },
                       [&](const StrokeShape& shape) { fillSnapped(shapeFill(shape)); },
                       [&](const DrawText& text) { draw(text); },
                   },
                   command);
    }
}

} // namespace host::detail
