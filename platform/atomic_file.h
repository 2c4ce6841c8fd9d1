#pragma once

#include <string_view>

namespace platform {

// Replaces the file at `path` with `bytes` so that a reader sees either the old or the new
// file whole, also across a crash: a temporary file in the same folder is written and flushed
// to disk, renamed over `path`, and the folder is flushed. A new file gets `mode` (owner only
// by default). False when any step fails; the old file is then left as it was.
[[nodiscard]] bool replaceFileAtomically(std::string_view path, std::string_view bytes,
                                         int mode = 0600);

} // namespace platform
