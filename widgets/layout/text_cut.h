#pragma once

#include "widgets/layout/text_bound.h"
#include "widgets/layout/text_shaper.h"
#include "widgets/layout/text_style.h"

#include <pango/pango.h>

#include <optional>
#include <string_view>

// Setting a text on a Pango layout cut to its line limit, with one ellipsis, from no more of
// the text than its lines can show. The shaper keeps what this sets.
namespace host::detail {

// Sets `text` as the layout's text with the attributes that belong to it: the tracking, the
// digits, the emoji stretches (found in this text, so that a text set again after a cut keeps
// each attribute on its own characters), the line height of a text in the fallback fonts and,
// on a layout that wraps, words broken without an added hyphen.
void setLayoutText(PangoLayout* layout, const TextStyle& style, std::string_view text,
                   bool fallback);

// Sets up `layout` as configureLayout does, for `text` (the style's or the start of it) at most
// `lines` long (Pango counts them per paragraph), in the fallback fonts or Inter alone.
void configureLayoutFor(PangoLayout* layout, const TextStyle& style,
                        std::optional<double> wrapWidth, ParagraphDirection interface,
                        std::string_view text, std::optional<int> lines, bool fallback);

// The most of a text's bytes the shaper reads. A text longer than this is set as its start,
// cut there with an ellipsis: 4,096 letters of Latin, 1,365 of Japanese, 1,024 emoji or a
// letter under 2,000 marks, many times what the widest widget shows on its lines.
inline constexpr std::size_t kMostShapedBytes = 4096;

// The part of `text` the shaper reads: its first kMostShapedBytes and the character after
// them, from which it knows that a text cut there goes on.
std::string_view shapedPart(std::string_view text);

// What setting a text gave beyond its metrics.
struct CutOutcome {
    bool cut = false;     // an ellipsis replaced part of the text
    bool bounded = false; // the shaper's own limits, not the text's line limit, cut it
    bool operator==(const CutOutcome&) const = default;
};

// How much of a text is set: the start that holds what its lines can show (a text without a
// line limit shows at most 64 lines), or the whole text, as the shaper did before it bounded
// texts (for comparing the two).
enum class TextExtent { shown, whole };

// Sets the style's text at the wrap width (none: each paragraph on one line) cut to its line
// limit, the last line ending in a single ellipsis.
CutOutcome setCutText(PangoLayout* layout, const TextStyle& style, std::optional<double> wrapWidth,
                      ParagraphDirection interface, GraphemeBreaks& breaks,
                      TextExtent extent = TextExtent::shown);

} // namespace host::detail
