#include "platform/notification.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace platform {

namespace {

// The session bus's address from the environment alone: $DBUS_SESSION_BUS_ADDRESS, else the
// standard socket $XDG_RUNTIME_DIR/bus when it is there. Never an "autolaunch:" address, so no
// bus is started just to carry a notification.
std::string sessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        std::string text(address);
        return text.find("autolaunch:") == std::string::npos ? text : std::string();
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            gchar* escaped = g_dbus_address_escape_value(socket.c_str());
            std::string result = std::string("unix:path=") + escaped;
            g_free(escaped);
            return result;
        }
    }
    return {};
}

} // namespace

bool postNotification(std::string_view name) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        return false;
    }
    std::string interface(name.substr(0, dot));
    std::string member(name.substr(dot + 1));
    std::string path = "/" + interface;
    for (char& c : path) {
        if (c == '.') {
            c = '/';
        }
    }
    if (!g_dbus_is_interface_name(interface.c_str()) || !g_dbus_is_member_name(member.c_str()) ||
        !g_variant_is_object_path(path.c_str())) {
        return false;
    }
    std::string address = sessionBusAddress();
    if (address.empty()) {
        return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return false;
    }
    bool sent = g_dbus_connection_emit_signal(bus, nullptr, path.c_str(), interface.c_str(),
                                              member.c_str(), nullptr, &error) != FALSE;
    g_clear_error(&error);
    if (sent) {
        sent = g_dbus_connection_flush_sync(bus, nullptr, &error) != FALSE;
        g_clear_error(&error);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return sent;
}

} // namespace platform
