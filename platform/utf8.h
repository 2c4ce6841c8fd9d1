#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 from raw bytes, without ICU: the key helper reads other processes' records and its
// input with these, the launcher its qa-home file, and the JSON writer checks what it copies.
// Well-formed means no overlong forms, no surrogates and nothing above U+10FFFF.
namespace platform {

// The length of the well-formed sequence at `at` in `bytes` (1 to 4), or, as a negative
// number, the length of the maximal ill-formed subpart there (at least 1). `at` lies inside
// `bytes`.
inline int utf8SequenceLength(std::string_view bytes, std::size_t at = 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    const std::size_t left = bytes.size() - at;
    const unsigned lead = p[0];
    if (lead < 0x80)
        return 1;
    auto continuation = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    // The second byte's range narrows after E0, ED, F0 and F4 (no overlong forms, no
    // surrogates, nothing above U+10FFFF).
    auto second = [&](unsigned low, unsigned high) {
        return left > 1 && p[1] >= low && p[1] <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : -1;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!second(lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF))
            return -1;
        return continuation(2) ? 3 : -2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!second(lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF))
            return -1;
        if (!continuation(2))
            return -2;
        return continuation(3) ? 4 : -3;
    }
    return -1;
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
