#pragma once

#include "widgets/board/widget_reading.h"
#include "widgets/paint/colours.h"

#include <cairo.h>

// The ring the board draws around the target that has the keyboard focus: the desktop's
// accent blue, two points wide, a little outside a button or link and just inside the
// widget's rounded edge for the widget itself, never cut off by the widget's bounds.
namespace board {

inline constexpr double kFocusRingWidth = 2;

host::Rgba focusRingColour(host::Appearance appearance);

// `cr` draws in widget points, (0, 0) the widget's top-left corner.
void drawFocusRing(cairo_t* cr, const ReachableTarget& target, host::Size widget,
                   host::Appearance appearance);

} // namespace board
