#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Where a text shows emoji as pictures, so that those stretches can be set in the colour
// emoji font: characters drawn as emoji by default, characters asking for emoji
// presentation (U+FE0F), keycaps, flags, and whatever modifiers, tags and zero-width joins
// extend them.
namespace host {

struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last byte
    bool operator==(const ByteRange&) const = default;
};

// The emoji stretches of a UTF-8 text, in order; none for plain ASCII.
std::vector<ByteRange> emojiRanges(std::string_view utf8);

// Whether a text holds characters outside the scripts Inter covers (Latin, Greek, Cyrillic,
// their marks, punctuation and currency signs): only such a text asks for the fallback
// families, since fontconfig's cost of a family list grows with its length.
bool needsFallbackFonts(std::string_view utf8);

} // namespace host
