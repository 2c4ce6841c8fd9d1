#pragma once

#include <string_view>

// Text checks for the service home named in the bundle's "Resources/qa-home" file.
namespace TavlinServe {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool isValidUtf8(std::string_view text);

// `text` without Unicode white space and line breaks at either end (the space separators,
// U+2028, U+2029, tab to carriage return and U+0085). `text` must be valid UTF-8.
std::string_view trimmedWhitespace(std::string_view text);

} // namespace TavlinServe
