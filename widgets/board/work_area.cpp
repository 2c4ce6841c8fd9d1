/*
 * Finds the widget's monitor through its native's surface, falls back to the display's first
 * monitor, and returns only the width and height of the area. Both ways of finding it end with one
 * owned reference, dropped once the area has been read.
 */
#include "widgets/board/work_area.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace board {

std::optional<host::Size> workAreaSize(GtkWidget* widget) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    GdkMonitor* monitor = nullptr;
    if (GtkNative* native = gtk_widget_get_native(widget)) {
        if (GdkSurface* surface = gtk_native_get_surface(native)) {
            monitor = gdk_display_get_monitor_at_surface(display, surface);
            if (monitor) {
                // The surface lookup lends its monitor while the list below hands over a
                // reference, so this one makes the single unref right for both.
                g_object_ref(monitor);
            }
        }
    }
    if (!monitor) {
        GListModel* monitors = gdk_display_get_monitors(display);
        if (g_list_model_get_n_items(monitors) == 0) {
            return std::nullopt;
        }
        monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0));
    }
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
#ifdef GDK_WINDOWING_X11
    // The X server's window manager says where its panels leave room; Wayland's compositor
    // keeps the window out of them itself.
    if (GDK_IS_X11_MONITOR(monitor)) {
        gdk_x11_monitor_get_workarea(monitor, &area);
    }
#endif
    g_object_unref(monitor);
    // An empty area counts as no answer, so callers never get a zero size.
    if (area.width <= 0 || area.height <= 0) {
        return std::nullopt;
    }
    return host::Size{double(area.width), double(area.height)};
}

} // namespace board
