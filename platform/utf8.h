#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 from raw bytes, without ICU: the key helper reads other processes' records and its
// input with these, the launcher its qa-home file, and the JSON writer checks what it copies.
// Well-formed means no overlong forms, no surrogates and nothing above U+10FFFF.
namespace platform {

// The length of the well-formed sequence at the front of `bytes` (1 to 4), or, as a negative
// number, the length of the maximal ill-formed subpart there (at least 1). `bytes` is not
// empty.
inline int utf8SequenceLength(std::string_view bytes) {
    auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = at(0);
    if (lead < 0x80)
        return 1;
    int length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size())
            return -i;
        const std::uint8_t byte = at(static_cast<std::size_t>(i));
        if (i == 1 ? (byte < low || byte > high) : (byte < 0x80 || byte > 0xBF))
            return -i;
    }
    return length;
}

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// `bytes` decoded as UTF-8 with every ill-formed sequence replaced by U+FFFD, one
// replacement per maximal ill-formed subpart.
std::string decodedUtf8(std::string_view bytes);

// `text` without the Unicode white space and line breaks at both ends: the separators of
// category Z and the controls tab, line feed, vertical tab, form feed, carriage return and
// next line. Trimming stops at an ill-formed sequence.
std::string_view trimmedWhitespace(std::string_view text);

} // namespace platform
