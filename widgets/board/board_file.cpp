/*
 * Reads, checks and writes the person's board as a GLib key file. loadBoard takes the bytes from
 * readBoardFile, parses them and gives either the board or the default one with a state and a
 * one-line problem; it changes nothing on disk. The caller acts on that state: keepBrokenBoard
 * moves a broken file aside, and saveBoard writes a whole new file from the configuration it is
 * given.
 */
#include "widgets/board/board_file.h"

#include "platform/atomic_file.h"
#include "platform/file_error.h"
#include "platform/group_container.h"
#include "platform/path_text.h"
#include "platform/utf8.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace board {

namespace {

constexpr const char* kGroup = "Board";
constexpr const char* kWidgetsKey = "Widgets";
constexpr const char* kWindowGroup = "Window";
constexpr const char* kWidthKey = "Width";
constexpr const char* kHeightKey = "Height";
// Larger than any screen: a number beyond it is not a size the window had.
constexpr int kLargestSide = 100000;

// Drops the reference that g_key_file_new returned, so each early return in loadBoard frees the
// key file.
struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};

// GLib's messages quote the line they stumbled on, which may be the whole file.
std::string takeMessage(GError* error) {
    // Takes ownership of the error: the message is copied before the error is freed, and the
    // caller's pointer must not be used afterwards.
    std::string message = quotable(error ? error->message : "unknown error", 160);
    g_clear_error(&error);
    return message;
}

// A board file is a few lines; anything larger is not one.
constexpr off_t kLargestBoardFile = 1 << 20;

const char* notAFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "is a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket";
    }
    return "is not a regular file";
}

// The text is empty of value whenever opening failed, not just for a missing file. Once the file
// is open it holds a string even if a problem is set, and that string may be blank or cut short,
// so readers must check the problem too.
struct FileText {
    std::optional<std::string> text; // none: missing
    BoardFileState state = BoardFileState::good;
    std::optional<std::string> problem;
};

// The file's bytes; opening never waits for a writer (a FIFO) or a device.
FileText readBoardFile(const std::string& path) {
    // O_NOCTTY keeps a terminal at this path from becoming the process's controlling terminal.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            return {std::nullopt, BoardFileState::missing, std::nullopt};
        }
        return {std::nullopt, BoardFileState::leftAlone,
                path + ": cannot be opened: " + platform::describe({errno})};
    }
    struct stat info {};
    std::string text;
    std::optional<std::string> problem;
    BoardFileState state = BoardFileState::good;
    // The type is asked of the open descriptor, not the path, so the answer is about the very file
    // that would be read.
    if (fstat(fd, &info) != 0) {
        state = BoardFileState::leftAlone;
        problem = path + ": " + platform::describe({errno});
    } else if (!S_ISREG(info.st_mode)) {
        state = BoardFileState::leftAlone;
        problem = path + ": " + notAFile(info.st_mode) + ", not a board file";
    } else if (info.st_size > kLargestBoardFile) {
        state = BoardFileState::broken;
        problem = path + ": is larger than 1 MiB, not a board file";
    } else {
        char buffer[8192];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            // A signal arriving before any data is not a failure; the read is tried again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                state = BoardFileState::leftAlone;
                problem = path + ": cannot be read: " + platform::describe({errno});
                break;
            }
            if (got == 0) {
                break;
            }
            text.append(buffer, std::size_t(got));
            // The file can grow after fstat, so the limit is checked again on what was really
            // read. Exactly 1048576 bytes still pass; one more makes the file broken.
            if (text.size() > std::size_t(kLargestBoardFile)) {
                state = BoardFileState::broken;
                problem = path + ": is larger than 1 MiB, not a board file";
                break;
            }
        }
    }
    close(fd);
    return {std::move(text), state, std::move(problem)};
}

std::optional<int> side(GKeyFile* file, const char* key) {
    GError* error = nullptr;
    const gint value = g_key_file_get_integer(file, kWindowGroup, key, &error);
    if (error) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // Accepts 1 to 100000. Zero, negative and larger numbers are treated like an absent key.
    if (value <= 0 || value > kLargestSide) {
        return std::nullopt;
    }
    return value;
}

// Both sides or nothing: Width=780 with Height=0 gives no size at all, rather than half of one.
std::optional<WindowSize> windowSize(GKeyFile* file) {
    const std::optional<int> width = side(file, kWidthKey);
    const std::optional<int> height = side(file, kHeightKey);
    if (!width || !height) {
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

} // namespace

BoardConfig defaultBoard() {
    return {{{"app.tavlin.todos", WidgetFamily::systemMedium}}};
}

std::optional<PlacedWidget> parsePlacedWidget(std::string_view text) {
    // Splitting at the last colon lets a kind contain colons itself: "a:b:small" gives the kind
    // "a:b". With the colon in front, as in ":small", there is no kind and the text is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const std::optional<WidgetFamily> family = familyFromName(text.substr(colon + 1));
    if (!family) {
        return std::nullopt;
    }
    return PlacedWidget{std::string(text.substr(0, colon)), *family};
}

std::string placedWidgetText(const PlacedWidget& widget) {
    return widget.kind + ":" + std::string(familyName(widget.family));
}

std::string boardFilePath() {
    return std::string(g_get_user_config_dir()) + "/tavlin/widget-board.ini";
}

std::string quotable(std::string_view text, std::size_t limit) {
    // Only a slice is decoded, so a huge text costs little. The 8 spare bytes keep a character cut
    // at the slice's end out of the result: the loop stops at most 3 bytes past the limit, before
    // it gets there.
    const std::string decoded = platform::decodedUtf8(text.substr(0, limit + 8));
    std::string out;
    std::size_t at = 0;
    while (at < decoded.size() && out.size() < limit) {
        // Decoded text is well formed, so the length is at least 1 and the loop moves on.
        // Characters are copied whole: with 59 bytes out and a limit of 60, a three-byte character
        // still goes in, making 62.
        const std::size_t length = platform::wellFormedUtf8Length(decoded, at);
        const unsigned char c = static_cast<unsigned char>(decoded[at]);
        if (length == 1 && (c < 0x20 || c == 0x7f)) {
            out += '?';
        } else {
            out.append(decoded, at, length);
        }
        at += length;
    }
    // The first test sees decoded text left over; the second sees bytes beyond the slice that were
    // never decoded.
    if (at < decoded.size() || text.size() > limit + 8) {
        out += "…";
    }
    return out;
}

LoadedBoard loadBoard(const std::string& path) {
    FileText read = readBoardFile(path);
    // Both tests are needed, because a file that opened but failed later has text as well as a
    // problem. The state is passed on unchanged, so missing, broken and leftAlone stay distinct
    // for the caller.
    if (!read.text || read.problem) {
        return {defaultBoard(), std::nullopt, read.state, std::move(read.problem)};
    }
    auto broken = [&](std::string problem) {
        return LoadedBoard{defaultBoard(), std::nullopt, BoardFileState::broken,
                           std::move(problem)};
    };
    std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_data(file.get(), read.text->data(), read.text->size(),
                                   G_KEY_FILE_NONE, &error)) {
        return broken(path + ": " + takeMessage(error));
    }
    gsize count = 0;
    gchar** items = g_key_file_get_string_list(file.get(), kGroup, kWidgetsKey, &count, &error);
    // A file that parses but lacks the [Board] group or its Widgets key ends here as broken. A
    // list with a count of 0 does not: it gives an empty board that is good.
    if (!items) {
        return broken(path + ": " + takeMessage(error));
    }
    BoardConfig config;
    std::optional<std::string> problem;
    // Stops at the first entry that does not parse. One bad entry rejects the whole list, so a
    // board is never loaded with some of its widgets silently dropped.
    for (gsize i = 0; i < count && !problem; ++i) {
        if (std::optional<PlacedWidget> widget = parsePlacedWidget(items[i])) {
            config.widgets.push_back(std::move(*widget));
        } else {
            problem = path + ": \"" + quotable(items[i]) + "\" is not KIND:small|medium|large";
        }
    }
    g_strfreev(items);
    if (problem) {
        return broken(std::move(*problem));
    }
    // An unusable window size does not make the file broken; the widgets are kept and the size is
    // left out.
    return {std::move(config), windowSize(file.get()), BoardFileState::good, std::nullopt};
}

std::string brokenBoardPath(const std::string& path) {
    return path + ".broken";
}

platform::Result<void, std::string> keepBrokenBoard(const std::string& path) {
    const std::string kept = brokenBoardPath(path);
    // On success nothing is left at the old path, so the next load finds it missing and gives the
    // default board without a problem.
    if (std::rename(path.c_str(), kept.c_str()) != 0) {
        return platform::Err{path + ": cannot be kept as " + kept + ": " +
                             platform::describe({errno})};
    }
    return {};
}

std::string boardFileText(const BoardConfig& config, std::optional<WindowSize> window) {
    std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
    std::vector<std::string> texts;
    for (const PlacedWidget& widget : config.widgets) {
        texts.push_back(placedWidgetText(widget));
    }
    // The pointers are taken only once the texts are complete: adding another string could move
    // the earlier ones and leave these dangling.
    std::vector<const gchar*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(text.c_str());
    }
    g_key_file_set_string_list(file.get(), kGroup, kWidgetsKey, pointers.data(), pointers.size());
    // Without a size no [Window] group is written. As the file is replaced whole, saving that way
    // drops a size stored before.
    if (window) {
        g_key_file_set_integer(file.get(), kWindowGroup, kWidthKey, window->width);
        g_key_file_set_integer(file.get(), kWindowGroup, kHeightKey, window->height);
    }
    gsize length = 0;
    gchar* data = g_key_file_to_data(file.get(), &length, nullptr);
    // GLib allocated the data, so it is copied into a string and then released with g_free.
    std::string text(data, length);
    g_free(data);
    return text;
}

// Nothing is carried over from the old file, and what stands at the path is not examined here, so
// a caller that was told leftAlone has to hold back from saving.
platform::Result<void, std::string> saveBoard(const std::string& path, const BoardConfig& config,
                                              std::optional<WindowSize> window) {
    if (auto made = platform::makeDirectories(platform::deletingLastComponent(path)); !made) {
        return platform::Err{path +
                             ": cannot make its folder: " + platform::describe(made.error())};
    }
    if (auto written = platform::replaceFileAtomically(path, boardFileText(config, window));
        !written) {
        return platform::Err{path + ": " + platform::describe(written.error())};
    }
    return {};
}

} // namespace board
