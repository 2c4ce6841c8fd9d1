#pragma once

#include "platform/result.h"

#include <string>
#include <string_view>
#include <variant>

// Hands a URL to the desktop's opener (xdg-open on Linux). The URL is passed as one argument
// to the program, never through a shell.
namespace host {

[[nodiscard]] platform::Result<void, std::string> openURL(std::string_view url);

} // namespace host
