#pragma once

#include "platform/file_error.h"
#include "platform/result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The whole contents of the file at `path`, or why it cannot be opened or read (missing, no
// access, a folder: EISDIR). With `spareCapacity`, the string has at least that many bytes of
// room after the contents (for a reader that looks ahead past the end).
[[nodiscard]] Result<std::string, FileError> readFile(std::string_view path,
                                                      std::size_t spareCapacity = 0);

// The same for a file that must be a plain file: opened once, without following a symbolic
// link in its place (ELOOP) and without waiting on a pipe or a device, and read only when
// what was opened is a regular file (a folder is EISDIR, anything else EINVAL). What is read
// is what was checked: nothing can be swapped in between.
[[nodiscard]] Result<std::string, FileError> readRegularFile(std::string_view path,
                                                             std::size_t spareCapacity = 0);

} // namespace platform
