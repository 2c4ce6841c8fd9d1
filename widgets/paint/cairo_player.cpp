#include "widgets/paint/cairo_player.h"

#include "widgets/elements/overloaded.h"
#include "widgets/paint/cairo_player_glyphs.h"
#include "widgets/paint/cairo_player_internal.h"
#include "widgets/paint/picture_file.h"

#include <cairo-svg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

namespace host {
namespace detail {

std::array<Corner, 4> cornersOf(const Rect& r) {
    return {{{r.maxX(), r.y, -1, 0, 0, 1},
             {r.maxX(), r.maxY(), 0, -1, -1, 0},
             {r.x, r.maxY(), 1, 0, 0, -1},
             {r.x, r.y, 0, 1, 1, 0}}};
}

std::optional<double> circularFallback(const Rect& r, double radius) {
    const double limit = std::min(r.width, r.height) / 2;
    if (radius * kCornerStart > limit) {
        return std::min(radius, limit);
    }
    return std::nullopt;
}

void setColour(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

void cutCorners(cairo_t* cr, const Rect& bounds, double radius) {
    radius = std::max(0.0, radius);
    if (radius == 0 || bounds.width <= 0 || bounds.height <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    const std::optional<double> arc = circularFallback(bounds, radius);
    for (const Corner& c : cornersOf(bounds)) {
        cairo_move_to(cr, c.cx, c.cy);
        if (arc) {
            // The arc's centre lies a radius in from both edges.
            const Point centre = c.at(*arc, *arc, 1);
            const Point start = c.at(*arc, 0, 1);
            const double from = std::atan2(start.y - centre.y, start.x - centre.x);
            cairo_line_to(cr, start.x, start.y);
            cairo_arc(cr, centre.x, centre.y, *arc, from, from + M_PI / 2);
        } else {
            const Point start = c.at(kCornerStart, 0, radius);
            cairo_line_to(cr, start.x, start.y);
            addCornerCurve(cr, c, radius);
        }
        cairo_close_path(cr);
        // One fill per corner: a fill's cost follows the extent of its path.
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

ShapeFill shapeFill(const FillShape& fill) {
    return {fill.kind, fill.rect, fill.cornerRadius, std::nullopt, fill.colour};
}

ShapeFill shapeFill(const StrokeShape& stroke) {
    return {stroke.kind, stroke.rect, stroke.cornerRadius, stroke.lineWidth, stroke.colour};
}

namespace {

Rect inset(Rect r, double by) {
    return {r.x + by, r.y + by, std::max(0.0, r.width - 2 * by), std::max(0.0, r.height - 2 * by)};
}

} // namespace

bool isRing(const ShapeFill& shape) {
    return shape.kind == views::ShapeKind::circle && shape.band.has_value();
}

bool builtFromCorner(const ShapeFill& shape) {
    if (isRing(shape)) {
        return true;
    }
    return shape.kind == views::ShapeKind::roundedRectangle && !shape.band &&
           shape.cornerRadius > 0 && shape.rect.width > 0 && shape.rect.height > 0 &&
           !circularFallback(shape.rect, shape.cornerRadius);
}

namespace {

bool uniformScale(const cairo_matrix_t& m) {
    return m.xy == 0 && m.yx == 0 && m.xx > 0 && m.xx == m.yy;
}

// A length in device pixels on Cairo's grid of 1/256 pixel, where it keeps it exactly.
double onCairoGrid(double pixels) {
    return std::round(pixels * 256) / 256;
}

// A circle of `radius` about `centre`, both in device pixels from `corner` (a whole pixel),
// in the current (device) space: the four quarter arcs Cairo's own circle is made of, from
// the rightmost point on, clockwise.
void addCircleFrom(cairo_t* cr, Point corner, Point centre, double radius) {
    // The control points' distance along the tangent, per unit of radius, for a quarter.
    const double k = 4.0 / 3.0 * std::tan(M_PI / 8);
    auto at = [&](double u, double v) {
        return Point{corner.x + onCairoGrid(centre.x + u * radius),
                     corner.y + onCairoGrid(centre.y + v * radius)};
    };
    // (cos, sin) at the start of each quarter, turning clockwise on screen (y grows down).
    constexpr double kStarts[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    cairo_new_sub_path(cr);
    const Point first = at(1, 0);
    cairo_move_to(cr, first.x, first.y);
    for (int q = 0; q < 4; ++q) {
        const double c0 = kStarts[q][0], s0 = kStarts[q][1];
        const double c1 = kStarts[(q + 1) % 4][0], s1 = kStarts[(q + 1) % 4][1];
        const Point a = at(c0 - k * s0, s0 + k * c0);
        const Point b = at(c1 + k * s1, s1 - k * c1);
        const Point e = at(c1, s1);
        cairo_curve_to(cr, a.x, a.y, b.x, b.y, e.x, e.y);
    }
    cairo_close_path(cr);
}

// A rectangle with continuous corners, each point of the outline put through `place`; one
// too small for them has circular corners (and takes no `place`: only a shape whose
// continuous corners fit is built from its corner).
template <typename Place = AsGiven>
void addContinuousRoundedRect(cairo_t* cr, Rect r, double radius, Place place = {}) {
    radius = std::max(0.0, radius);
    if (const std::optional<double> arc = circularFallback(r, radius)) {
        const double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
        cairo_new_sub_path(cr);
        cairo_arc(cr, x1 - *arc, y0 + *arc, *arc, -M_PI / 2, 0);
        cairo_arc(cr, x1 - *arc, y1 - *arc, *arc, 0, M_PI / 2);
        cairo_arc(cr, x0 + *arc, y1 - *arc, *arc, M_PI / 2, M_PI);
        cairo_arc(cr, x0 + *arc, y0 + *arc, *arc, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        return;
    }
    const std::array<Corner, 4> corners = cornersOf(r);
    cairo_new_sub_path(cr);
    const Point first = place(corners[3].at(0, kCornerStart, radius)); // leaving the top-left
    cairo_move_to(cr, first.x, first.y);
    for (const Corner& c : corners) {
        const Point start = place(c.at(kCornerStart, 0, radius));
        cairo_line_to(cr, start.x, start.y);
        addCornerCurve(cr, c, radius, place);
    }
    cairo_close_path(cr);
}

} // namespace

Point pixelCorner(const ShapeFill& shape, const cairo_matrix_t& matrix) {
    return {std::round(shape.rect.x * matrix.xx + matrix.x0),
            std::round(shape.rect.y * matrix.yy + matrix.y0)};
}

void addShapeFillPath(cairo_t* cr, const ShapeFill& shape) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (isRing(shape) && uniformScale(matrix)) {
        const double scale = matrix.xx;
        const Rect& r = shape.rect;
        const double outer = std::min(r.width, r.height) / 2;
        const double width = std::min(*shape.band, outer);
        const Point centre{r.width / 2 * scale, r.height / 2 * scale};
        const Point corner = pixelCorner(shape, matrix);
        cairo_identity_matrix(cr);
        addCircleFrom(cr, corner, centre, outer * scale);
        addCircleFrom(cr, corner, centre, (outer - width) * scale);
        cairo_set_matrix(cr, &matrix);
        return;
    }
    if (builtFromCorner(shape) && uniformScale(matrix)) {
        const double scale = matrix.xx;
        const Point corner = pixelCorner(shape, matrix);
        const Rect inPixels{0, 0, shape.rect.width * scale, shape.rect.height * scale};
        cairo_identity_matrix(cr);
        addContinuousRoundedRect(cr, inPixels, shape.cornerRadius * scale, [&](Point p) {
            return Point{corner.x + onCairoGrid(p.x), corner.y + onCairoGrid(p.y)};
        });
        cairo_set_matrix(cr, &matrix);
        return;
    }
    addShapePath(cr, shape.kind, shape.rect, shape.cornerRadius);
    if (!shape.band) {
        return;
    }
    const double width = std::min(*shape.band, std::min(shape.rect.width, shape.rect.height) / 2);
    addShapePath(cr, shape.kind, inset(shape.rect, width),
                 std::max(0.0, shape.cornerRadius - width));
}

cairo_fill_rule_t fillRule(const ShapeFill& shape) {
    return shape.band ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

void fillDirectly(cairo_t* cr, const ShapeFill& shape) {
    addShapeFillPath(cr, shape);
    cairo_set_fill_rule(cr, fillRule(shape));
    setColour(cr, shape.colour);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

namespace {

void drawText(cairo_t* cr, const DrawText& text, TextShaper& shaper, GlyphMasks* masks) {
    PangoLayout* layout = shaper.drawingLayout(text.style, text.wrapWidth);
    if (!layout) {
        return;
    }
    if (!masks || !drawTextFromCoverage(cr, text, layout, *masks)) {
        showLayout(cr, text, layout);
    }
    g_object_unref(layout);
}

} // namespace

void showLayout(cairo_t* cr, const DrawText& text, PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    cairo_save(cr);
    setColour(cr, text.colour);
    cairo_move_to(cr, text.frame.x - static_cast<double>(logical.x) / PANGO_SCALE,
                  text.frame.y - static_cast<double>(logical.y) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

void drawTextDirectly(cairo_t* cr, const DrawText& text, TextShaper& shaper, GlyphMasks* masks) {
    drawText(cr, text, shaper, masks);
}

namespace {

// A length in points along one axis, moved to the nearest edge between device pixels.
double snapped(double value, double scale, double offset) {
    return (std::round(value * scale + offset) - offset) / scale;
}

} // namespace

void snapToPixels(cairo_t* cr, ShapeFill& shape) {
    if (builtFromCorner(shape)) {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0) {
            shape.rect.x = snapped(shape.rect.x, m.xx, m.x0);
            shape.rect.y = snapped(shape.rect.y, m.yy, m.y0);
        }
        return;
    }
    const bool straightEdged = shape.kind != views::ShapeKind::circle;
    const bool hairlineOrStroke = shape.band || shape.kind == views::ShapeKind::rectangle;
    if (!straightEdged || !hairlineOrStroke) {
        return;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) {
        return; // rotated or mirrored: no pixel grid to snap to
    }
    const Rect& r = shape.rect;
    double x0 = snapped(r.x, m.xx, m.x0), x1 = snapped(r.maxX(), m.xx, m.x0);
    double y0 = snapped(r.y, m.yy, m.y0), y1 = snapped(r.maxY(), m.yy, m.y0);
    // Whatever is thinner than a pixel keeps one.
    if (r.width > 0 && x1 <= x0) {
        x1 = x0 + 1 / m.xx;
    }
    if (r.height > 0 && y1 <= y0) {
        y1 = y0 + 1 / m.yy;
    }
    shape.rect = {x0, y0, x1 - x0, y1 - y0};
    if (shape.band) {
        const double scale = std::min(m.xx, m.yy);
        shape.band = std::max(1.0, std::round(*shape.band * scale)) / scale;
    }
}

} // namespace detail

namespace {

platform::Result<void, std::string> surfaceStatus(cairo_surface_t* surface, std::string_view path) {
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        return platform::Err{"cannot write " + std::string(path) + ": " +
                             cairo_status_to_string(status)};
    }
    return {};
}

} // namespace

void addShapePath(cairo_t* cr, views::ShapeKind kind, Rect rect, double cornerRadius) {
    switch (kind) {
    case views::ShapeKind::rectangle:
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        return;
    case views::ShapeKind::circle: {
        const double radius = std::min(rect.width, rect.height) / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, rect.x + rect.width / 2, rect.y + rect.height / 2, radius, 0, 2 * M_PI);
        cairo_close_path(cr);
        return;
    }
    case views::ShapeKind::capsule: {
        const double radius = std::min(rect.width, rect.height) / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, rect.maxX() - radius, rect.y + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, rect.x + radius, rect.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, rect.x + radius, rect.y + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        return;
    }
    case views::ShapeKind::roundedRectangle:
        detail::addContinuousRoundedRect(cr, rect, cornerRadius);
        return;
    }
}

namespace {

void playDirectly(const PaintList& list, cairo_t* cr, TextShaper& shaper, GlyphMasks* masks) {
    detail::playCommands(
        list, cr, [&](const detail::ShapeFill& shape) { detail::fillDirectly(cr, shape); },
        [&](const DrawText& text) { detail::drawTextDirectly(cr, text, shaper, masks); });
}

// Whether nothing clips what is drawn on `cr`: its clip is the whole surface.
bool unclipped(cairo_t* cr) {
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    cairo_surface_t* target = cairo_get_target(cr);
    bool whole = false;
    if (clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1) {
        double x = clip->rectangles[0].x, y = clip->rectangles[0].y;
        double right = x + clip->rectangles[0].width, bottom = y + clip->rectangles[0].height;
        cairo_user_to_device(cr, &x, &y);
        cairo_user_to_device(cr, &right, &bottom);
        whole = x <= 0 && y <= 0 && right >= cairo_image_surface_get_width(target) &&
                bottom >= cairo_image_surface_get_height(target);
    }
    cairo_rectangle_list_destroy(clip);
    return whole;
}

} // namespace

// The plain path: every shape filled directly, the corners cut (on a bitmap) or clipped.
// rasterize() draws the same bytes faster (raster/raster_player.cpp).
void playPaintList(const PaintList& list, cairo_t* cr, TextShaper& shaper) {
    const Rect bounds{0, 0, list.size.width, list.size.height};
    if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) {
        // On a bitmap, cutting the corners afterwards is far cheaper than clipping every
        // command to a curved outline. Texts are drawn from the coverage of their glyphs on
        // their true positions (cairo_player_glyphs.h), made afresh for each picture.
        GlyphMasks masks;
        playDirectly(list, cr, shaper, drawsFromCoverage(cr) && unclipped(cr) ? &masks : nullptr);
        detail::cutCorners(cr, bounds, list.cornerRadius);
        return;
    }
    cairo_save(cr);
    addShapePath(cr, views::ShapeKind::roundedRectangle, bounds, list.cornerRadius);
    cairo_clip(cr);
    playDirectly(list, cr, shaper, nullptr);
    cairo_restore(cr);
}

platform::Result<void, std::string> writeSvg(const PaintList& list, std::string_view path,
                                             TextShaper& shaper) {
    // Written in memory first, so that only a whole picture replaces the file.
    std::string svg;
    SurfacePtr surface(cairo_svg_surface_create_for_stream(appendToString, &svg, list.size.width,
                                                           list.size.height));
    if (auto status = surfaceStatus(surface.get(), path); !status) {
        return status;
    }
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface.get());
    playPaintList(list, cr, shaper);
    cairo_destroy(cr);
    cairo_surface_finish(surface.get());
    TAVLIN_RETURN_IF_ERROR(surfaceStatus(surface.get(), path));
    return writePictureFile(path, svg);
}

} // namespace host
