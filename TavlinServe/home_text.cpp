/*
 * Checks UTF-8 and trims Unicode white space without allocating. Both public functions decode
 * through one helper that trusts its input: the validator calls it only after checking the lead
 * byte, the length and the continuation bytes, and the trimmer relies on its caller having
 * validated the text.
 */
#include "TavlinServe/home_text.h"

#include <cstddef>
#include <cstdint>

namespace TavlinServe {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point that starts at `at` and its length in bytes; `text` is valid UTF-8.
char32_t decodeAt(std::string_view text, size_t at, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return c;
}

} // namespace

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length;
        char32_t minimum;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, minimum = 0x10000;
        } else {
            return false;
        }
        // Must come before the loop below, which would otherwise read past the end of a sequence
        // cut short.
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(text[i + k])))
                return false;
        size_t decoded;
        const char32_t c = decodeAt(text, i, decoded);
        // The lead byte alone does not rule these out: E0 80 AF decodes to 0x2F, below the minimum
        // of 0x800.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The result is a view into the caller's text, empty when there is nothing but white space.
std::string_view trimmedWhitespace(std::string_view text) {
    size_t length;
    while (!text.empty()) {
        if (!isWhitespace(decodeAt(text, 0, length)))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        // Step back over continuation bytes to the start of the last code point.
        size_t start = text.size() - 1;
        while (start > 0 && isContinuation(static_cast<unsigned char>(text[start])))
            --start;
        if (!isWhitespace(decodeAt(text, start, length)))
            break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

} // namespace TavlinServe
