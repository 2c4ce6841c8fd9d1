#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 from raw bytes, without ICU: the key helper reads other processes' records and its
// input with these, the launcher its qa-home file, and the JSON writer checks what it copies.
// Well-formed means no overlong forms, no surrogates and nothing above U+10FFFF.
//
// utf8.cpp is also linked into tavlin-serve, which has no C library (nor exceptions or
// run-time type information): it may call nothing of the C library's but the memory
// functions the launcher provides (TavlinServe/freestanding/memory_functions.cpp), and may
// not throw or allocate. Its std::string functions are the key helper's alone; the launcher
// uses only the ones on views.
namespace platform {

// The length of the well-formed sequence at `at` in `bytes` (1 to 4), or 0 when an
// ill-formed one starts there. `at` lies inside `bytes`.
[[gnu::always_inline]] inline std::size_t wellFormedUtf8Length(std::string_view bytes,
                                                               std::size_t at) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    auto continuation = [&](std::size_t k) { return k < bytes.size() && (byte(k) & 0xC0) == 0x80; };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) {
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        return continuation(at + 1) ? 2 : 0;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!continuation(at + 1) || !continuation(at + 2)) {
            return 0;
        }
        const unsigned char b1 = byte(at + 1);
        // No overlong forms, no surrogates.
        if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) {
            return 0;
        }
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!continuation(at + 1) || !continuation(at + 2) || !continuation(at + 3)) {
            return 0;
        }
        const unsigned char b1 = byte(at + 1);
        // No overlong forms, nothing above U+10FFFF.
        if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

// The same, for a decoder that replaces what is ill-formed: the length of the well-formed
// sequence at `at`, or, as a negative number, the length of the maximal ill-formed subpart
// there (at least 1).
int utf8SequenceLength(std::string_view bytes, std::size_t at = 0);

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
