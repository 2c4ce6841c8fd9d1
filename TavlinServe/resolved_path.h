#pragma once

#include "TavlinServe/text_buffer.h"

#include <string_view>

namespace TavlinServe {

// The absolute `path` with empty, "." and ".." components taken out and, when
// `followLinks`, every symbolic link on the way resolved, as realpath() gives it; at most 40
// links are followed. False, with `result` unspecified, when `path` is not absolute, or when
// following links a component is missing, links loop or a link cannot be read.
bool resolvePath(std::string_view path, TextBuffer& result, bool followLinks = true);

} // namespace TavlinServe
