/*
 * Walks UTF-8 bytes directly with ICU's U8_ macros where single scalars are enough, and converts
 * to a UTF-16 icu::UnicodeString where case mapping or normalisation is needed. Grapheme work
 * first repairs the text with wellFormed, then runs a per-thread break iterator over that copy
 * through forEachGrapheme. Trimming returns a view into the caller's bytes, while the other
 * functions that give text return new strings. Lengths and offsets are int32_t, as the ICU macros
 * expect, so a text must be shorter than 2 GiB.
 */
#include "platform/text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

namespace platform {
namespace {

bool isWellFormed(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // Moves i past one sequence and sets c negative when it is ill-formed; i advances either
        // way, so the loop ends.
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

// The text with every ill-formed sequence replaced by U+FFFD.
std::string wellFormed(std::string_view utf8) {
    // Only ill-formed text pays for the round trip through UTF-16, in which fromUTF8 puts in the
    // U+FFFD.
    if (isWellFormed(utf8)) {
        return std::string(utf8);
    }
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
        .toUTF8String(out);
    return out;
}

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string utf8Of(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// One character break iterator per thread: making one costs far more than using it.
icu::BreakIterator* characterBreaks() {
    // The iterator holds a position and a text, so threads cannot share one without a lock. A
    // failed creation is kept as null for the life of the thread and is not tried again.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            it.reset();
        }
        return it;
    }();
    return iterator.get();
}

// Calls `visit(begin, end)` with the byte range of each grapheme cluster of well-formed
// UTF-8 `text`, until it returns false.
template <typename Visit> void forEachGrapheme(std::string_view text, Visit visit) {
    // `visit` is not called at all here, so the callers return their empty results.
    if (text.empty()) {
        return;
    }
    icu::BreakIterator* breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    // Boundaries in a UTF-8 UText are byte offsets, so they can go straight into substr. "a", "e"
    // and U+0301 take 1, 1 and 2 bytes and give the ranges (0, 1) and (1, 4).
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (breaks == nullptr || U_FAILURE(status)) {
        utext_close(ut);
        visit(std::size_t{0}, text.size()); // no break data: the text as one character
        return;
    }
    breaks->setText(ut, status);
    if (U_SUCCESS(status)) {
        int32_t begin = breaks->first();
        for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE;
             begin = end, end = breaks->next()) {
            if (!visit(static_cast<std::size_t>(begin), static_cast<std::size_t>(end))) {
                break;
            }
        }
    } else {
        visit(std::size_t{0}, text.size());
    }
    // Detach the iterator from the UText before closing it.
    icu::UnicodeString empty;
    // The iterator outlives this call, while the bytes it was reading belong to the caller's
    // string.
    breaks->setText(empty);
    utext_close(ut);
}

// `utf8` must not be empty, since U8_NEXT reads the first byte without checking the length;
// isLetter and isNumber test for that first.
char32_t firstScalar(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(s, i, static_cast<int32_t>(utf8.size()), c);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

bool inCategories(char32_t scalar, uint32_t mask) {
    // The macro gives one bit for the scalar's category, so a single AND tests a whole group of
    // them.
    return (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & mask) != 0;
}

void appendPercentByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    // The high four bits come first: 0xE9 gives "%E9".
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

} // namespace

std::string uppercased(std::string_view utf8) {
    return utf8Of(unicode(utf8).toUpper(icu::Locale::getRoot()));
}

std::vector<std::string> graphemeClusters(std::string_view utf8) {
    const std::string text = wellFormed(utf8);
    std::vector<std::string> clusters;
    forEachGrapheme(text, [&](std::size_t begin, std::size_t end) {
        clusters.emplace_back(text.substr(begin, end - begin));
        return true;
    });
    return clusters;
}

std::string firstGrapheme(std::string_view utf8) {
    const std::string text = wellFormed(utf8);
    std::string first;
    forEachGrapheme(text, [&](std::size_t begin, std::size_t end) {
        first = text.substr(begin, end - begin);
        // Stops after one cluster, so the rest of the text is not segmented.
        return false;
    });
    return first;
}

bool isLetter(char32_t scalar) {
    return inCategories(scalar, U_GC_L_MASK);
}
bool isNumber(char32_t scalar) {
    return inCategories(scalar, U_GC_N_MASK);
}
bool isLetter(std::string_view character) {
    return !character.empty() && isLetter(firstScalar(character));
}
bool isNumber(std::string_view character) {
    return !character.empty() && isNumber(firstScalar(character));
}

std::string_view trimmedWhiteSpace(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t begin = 0;
    while (begin < length) {
        // `begin` moves only once the character is known to be white space, so it stops in front
        // of the first one to keep.
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        // `begin` is the lower limit, so the backward step cannot enter what the first loop
        // removed. For "  Ana " begin is 2 and end goes from 6 to 5, which leaves three bytes.
        U8_PREV(s, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::vector<char32_t> unicodeScalars(std::string_view utf8) {
    std::vector<char32_t> scalars;
    // A scalar takes at least one byte, so the byte count is an upper bound.
    scalars.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        scalars.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return scalars;
}

std::string nfc(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    // When ICU cannot normalise, the text comes back repaired but not composed.
    if (U_FAILURE(status)) {
        return wellFormed(utf8);
    }
    icu::UnicodeString normalized = normalizer->normalize(unicode(utf8), status);
    if (U_FAILURE(status)) {
        return wellFormed(utf8);
    }
    return utf8Of(normalized);
}

bool canonicallyEquivalent(std::string_view a, std::string_view b) {
    // Equal bytes need no normalising. Ill-formed texts are compared after repair, so two
    // different bad bytes, each read as U+FFFD, count as equivalent.
    return a == b || nfc(a) == nfc(b);
}

std::optional<std::string> percentEncodedAlphanumerics(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        // U8_NEXT moves i, so the start is kept to find the bytes of this character again.
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            return std::nullopt;
        }
        if (inCategories(static_cast<char32_t>(c), U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) {
            out.append(
                utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        } else {
            // One escape per byte, not per character: U+00B7 is the bytes C2 B7 and gives
            // "%C2%B7".
            for (int32_t k = start; k < i; ++k) {
                appendPercentByte(out, s[k]);
            }
        }
    }
    return out;
}

std::string percentEncodedForURL(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A plain char may be signed, and bytes from 0x80 up would then be negative and pass for
        // controls.
        const auto byte = static_cast<unsigned char>(ch);
        const bool encode = byte >= 0x80 || byte <= 0x20 || byte == 0x7F || byte == '"' ||
                            byte == '<' || byte == '>' || byte == '\\' || byte == '^' ||
                            byte == '`' || byte == '{' || byte == '|' || byte == '}';
        if (encode) {
            appendPercentByte(out, byte);
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace platform
