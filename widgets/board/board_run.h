#pragma once

#include "platform/result.h"
#include "widgets/board/board_file.h"
#include "widgets/board/timeline_source.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// `board`: the live widget board window.
namespace board {

struct BoardOptions {
    // From --widget KIND:FAMILY, in order; empty: the person's board file.
    std::vector<PlacedWidget> widgets;
    // The host's own resolved path, written into the autostart entry.
    std::string hostPath;
};

// --widget KIND:FAMILY (repeatable); anything else is a usage failure of one line.
[[nodiscard]] platform::Result<BoardOptions, std::string>
parseBoardArguments(std::span<const std::string> args);

// Nothing when every widget asked for is one the extension offers, in a family it offers;
// else one line naming the first that is not, and what is on offer.
std::optional<std::string> unofferedWidget(std::span<const PlacedWidget> asked,
                                           std::span<const WidgetKindInfo> offered);

// Why no window could be opened, naming the displays GTK tried: `variable` reads the
// environment (WAYLAND_DISPLAY, DISPLAY, GDK_BACKEND).
std::string noDisplayMessage(const std::function<const char*(const char*)>& variable);

// Opens the window and runs until it is closed. Only a window that cannot be opened at all
// (no display) ends it with a failure, one line: bad data never does.
[[nodiscard]] platform::Result<void, std::string> runBoard(const BoardOptions& options,
                                                           TimelineSource& source);

} // namespace board
