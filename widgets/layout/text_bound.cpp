/*
 * Chooses how much of the start of a text to shape, then judges whether a cut found in that start
 * would hold in the whole text. boundedPrefix measures the start against a budget; once it is laid
 * out, cutIsSettled takes the same prefix with the cut and weighs the characters around it by
 * their bidirectional classes. Both walk graphemes with the one iterator in GraphemeBreaks, which
 * each walk points at its own text, so two walks over the same GraphemeBreaks must not overlap.
 * Offsets are UTF-8 bytes throughout.
 */
#include "widgets/layout/text_bound.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace host {

struct GraphemeBreaks::Impl {
    std::unique_ptr<icu::BreakIterator> iterator;
};

// The root locale keeps the boundaries independent of the user's language. If ICU fails, the
// iterator is left null and Graphemes::next takes the rest of a text as one grapheme.
GraphemeBreaks::GraphemeBreaks() : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->iterator.reset(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        impl_->iterator.reset();
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
GraphemeBreaks::~GraphemeBreaks() = default;

namespace {

// Walks the graphemes of a UTF-8 text from a byte offset, with the owner's iterator.
class Graphemes {
public:
    // The UText refers to the text's bytes without copying them, so they must outlive this object.
    Graphemes(std::string_view text, GraphemeBreaks& breaks) : size_(text.size()) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&utext_, text.data(), static_cast<std::int64_t>(text.size()), &status);
        icu::BreakIterator* kept = breaks.impl().iterator.get();
        if (U_SUCCESS(status) && kept) {
            iterator_ = kept;
            iterator_->setText(&utext_, status);
        }
        if (U_FAILURE(status)) {
            iterator_ = nullptr;
        }
    }
    ~Graphemes() { utext_close(&utext_); }
    Graphemes(const Graphemes&) = delete;
    Graphemes& operator=(const Graphemes&) = delete;

    // The end of the grapheme that starts at `offset` (a grapheme boundary).
    std::size_t next(std::size_t offset) {
        if (!iterator_) {
            return size_;
        }
        // The native indexes of a UTF-8 UText are bytes, so the boundary can slice the text as it
        // is. DONE becomes the end of the text, so that a loop over next still ends.
        const std::int32_t end = iterator_->following(static_cast<std::int32_t>(offset));
        return end == icu::BreakIterator::DONE ? size_ : static_cast<std::size_t>(end);
    }

private:
    UText utext_ = UTEXT_INITIALIZER;
    icu::BreakIterator* iterator_ = nullptr; // the owner's, set to this text
    std::size_t size_ = 0;
};

// The length of the paragraph separator at `offset`, or 0.
std::size_t separatorAt(std::string_view text, std::size_t offset) {
    if (text[offset] == '\n') {
        return 1;
    }
    if (text[offset] == '\r') {
        return offset + 1 < text.size() && text[offset + 1] == '\n' ? 2 : 1;
    }
    // compare shortens its range at the end of the text, so one or two bytes left over are simply
    // no match.
    return text.compare(offset, 3, "\u2029") == 0 ? 3 : 0;
}

// The start of the last character that begins at or before `offset`.
std::size_t characterStart(std::string_view text, std::size_t offset) {
    // Continuation bytes have the form 10xxxxxx, so stepping back over them reaches the lead byte.
    // An offset equal to the size is a boundary already and is returned unchanged.
    while (offset > 0 && offset < text.size() &&
           (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
        --offset;
    }
    return offset;
}

// The walk stops when visit returns false. U8_NEXT moves i on by itself and gives a negative value
// for ill-formed bytes, which are passed over without a visit.
template <typename Visit> void forEachScalar(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && !visit(c)) {
            return;
        }
    }
}

enum class Strong { none, leftToRight, rightToLeft };

Strong strongness(UChar32 c) {
    switch (u_charDirection(c)) {
    case U_LEFT_TO_RIGHT:
        return Strong::leftToRight;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return Strong::rightToLeft;
    default:
        return Strong::none;
    }
}

Strong firstStrong(std::string_view text) {
    Strong found = Strong::none;
    forEachScalar(text, [&](UChar32 c) {
        found = strongness(c);
        return found == Strong::none;
    });
    return found;
}

bool isExplicitFormat(UCharDirection d) {
    switch (d) {
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
        return true;
    default:
        return false;
    }
}

// Whether a character can make the level of a neutral before it differ from the paragraph's
// (a letter or Arabic number against the paragraph's direction, or an embedding).
bool runsAgainst(UChar32 c, Strong paragraph) {
    const UCharDirection d = u_charDirection(c);
    if (isExplicitFormat(d)) {
        return true;
    }
    // European digits appear in no case. In a right-to-left paragraph they act on neutrals as
    // right to left, which agrees with it; in a left-to-right one they do so only after a
    // right-to-left letter, which is reported itself.
    switch (paragraph) {
    case Strong::leftToRight:
        return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC || d == U_ARABIC_NUMBER;
    case Strong::rightToLeft:
        return d == U_LEFT_TO_RIGHT;
    case Strong::none:
        return d == U_ARABIC_NUMBER;
    }
    return true;
}

// The end of the paragraph that holds `offset`: its separator or the end of the text.
std::size_t paragraphEnd(std::string_view text, std::size_t offset) {
    for (; offset < text.size(); ++offset) {
        if (separatorAt(text, offset) > 0) {
            return offset;
        }
    }
    return text.size();
}

} // namespace

TextPrefix boundedPrefix(std::string_view text, const TextBudget& budget, GraphemeBreaks& breaks) {
    // Most texts are far inside the budget: no more bytes than graphemes allowed, and fewer
    // separators than paragraphs, need no walk through their graphemes.
    if (text.size() <= std::min(budget.graphemes, budget.bytes)) {
        int separators = 0;
        // Stepping by single bytes counts CR LF twice. Too high a count does no harm: it only
        // sends the text on to the exact walk below.
        for (std::size_t at = 0; at < text.size() && separators < budget.paragraphs; ++at) {
            separators += separatorAt(text, at) > 0 ? 1 : 0;
        }
        if (separators < budget.paragraphs) {
            TextPrefix whole;
            whole.size = text.size();
            return whole;
        }
    }
    Graphemes graphemes(text, breaks);
    TextPrefix prefix;
    int paragraphs = 1;
    std::size_t counted = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t separator = separatorAt(text, at); separator > 0) {
            const std::size_t next = at + separator;
            // A separator that ends the text does not end the prefix: nothing follows it, so the
            // text still counts as whole.
            if (paragraphs >= budget.paragraphs && next < text.size()) {
                return {next, false, false, next, false};
            }
            ++paragraphs;
            prefix.lastParagraph = next;
            at = next;
            continue;
        }
        const std::size_t end = graphemes.next(at);
        if (counted >= budget.graphemes || end > budget.bytes) {
            // When only the bytes run out, the cut may fall inside a grapheme but not inside a
            // character. For an "a" with fifty two-byte marks and a budget of 12 bytes, byte 12 is
            // the second half of a mark, so the size is 11. Separators are passed without a byte
            // check, so `at` may already lie beyond the budget, and max keeps the size from
            // falling behind it.
            const std::size_t size =
                end > budget.bytes && counted < budget.graphemes
                    ? std::max(at, characterStart(text, std::min(budget.bytes, text.size())))
                    : at;
            return {size, false, true, prefix.lastParagraph, counted >= budget.graphemes};
        }
        ++counted;
        at = end;
    }
    prefix.size = text.size();
    return prefix;
}

bool cutIsSettled(std::string_view text, const TextPrefix& prefix, std::size_t cut,
                  ParagraphBase base, GraphemeBreaks& breaks) {
    if (prefix.whole || !prefix.inParagraph || cut < prefix.lastParagraph) {
        return true;
    }
    if (cut > prefix.size) {
        return false;
    }
    const std::string_view kept = text.substr(0, prefix.size);
    Graphemes graphemes(kept, breaks);
    std::size_t margin = 0;
    // Graphemes are counted in the prefix alone, since only that was shaped, and the count stops
    // at kCutMargin however much follows.
    for (std::size_t at = cut; at < kept.size() && margin < kCutMargin; at = graphemes.next(at)) {
        ++margin;
    }
    if (margin < kCutMargin) {
        return false;
    }
    const std::string_view paragraph = kept.substr(prefix.lastParagraph);
    const Strong direction = base == ParagraphBase::leftToRight   ? Strong::leftToRight
                             : base == ParagraphBase::rightToLeft ? Strong::rightToLeft
                                                                  : firstStrong(paragraph);
    // The prefix has no strong letter, so one later in the same paragraph would set its direction.
    // Only the rest of this paragraph is searched, as the next one has a direction of its own.
    if (direction == Strong::none) {
        const std::size_t end = paragraphEnd(text, prefix.size);
        if (firstStrong(text.substr(prefix.size, end - prefix.size)) != Strong::none) {
            return false;
        }
    }
    // A strong letter after the cut closes off the neutrals before it, so their levels no longer
    // depend on text past the prefix.
    if (firstStrong(kept.substr(cut)) != Strong::none) {
        return true;
    }
    bool against = false;
    // The whole paragraph up to the prefix's end is searched, not only the part after the cut,
    // because a letter before the cut can also pull the neutrals that follow it.
    forEachScalar(paragraph, [&](UChar32 c) {
        against = runsAgainst(c, direction);
        return !against;
    });
    return !against;
}

} // namespace host
