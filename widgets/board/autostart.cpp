/*
 * Turns starting at login on and off by writing or deleting one desktop entry file, whose presence
 * is the only state kept. Switching and asking both take the location from autostartFilePath, so
 * they agree on one file. The entry is built from the host's path, which is escaped one way for
 * Exec and another for TryExec, because the two keys are parsed by different rules.
 */
#include "widgets/board/autostart.h"

#include "platform/atomic_file.h"
#include "platform/group_container.h"
#include "platform/path_text.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

namespace board {

namespace {

// One argument of an Exec line: quoted when it holds a reserved character, with the
// quoting's own escapes; then the escapes every desktop entry string gets.
std::string execArgument(std::string_view argument) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    if (argument.find_first_of(reserved) == std::string_view::npos) {
        quoted = argument;
    } else {
        quoted = "\"";
        for (char c : argument) {
            // These four stay special even between double quotes, so each needs its own backslash.
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        quoted += '"';
    }
    // This pass has to come after the quoting, because it must also double the backslashes the
    // quoting added. A $ in the path becomes \$ above and \\$ here; a single backslash becomes
    // two, then four.
    std::string escaped;
    for (char c : quoted) {
        // In Exec a single percent sign starts a field code such as %f, so a literal one is
        // doubled.
        if (c == '%') {
            escaped += "%%";
        } else if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// A value of the string type: backslashes and line breaks escaped.
std::string stringValue(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        // A percent sign stays single here, since field codes belong to Exec alone.
        escaped += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    }
    return escaped;
}

} // namespace

std::string autostartFilePath() {
    return std::string(g_get_user_config_dir()) + "/autostart/app.tavlin.WidgetBoard.desktop";
}

bool autostartEnabled() {
    return g_file_test(autostartFilePath().c_str(), G_FILE_TEST_IS_REGULAR);
}

std::string autostartEntryText(std::string_view hostPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=Tavlin Widgets\n"
           "GenericName=Widget Board\n"
           "Comment=Open to-dos, today's meetings and chats waiting for a project\n"
           "Exec=" +
           execArgument(hostPath) +
           " board\n"
           "TryExec=" +
           stringValue(hostPath) +
           "\n"
           "Icon=app.tavlin.WidgetBoard\n"
           "Terminal=false\n"
           "Categories=Office;ProjectManagement;\n"
           "X-GNOME-Autostart-enabled=true\n";
}

platform::Result<void, std::string> setAutostart(bool on, std::string_view hostPath) {
    const std::string path = autostartFilePath();
    if (!on) {
        // An entry that was never there counts as success, so switching off can be repeated.
        // hostPath plays no part in this branch.
        if (g_unlink(path.c_str()) != 0 && errno != ENOENT) {
            return platform::Err{path + ": " + std::strerror(errno)};
        }
        return {};
    }
    // The autostart folder may not exist yet, so it is made before the entry is written into it.
    if (auto made = platform::makeDirectories(platform::deletingLastComponent(path)); !made) {
        return platform::Err{path +
                             ": cannot make its folder: " + platform::describe(made.error())};
    }
    if (auto written = platform::replaceFileAtomically(path, autostartEntryText(hostPath), 0644);
        !written) {
        return platform::Err{path + ": " + platform::describe(written.error())};
    }
    return {};
}

} // namespace board
