#pragma once

// Test helpers for the session-bus broadcast: run one test again inside a private bus made by
// dbus-run-session, and listen for a signal on that bus.

#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dbus_test {

inline constexpr const char* kMarker = "TAVLIN_TEST_PRIVATE_BUS";

// True inside the re-run under dbus-run-session.
inline bool onPrivateBus() {
    return std::getenv(kMarker) != nullptr;
}

// dbus-run-session's path from $PATH, or empty when it is not installed.
inline std::string findDbusRunSession() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        std::string candidate = dirs.substr(start, end - start) + "/dbus-run-session";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs this test binary again, only `testName` ("Suite.Test"), under dbus-run-session with the
// marker set, stdin from /dev/null. The child's exit status, or nothing when it could not run.
inline std::optional<int> rerunOnPrivateBus(const std::string& runner,
                                            const std::string& testName) {
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return std::nullopt;
    }
    self[n] = '\0';
    std::string filter = "--gtest_filter=" + testName;
    pid_t pid = ::fork();
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) {
            ::dup2(null, 0);
        }
        ::setenv(kMarker, "1", 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        const char* argv[] = {runner.c_str(), "--", self, filter.c_str(), nullptr};
        ::execv(runner.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Received {
    int count = 0;
    bool withoutArguments = true;
};

// Listens on the session bus for `member` of `interface` from `path`, runs `action`, and
// waits up to `wait` for the signal. How often it arrived, and whether always without
// arguments.
inline Received listenWhile(const char* path, const char* interface, const char* member,
                            const std::function<void()>& action,
                            std::chrono::milliseconds wait = std::chrono::seconds{5}) {
    Received received;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        action();
        return {0, false};
    }
    auto onSignal = [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, gpointer data) {
        auto* r = static_cast<Received*>(data);
        ++r->count;
        if (parameters != nullptr && g_variant_n_children(parameters) != 0) {
            r->withoutArguments = false;
        }
    };
    guint id =
        g_dbus_connection_signal_subscribe(bus, nullptr, interface, member, path, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, onSignal, &received, nullptr);
    // A round trip to the bus, so the match rule is in place before the signal is sent.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
        nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply != nullptr) {
        g_variant_unref(reply);
    }
    action();
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (received.count > 0) {
            // A short grace period shows a second, unwanted copy.
            deadline = std::min(deadline,
                                std::chrono::steady_clock::now() + std::chrono::milliseconds{200});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
    g_dbus_connection_signal_unsubscribe(bus, id);
    g_object_unref(bus);
    return received;
}

} // namespace dbus_test
