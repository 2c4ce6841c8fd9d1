/*
 * Checks broadcasting with a session bus and without one. The first test needs a bus of its own,
 * so it runs itself again under dbus-run-session when it is not on one yet, and counts the signals
 * a listener receives. The second changes the process's environment so that no bus can be reached,
 * and puts the old settings back at the end.
 */
#include "platform/notification.h"

#include "platform/dbus_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(Notification, ReachesASubscriberOnTheSessionBus) {
    if (!dbus_test::onPrivateBus()) {
        std::string runner = dbus_test::findDbusRunSession();
        if (runner.empty()) {
            GTEST_SKIP() << "dbus-run-session is not installed";
        }
        // The rerun takes the branch below and does the real checks; here only its exit status
        // counts.
        EXPECT_EQ(
            dbus_test::rerunOnPrivateBus(runner, "Notification.ReachesASubscriberOnTheSessionBus"),
            0);
        return;
    }
    // Two broadcasts: the second goes over the connection the first one made.
    bool sent = false;
    auto got = dbus_test::listenWhile("/app/tavlin/widgets", "app.tavlin.widgets", "tapped", [&] {
        // The second broadcast is sent only if the first succeeded, so `sent` covers both.
        sent = platform::postNotification("app.tavlin.widgets.tapped") &&
               platform::postNotification("app.tavlin.widgets.tapped");
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(got.count, 2);
    EXPECT_TRUE(got.withoutArguments);
}

TEST(Notification, WithoutASessionBusSendsNothing) {
    // Save and clear the bus settings; the runtime folder points at an empty folder.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        // Copied into a string, since the pointer from getenv may not outlive the changes made
        // below.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto address = saved("DBUS_SESSION_BUS_ADDRESS");
    auto runtime = saved("XDG_RUNTIME_DIR");
    auto empty =
        std::filesystem::temp_directory_path() / ("tavlin-nobus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", empty.c_str(), 1);
    // With no address set, the runtime folder is tried, and it holds no socket named bus.
    EXPECT_FALSE(platform::postNotification("app.tavlin.widgets.tapped"));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "autolaunch:", 1);
    // An autolaunch address is refused before any connection is tried.
    EXPECT_FALSE(platform::postNotification("app.tavlin.widgets.tapped"));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (empty / "none").string()).c_str(), 1);
    // This address is accepted, but nothing listens there, so connecting fails.
    EXPECT_FALSE(platform::postNotification("app.tavlin.widgets.tapped"));

    // A variable that was unset before is unset again rather than left empty, so later tests in
    // this process find what they expect.
    if (address) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (runtime) {
        ::setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(empty);
}
