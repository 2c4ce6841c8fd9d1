#pragma once

#include "platform/file_error.h"
#include "platform/result.h"

#include <string_view>

namespace platform {

// Replaces the file at `path` with `bytes` so that a reader sees either the old or the new
// file whole, also across a crash: a temporary file in the same folder is written and flushed
// to disk, renamed over `path`, and the folder is flushed. A new file gets `mode` (owner only
// by default). On failure the old file is left as it was, and the error says why.
[[nodiscard]] Result<void, FileError>
replaceFileAtomically(std::string_view path, std::string_view bytes, int mode = 0600);

} // namespace platform
