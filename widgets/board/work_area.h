#pragma once

#include "widgets/layout/geometry.h"

#include <gtk/gtk.h>

#include <optional>

// The size of the work area (the monitor less the desktop's panels, where the display says
// so; the whole monitor elsewhere) of the monitor a widget is on, or of the display's first
// monitor before it is shown; in points. Nothing without a monitor.
namespace board {

std::optional<host::Size> workAreaSize(GtkWidget* widget);

} // namespace board
