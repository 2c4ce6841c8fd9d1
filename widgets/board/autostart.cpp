#include "widgets/board/autostart.h"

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
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    std::string escaped;
    for (char c : quoted) {
        if (c == '%')
            escaped += "%%";
        else if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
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
           "Terminal=false\n"
           "Categories=Office;ProjectManagement;\n"
           "X-GNOME-Autostart-enabled=true\n";
}

platform::Result<std::monostate, std::string> setAutostart(bool on, std::string_view hostPath) {
    const std::string path = autostartFilePath();
    if (!on) {
        if (g_unlink(path.c_str()) != 0 && errno != ENOENT)
            return platform::Err{path + ": " + std::strerror(errno)};
        return std::monostate{};
    }
    gchar* folder = g_path_get_dirname(path.c_str());
    const int made = g_mkdir_with_parents(folder, 0700);
    g_free(folder);
    if (made != 0)
        return platform::Err{path + ": could not make its folder"};
    const std::string text = autostartEntryText(hostPath);
    GError* error = nullptr;
    if (!g_file_set_contents_full(path.c_str(), text.data(), static_cast<gssize>(text.size()),
                                  static_cast<GFileSetContentsFlags>(
                                      G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE),
                                  0644, &error)) {
        std::string message = path + ": " + error->message;
        g_error_free(error);
        return platform::Err{message};
    }
    return std::monostate{};
}

} // namespace board
