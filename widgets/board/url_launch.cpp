/*
 * Checks that the text has a scheme, then hands it to GIO and turns a failure into a one-line
 * message.
 */
#include "widgets/board/url_launch.h"

#include <gdk/gdk.h>
#include <gio/gio.h>

namespace board {

platform::Result<void, std::string> launchURL(const std::string& url) {
    gchar* scheme = g_uri_parse_scheme(url.c_str());
    if (!scheme) {
        return platform::Err{"not a URL: " + url};
    }
    g_free(scheme);
    GdkDisplay* display = gdk_display_get_default();
    // Without a display the launch goes ahead with no context. A context obtained here is owned by
    // this function and released below.
    GdkAppLaunchContext* context = display ? gdk_display_get_app_launch_context(display) : nullptr;
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(
        url.c_str(), context ? G_APP_LAUNCH_CONTEXT(context) : nullptr, &error);
    if (context) {
        g_object_unref(context);
    }
    if (!launched) {
        std::string message = "cannot open " + url + ": " + error->message;
        g_error_free(error);
        return platform::Err{message};
    }
    return {};
}

} // namespace board
