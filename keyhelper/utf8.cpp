/*
 * Walks byte strings one UTF-8 sequence at a time to check, decode or trim them. sequenceLength
 * judges the front of a view: its sign says whether the bytes are well-formed and its size, at
 * least 1, how far to move on, so the loops end. codePoint checks nothing itself and must be given
 * a sequence that sequenceLength has accepted.
 */
#include "keyhelper/utf8.h"

#include <cstdint>

namespace KeyHelper {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the front of `bytes` (1 to 4), or, as a negative
// number, the length of the maximal ill-formed subpart there (at least 1).
int sequenceLength(std::string_view bytes) {
    auto at = [&](size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // Reads the first byte unchecked, so callers must not pass an empty view.
    std::uint8_t lead = at(0);
    if (lead < 0x80)
        return 1;
    int length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F would
        // be a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0, a second byte below 90 would be overlong; after F4, one above 8F would pass
        // U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<size_t>(i) >= bytes.size())
            return -i;
        // A byte that does not fit is left out of the count and is read again as a possible lead:
        // E2 82 41 gives -2, and 41 then decodes as "A".
        std::uint8_t byte = at(static_cast<size_t>(i));
        if (i == 1 ? (byte < low || byte > high) : (byte < 0x80 || byte > 0xBF))
            return -i;
    }
    return length;
}

char32_t codePoint(std::string_view sequence) {
    auto at = [&](size_t i) {
        return static_cast<char32_t>(static_cast<std::uint8_t>(sequence[i]));
    };
    switch (sequence.size()) {
    case 1:
        return at(0);
    case 2:
        return ((at(0) & 0x1F) << 6) | (at(1) & 0x3F);
    case 3:
        // E2 82 AC gives 0x2000, 0x80 and 0x2C, together U+20AC.
        return ((at(0) & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F);
    default:
        return ((at(0) & 0x07) << 18) | ((at(1) & 0x3F) << 12) | ((at(2) & 0x3F) << 6) |
               (at(3) & 0x3F);
    }
}

// White space and line breaks: the separators of category Z plus the controls tab, line
// feed, vertical tab, form feed, carriage return and next line.
bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        int length = sequenceLength(bytes);
        if (length < 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(length));
    }
    return true;
}

std::string decodedUtf8(std::string_view bytes) {
    std::string text;
    // Only a first estimate: a single bad byte becomes a three-byte replacement, so the text can
    // outgrow it.
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        int length = sequenceLength(bytes);
        if (length > 0) {
            text.append(bytes.substr(0, static_cast<size_t>(length)));
            bytes.remove_prefix(static_cast<size_t>(length));
        } else {
            text.append(replacement);
            bytes.remove_prefix(static_cast<size_t>(-length));
        }
    }
    return text;
}

std::string_view trimmedWhitespace(std::string_view text) {
    while (!text.empty()) {
        int length = sequenceLength(text);
        if (length < 0 || !isWhitespace(codePoint(text.substr(0, static_cast<size_t>(length)))))
            break;
        text.remove_prefix(static_cast<size_t>(length));
    }
    while (!text.empty()) {
        // Steps back over at most three continuation bytes to the lead of the last character.
        size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80)
            --start;
        std::string_view last = text.substr(start);
        // The sequence must fill the whole tail: for 20 80 the length is 1 but the tail has 2
        // bytes, so trimming stops and the space stays.
        if (sequenceLength(last) != static_cast<int>(last.size()) || !isWhitespace(codePoint(last)))
            break;
        text.remove_suffix(last.size());
    }
    return text;
}

} // namespace KeyHelper
