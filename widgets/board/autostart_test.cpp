/*
 * Checks the autostart entry both as text and with the desktop-file-validate tool, on real files
 * in a scratch configuration folder. Both tests share that folder, so each first brings it to the
 * state it needs and neither depends on the other having run.
 */
#include "widgets/board/autostart.h"

#include "widgets/board/board_test_support.h"

#include <glib.h>

#include <cstdlib>

namespace {

using namespace board;
using namespace board_test;

// GLib reads XDG_CONFIG_HOME once per process: every test of this binary shares one scratch
// configuration folder, set before anything asks.
const std::filesystem::path configHome = [] {
    // The process id keeps test processes running at the same time apart. The initializer runs
    // before main starts the tests, so the variable is set in time.
    auto path = std::filesystem::temp_directory_path() /
                ("tavlin-board-config-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left files here.
    std::filesystem::remove_all(path);
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    scratchFolders().push_back(path);
    return path;
}();

// True only when the tool exits with 0, so a machine without desktop-file-validate fails these
// tests too.
bool validates(const std::filesystem::path& file) {
    const std::string command = "desktop-file-validate '" + file.string() + "' >&2";
    return std::system(command.c_str()) == 0;
}

TEST(Autostart, TheToggleWritesAndRemovesTheEntry) {
    const auto entry = configHome / "autostart/app.tavlin.WidgetBoard.desktop";
    EXPECT_EQ(autostartFilePath(), entry.string());
    // Removing the whole folder, not just the entry, makes the later switch to on create it again.
    std::filesystem::remove_all(configHome / "autostart");
    EXPECT_FALSE(autostartEnabled());
    EXPECT_TRUE(setAutostart(false, "/opt/x")); // already off

    ASSERT_TRUE(setAutostart(true, "/opt/Tavlin.app/Contents/MacOS/tavlin-widget-host"));
    EXPECT_TRUE(autostartEnabled());
    const std::string text = readText(entry);
    EXPECT_NE(text.find("\nExec=/opt/Tavlin.app/Contents/MacOS/tavlin-widget-host board\n"),
              std::string::npos)
        << text;
    // A session skips the entry once the host is gone.
    EXPECT_NE(text.find("\nIcon=app.tavlin.WidgetBoard\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTryExec=/opt/Tavlin.app/Contents/MacOS/tavlin-widget-host\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(validates(entry));

    ASSERT_TRUE(setAutostart(false, "/opt/x"));
    EXPECT_FALSE(autostartEnabled());
    EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST(Autostart, AwkwardPathsAreQuotedAsTheFormatWants) {
    std::filesystem::create_directories(configHome);
    struct Case {
        std::string_view path;
        std::string_view exec;
    };
    // Each expected string runs through " board" to the line's end, which keeps it from matching
    // inside the TryExec line. In the last case one backslash in the path comes out as four.
    const Case cases[] = {
        {"/home/a b/host", "Exec=\"/home/a b/host\" board\n"},
        {"/x/100%/host", "Exec=/x/100%%/host board\n"},
        {"/x/$HOME\"`/host", "Exec=\"/x/\\\\$HOME\\\\\"\\\\`/host\" board\n"},
        {"/x/back\\slash", "Exec=\"/x/back\\\\\\\\slash\" board\n"},
    };
    for (const Case& c : cases) {
        const std::string text = autostartEntryText(c.path);
        EXPECT_NE(text.find(c.exec), std::string::npos) << c.path << "\n" << text;
        const auto file = configHome / "check.desktop";
        writeText(file, text);
        EXPECT_TRUE(validates(file)) << c.path;
    }
}

} // namespace
