#include "platform/notification.h"

#include <gio/gio.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// One connection to the session bus, made at the first broadcast and kept for the process's
// life like the platform's notify centre. It is made again when the bus address changes or the
// bus closed it, and never used across a fork (its worker thread stays in the parent).
class SessionBus {
public:
    // Sends the signal and flushes it; false when no bus is reachable or sending failed.
    bool emit(const std::string& path, const std::string& interface, const std::string& member) {
        std::lock_guard lock(mutex_);
        std::string address = sessionBusAddress();
        if (address.empty()) {
            drop();
            return false;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (bus_ != nullptr && (address != address_ || owner_ != ::getpid() ||
                                    g_dbus_connection_is_closed(bus_))) {
                drop();
            }
            if (bus_ == nullptr && !connect(address)) {
                return false;
            }
            GError* error = nullptr;
            bool sent =
                g_dbus_connection_emit_signal(bus_, nullptr, path.c_str(), interface.c_str(),
                                              member.c_str(), nullptr, &error) != FALSE &&
                g_dbus_connection_flush_sync(bus_, nullptr, &error) != FALSE;
            g_clear_error(&error);
            if (sent) {
                return true;
            }
            drop(); // a connection the bus closed under us: try once with a fresh one
        }
        return false;
    }

private:
    bool connect(const std::string& address) {
        GError* error = nullptr;
        bus_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_clear_error(&error);
        if (bus_ == nullptr) {
            return false;
        }
        g_dbus_connection_set_exit_on_close(bus_, FALSE);
        address_ = address;
        owner_ = ::getpid();
        return true;
    }

    void drop() {
        if (bus_ != nullptr && owner_ == ::getpid()) {
            g_dbus_connection_close_sync(bus_, nullptr, nullptr);
            g_object_unref(bus_);
        }
        // A connection inherited through fork is left alone: its worker lives in the parent.
        bus_ = nullptr;
        address_.clear();
    }

    std::mutex mutex_;
    GDBusConnection* bus_ = nullptr;
    std::string address_;
    pid_t owner_ = 0;
};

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
    static SessionBus* bus = new SessionBus; // lives as long as the process, never destroyed
    return bus->emit(path, interface, member);
}

} // namespace platform
