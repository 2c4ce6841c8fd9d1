#pragma once

#include "platform/file_error.h"
#include "platform/result.h"

#include <string>
#include <string_view>

namespace platform {

// The whole contents of the file at `path`, or why it cannot be opened or read (missing, no
// access, a folder: EISDIR).
[[nodiscard]] Result<std::string, FileError> readFile(std::string_view path);

} // namespace platform
