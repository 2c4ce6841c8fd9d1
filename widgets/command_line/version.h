#pragma once

#include <string_view>

// The project's version, the one of its CMake project (and of its Debian package), such as
// "0.1.0": what `--version` prints.
std::string_view projectVersion();
