#include "platform/notification.h"

#include <dbus/dbus.h>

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
            char* escaped = dbus_address_escape_value(socket.c_str());
            if (escaped == nullptr) {
                return {};
            }
            std::string result = std::string("unix:path=") + escaped;
            dbus_free(escaped);
            return result;
        }
    }
    return {};
}

// One private connection to the session bus, made at the first broadcast and kept for the
// process's life like the platform's notify centre. The signal is written on the caller's
// thread, with no worker thread to hand it to. The connection is made again when the bus
// address changes or the bus closed it, and never used across a fork (the parent still writes
// on the same socket).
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
        DBusMessage* message =
            dbus_message_new_signal(path.c_str(), interface.c_str(), member.c_str());
        if (message == nullptr) {
            return false;
        }
        bool sent = false;
        for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
            if (bus_ != nullptr && (address != address_ || owner_ != ::getpid() ||
                                    !dbus_connection_get_is_connected(bus_))) {
                drop();
            }
            if (bus_ == nullptr && !connect(address)) {
                break;
            }
            sent = send(message);
            if (!sent) {
                drop(); // a connection the bus closed under us: try once with a fresh one
            }
        }
        dbus_message_unref(message);
        return sent;
    }

private:
    bool connect(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
        if (bus == nullptr) {
            dbus_error_free(&error);
            return false;
        }
        dbus_connection_set_exit_on_disconnect(bus, FALSE);
        if (!dbus_bus_register(bus, &error)) {
            dbus_error_free(&error);
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
            return false;
        }
        bus_ = bus;
        address_ = address;
        owner_ = ::getpid();
        return true;
    }

    // Queues the message, writes it out and throws away what the bus sent us meanwhile (its
    // greeting); nothing here listens. False when the connection is gone afterwards.
    bool send(DBusMessage* message) {
        if (!dbus_connection_send(bus_, message, nullptr)) {
            return false;
        }
        dbus_connection_flush(bus_);
        while (DBusMessage* incoming = dbus_connection_pop_message(bus_)) {
            dbus_message_unref(incoming);
        }
        return dbus_connection_get_is_connected(bus_) != FALSE;
    }

    void drop() {
        if (bus_ != nullptr && owner_ == ::getpid()) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
        }
        // A connection inherited through fork is left alone: its socket is the parent's too.
        bus_ = nullptr;
        address_.clear();
    }

    std::mutex mutex_;
    DBusConnection* bus_ = nullptr;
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
    if (!dbus_validate_interface(interface.c_str(), nullptr) ||
        !dbus_validate_member(member.c_str(), nullptr) ||
        !dbus_validate_path(path.c_str(), nullptr)) {
        return false;
    }
    static SessionBus* bus = new SessionBus; // lives as long as the process, never destroyed
    return bus->emit(path, interface, member);
}

} // namespace platform
