/*
 * Decodes UTF-8 with ICU to find the byte stretches drawn as pictures, and to tell whether a text
 * leaves two spans of code points. emojiRanges turns the text into scalars with their byte
 * offsets, then walks them: a scalar and its follower decide whether a picture starts, and what
 * extends it is taken in. needsFallbackFonts decodes for itself and stops at the first character
 * outside.
 */
#include "widgets/layout/emoji_ranges.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace host {
namespace {

constexpr UChar32 kEmojiPresentationSelector = 0xFE0F;
constexpr UChar32 kTextPresentationSelector = 0xFE0E;
constexpr UChar32 kCombiningKeycap = 0x20E3;
constexpr UChar32 kZeroWidthJoiner = 0x200D;

// The closing tag U+E007F counts too, so a flag's whole tag sequence stays in one range.
bool isTag(UChar32 c) {
    return c >= 0xE0020 && c <= 0xE007F;
}

// What may follow an emoji inside the same picture.
bool extendsEmoji(UChar32 c) {
    return c == kEmojiPresentationSelector || c == kCombiningKeycap || isTag(c) ||
           u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER);
}

struct Decoded {
    UChar32 c;
    std::size_t begin;
    std::size_t end;
};

} // namespace

std::vector<ByteRange> emojiRanges(std::string_view utf8) {
    std::vector<ByteRange> ranges;
    // Every emoji lies outside ASCII or is followed by a selector or keycap that does.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        return ranges;
    }
    std::vector<Decoded> scalars;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t begin = i;
        UChar32 c;
        // Moves i on by at least one byte even for ill-formed input, whose negative c then starts
        // no picture.
        U8_NEXT(bytes, i, length, c);
        scalars.push_back({c, static_cast<std::size_t>(begin), static_cast<std::size_t>(i)});
    }
    auto next = [&](std::size_t k) { return k + 1 < scalars.size() ? scalars[k + 1].c : -1; };
    for (std::size_t k = 0; k < scalars.size();) {
        const UChar32 c = scalars[k].c;
        const UChar32 after = next(k);
        bool starts = false;
        if (c >= 0 && u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR)) {
            starts = true;
        } else if (c >= 0 && u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION)) {
            starts = after != kTextPresentationSelector;
        } else if (c >= 0 && u_hasBinaryProperty(c, UCHAR_EMOJI)) {
            // Text by default (digits, ©, ☺): a picture only when asked for or a keycap.
            starts = after == kEmojiPresentationSelector || after == kCombiningKeycap;
        }
        if (!starts) {
            ++k;
            continue;
        }
        ByteRange range{scalars[k].begin, scalars[k].end};
        const bool flag = u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR);
        ++k;
        // Regional indicators pair from the left: four in a row make two flags, and an odd last
        // one stands alone.
        if (flag && k < scalars.size() &&
            u_hasBinaryProperty(scalars[k].c, UCHAR_REGIONAL_INDICATOR)) {
            range.end = scalars[k++].end;
        }
        while (k < scalars.size()) {
            const UChar32 e = scalars[k].c;
            if (e >= 0 && extendsEmoji(e)) {
                range.end = scalars[k++].end;
            } else if (e == kZeroWidthJoiner && k + 1 < scalars.size() && scalars[k + 1].c >= 0 &&
                       u_hasBinaryProperty(scalars[k + 1].c, UCHAR_EXTENDED_PICTOGRAPHIC)) {
                // Takes the joiner and the joined picture together, then loops for that picture's
                // own modifiers. A joiner before anything else stays outside the range.
                range.end = scalars[k + 1].end;
                k += 2;
            } else {
                break;
            }
        }
        if (!ranges.empty() && ranges.back().end == range.begin) {
            ranges.back().end = range.end;
        } else {
            ranges.push_back(range);
        }
    }
    return ranges;
}

bool needsFallbackFonts(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const bool inter = (c >= 0 && c <= 0x052F) || (c >= 0x1E00 && c <= 0x20CF);
        // Ill-formed bytes give a negative c and so count as outside, as does → (U+2192), which
        // lies above 0x20CF.
        if (!inter) {
            return true;
        }
    }
    return false;
}

} // namespace host
