/*
 * Checks, decodes and trims UTF-8 by comparing byte ranges. The loops rest on utf8SequenceLength,
 * which gives a positive length for a well-formed sequence and a negative one for an ill-formed
 * subpart, never zero, so isValidUtf8 and decodedUtf8 advance or stop at each step.
 * trimmedWhitespace calls codePoint only after that check has passed.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The scalar of one well-formed sequence.
char32_t codePoint(std::string_view sequence) {
    // The cast to uint8_t comes first because a signed char would spread its sign bit over the
    // upper bits.
    auto at = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<std::uint8_t>(sequence[i]));
    };
    switch (sequence.size()) {
    case 1:
        return at(0);
    case 2:
        // C3 A9 gives (0x03 << 6) | 0x29, which is 0xE9.
        return ((at(0) & 0x1F) << 6) | (at(1) & 0x3F);
    case 3:
        return ((at(0) & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F);
    default:
        return ((at(0) & 0x07) << 18) | ((at(1) & 0x3F) << 12) | ((at(2) & 0x3F) << 6) |
               (at(3) & 0x3F);
    }
}

bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

int utf8SequenceLength(std::string_view bytes, std::size_t at) {
    if (const std::size_t length = wellFormedUtf8Length(bytes, at)) {
        return static_cast<int>(length);
    }
    // The maximal ill-formed subpart: the lead byte and the continuation bytes after it that
    // could still have begun a well-formed sequence.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    const std::size_t left = bytes.size() - at;
    const unsigned lead = p[0];
    // The range allowed for the second byte. Some leads narrow it: E0 and F0 to shut out overlong
    // forms, ED surrogates, and F4 scalars above U+10FFFF.
    unsigned low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // A stray continuation byte, C0, C1 or F5 and above begins no sequence, so it is a subpart
        // of one byte.
        return -1;
    }
    std::size_t i = 1;
    // F0 9F 98 followed by "a" stops at i = 3 and gives -3. ED A0 80 gives -1, since A0 is above
    // the 9F allowed after ED.
    while (i < length && i < left &&
           (i == 1 ? (p[1] >= low && p[1] <= high) : (p[i] & 0xC0) == 0x80)) {
        ++i;
    }
    return -static_cast<int>(i);
}

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const int length = utf8SequenceLength(bytes);
        if (length < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
    return true;
}

std::string decodedUtf8(std::string_view bytes) {
    std::string text;
    // Enough for well-formed input; a single bad byte grows to the three bytes of U+FFFD.
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const int length = utf8SequenceLength(bytes);
        if (length > 0) {
            text.append(bytes.substr(0, static_cast<std::size_t>(length)));
            bytes.remove_prefix(static_cast<std::size_t>(length));
        } else {
            text.append(replacement);
            bytes.remove_prefix(static_cast<std::size_t>(-length));
        }
    }
    return text;
}

std::string_view trimmedWhitespace(std::string_view text) {
    while (!text.empty()) {
        const int length = utf8SequenceLength(text);
        // The length is tested first because codePoint expects a well-formed sequence.
        if (length < 0 ||
            !isWhitespace(codePoint(text.substr(0, static_cast<std::size_t>(length))))) {
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(length));
    }
    while (!text.empty()) {
        // Step back over continuation bytes (at most three) to the start of the last sequence.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const std::string_view last = text.substr(start);
        // The sequence must fill all of `last`. For "a\x80" the step back reaches "a", whose
        // length 1 is not 2, so trimming stops at the stray byte.
        if (utf8SequenceLength(last) != static_cast<int>(last.size()) ||
            !isWhitespace(codePoint(last))) {
            break;
        }
        text.remove_suffix(last.size());
    }
    return text;
}

} // namespace platform
