#include "widgets/board/focus_ring.h"

#include "widgets/paint/paint_commands.h"

#include <algorithm>
#include <cmath>

namespace board {

namespace {

// How far outside a button's or link's frame the ring's middle runs.
constexpr double kOutset = 3;

void roundedRectangle(cairo_t* cr, const host::Rect& r, double radius) {
    radius = std::min({radius, r.width / 2, r.height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.x + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

} // namespace

host::Rgba focusRingColour(host::Appearance appearance) {
    // Adwaita's accent: #3584e4 on light, #78aeed on dark.
    if (appearance == host::Appearance::dark) {
        return {0x78 / 255.0, 0xae / 255.0, 0xed / 255.0, 1};
    }
    return {0x35 / 255.0, 0x84 / 255.0, 0xe4 / 255.0, 1};
}

void drawFocusRing(cairo_t* cr, const ReachableTarget& target, host::Size widget,
                   host::Appearance appearance) {
    const double half = kFocusRingWidth / 2;
    host::Rect ring;
    double radius = 0;
    if (!target.showsPressed) {
        // The widget itself: along its edge, inside.
        ring = {half, half, widget.width - kFocusRingWidth, widget.height - kFocusRingWidth};
        radius = host::kWidgetCornerRadius - half;
    } else {
        const host::Rect& f = target.frame;
        ring = {f.x - kOutset, f.y - kOutset, f.width + 2 * kOutset, f.height + 2 * kOutset};
        // Round targets (ticks, pills) get a round ring; wide rows a softly rounded one.
        radius = std::min(std::min(f.width, f.height) / 2 + kOutset, 10.0);
        // Kept whole inside the widget.
        const double left = std::max(ring.x, half), top = std::max(ring.y, half);
        const double right = std::min(ring.maxX(), widget.width - half);
        const double bottom = std::min(ring.maxY(), widget.height - half);
        ring = {left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0)};
    }
    const host::Rgba colour = focusRingColour(appearance);
    cairo_save(cr);
    roundedRectangle(cr, ring, radius);
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
    cairo_set_line_width(cr, kFocusRingWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace board
