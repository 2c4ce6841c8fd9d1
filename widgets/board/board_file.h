#pragma once

#include "platform/result.h"
#include "widgets/elements/widget_family.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The person's board: which widgets, in which families, in order. Kept as a GLib key file,
//
//   [Board]
//   Widgets=app.tavlin.todos:medium;app.tavlin.sort:small;
//
//   [Window]
//   Width=780
//   Height=420
//
// at $XDG_CONFIG_HOME/tavlin/widget-board.ini, replaced whole and atomically. The window's
// size (in points) is the one it had when last resized; without it, the board picks one.
namespace board {

struct PlacedWidget {
    std::string kind;
    WidgetFamily family = WidgetFamily::systemMedium;
    bool operator==(const PlacedWidget&) const = default;
};

struct BoardConfig {
    std::vector<PlacedWidget> widgets;
    bool operator==(const BoardConfig&) const = default;
};

// The window's size in points, as the person left it.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// One to-dos widget in the medium family.
BoardConfig defaultBoard();

// "KIND:FAMILY" as --widget and the file write it; nothing when either half is missing or
// the family is not small, medium or large.
std::optional<PlacedWidget> parsePlacedWidget(std::string_view text);
std::string placedWidgetText(const PlacedWidget& widget);

// $XDG_CONFIG_HOME/tavlin/widget-board.ini (default ~/.config/...).
std::string boardFilePath();

// What became of the file when it was read.
enum class BoardFileState {
    missing, // none yet: the default board, nothing to say
    good,    // read
    broken,  // a file that is not a board (or not one the board can use): to be kept aside
    // Not a file (a FIFO, a device, a folder) or not readable: reported, never read, replaced
    // or moved.
    leftAlone,
};

struct LoadedBoard {
    BoardConfig config;
    // Nothing when the file has none (or one that is not two positive whole numbers, which is
    // left unsaid: the board picks a size then).
    std::optional<WindowSize> window;
    BoardFileState state = BoardFileState::missing;
    // Set when the file was there but could not be used: one short line saying why, quoting
    // at most the start of what was wrong. The config is then the default.
    std::optional<std::string> problem;
};

// A missing file gives the default board and no problem. The file is opened without
// blocking and read only when it is a regular file (of at most 1 MiB).
LoadedBoard loadBoard(const std::string& path);
// Where a broken board file is kept: beside it, with ".broken" added.
std::string brokenBoardPath(const std::string& path);
// Moves a broken board file aside to brokenBoardPath (replacing one kept before); the
// failure is one line.
[[nodiscard]] platform::Result<void, std::string> keepBrokenBoard(const std::string& path);
// `text` made fit to quote in one line: ill-formed UTF-8 replaced, control characters shown
// as '?', and cut after about `limit` bytes with an ellipsis.
std::string quotable(std::string_view text, std::size_t limit = 60);
std::string boardFileText(const BoardConfig& config, std::optional<WindowSize> window = {});
// Writes the file atomically, making its folder (0700) when needed.
[[nodiscard]] platform::Result<void, std::string> saveBoard(const std::string& path,
                                                            const BoardConfig& config,
                                                            std::optional<WindowSize> window = {});

} // namespace board
