#pragma once

#include "platform/result.h"

#include <string>
#include <variant>

// Opens a URL with the desktop's default handler for its scheme, through GIO: the handler
// is started with the URL as one argument, never through a shell.
namespace board {

[[nodiscard]] platform::Result<void, std::string> launchURL(const std::string& url);

} // namespace board
