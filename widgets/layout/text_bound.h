#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

// How much of a text the shaper is handed. A widget shows a few lines of a text at most, and
// Pango's cost grows with the square of a text's paragraphs (it counts the characters before
// each one from the start), so a title of thousands of lines or a megabyte would stall the
// host. The shaper sets the start of a text that holds everything its lines can show and a
// margin past it, and checks that the margin was enough before it trusts the cut.
namespace host {

// A grapheme break iterator, made once by its owner (the shaper) and set to each text in turn:
// making one costs more than walking the few hundred graphemes a widget shows.
class GraphemeBreaks {
public:
    GraphemeBreaks();
    ~GraphemeBreaks();
    GraphemeBreaks(const GraphemeBreaks&) = delete;
    GraphemeBreaks& operator=(const GraphemeBreaks&) = delete;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// What may be handed over of a text: paragraphs, graphemes and bytes.
struct TextBudget {
    int paragraphs = 0;        // at most this many paragraphs, the separator after the last kept
    std::size_t graphemes = 0; // at most this many graphemes (separators not counted)
    std::size_t bytes = 0;     // and never more bytes than this, cut between two characters
};

// The start of a text that a budget allows.
struct TextPrefix {
    std::size_t size = 0;          // bytes, always on a character boundary
    bool whole = true;             // the prefix is the whole text
    bool inParagraph = false;      // it ends inside a paragraph (not after a separator)
    std::size_t lastParagraph = 0; // where the paragraph it ends in starts
    bool byGraphemes = false;      // the grapheme budget ended it (a larger one would keep more)
    bool operator==(const TextPrefix&) const = default;
};

// Paragraphs end where Pango ends them: at "\n", "\r", "\r\n" and U+2029.
TextPrefix boundedPrefix(std::string_view text, const TextBudget& budget, GraphemeBreaks& breaks);

// The graphemes a prefix keeps past a cut at `cut` inside the paragraph it ends in, for the cut
// to be where it is in the whole text: line breaks, shaping and the ellipsis look only a few
// characters ahead.
inline constexpr std::size_t kCutMargin = 16;

// The direction a paragraph is set in: given, or that of its first strong letter.
enum class ParagraphBase { leftToRight, rightToLeft, firstStrong };

// Whether a text cut at byte `cut` when only `prefix` of it was shaped is cut exactly there in
// the whole text. True when the prefix is the whole text, when the cut lies in an earlier
// paragraph than the one the prefix ends in, or when at least kCutMargin graphemes follow the
// cut in the prefix and nothing past the prefix can change the direction of a character before
// it: the paragraph's direction is given or its first strong letter lies in the prefix (or
// nowhere), and either a strong letter follows the cut in the prefix or no letter or number
// before the prefix's end runs against the paragraph's direction (so no neutral's level
// depends on what comes later).
bool cutIsSettled(std::string_view text, const TextPrefix& prefix, std::size_t cut,
                  ParagraphBase base, GraphemeBreaks& breaks);

} // namespace host
