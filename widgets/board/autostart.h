#pragma once

#include "platform/result.h"

#include <string>
#include <string_view>
#include <variant>

// Starting the board when the person logs in: a desktop entry in their autostart folder,
// $XDG_CONFIG_HOME/autostart/app.tavlin.WidgetBoard.desktop (default ~/.config/autostart),
// whose Exec is the host's own resolved path followed by "board".
namespace board {

std::string autostartFilePath();
bool autostartEnabled();

// The entry's text, with `hostPath` quoted as the desktop entry format wants it.
std::string autostartEntryText(std::string_view hostPath);

// On: writes the entry atomically (the folder made when needed). Off: removes it; an entry
// that is already gone is fine.
[[nodiscard]] platform::Result<void, std::string> setAutostart(bool on, std::string_view hostPath);

} // namespace board
