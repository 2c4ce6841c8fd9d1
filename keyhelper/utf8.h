#pragma once

#include <string>
#include <string_view>

// UTF-8 text from raw bytes, as the key helper reads it from other processes and from input.
namespace KeyHelper {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// `bytes` decoded as UTF-8 with every ill-formed sequence replaced by U+FFFD, one
// replacement per maximal ill-formed subpart.
std::string decodedUtf8(std::string_view bytes);

// `text` (well-formed UTF-8) without the Unicode white space and line breaks at both ends.
std::string_view trimmedWhitespace(std::string_view text);

} // namespace KeyHelper
