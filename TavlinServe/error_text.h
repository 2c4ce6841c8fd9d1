#pragma once

#include <string_view>

namespace TavlinServe {

// The system's text for an error that starting a program can end in, as strerror() gives it
// in the C locale; empty for any other error number.
std::string_view errorText(int error);

} // namespace TavlinServe
