#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole contents of the file at `path`, or nothing when it cannot be opened or read
// (missing, no access, a folder).
std::optional<std::string> readFile(std::string_view path);

} // namespace platform
