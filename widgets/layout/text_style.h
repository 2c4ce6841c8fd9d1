#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/tokens.h"

#include <optional>
#include <string>

// How a text is to be set and what setting it gave, without the shaping library: the layout
// tree and the paint commands carry these.
namespace host {

// Everything that decides how a text breaks into lines and how large it is.
struct TextStyle {
    std::string text;
    views::FontSpec font;
    double tracking = 0;          // extra space after each character, in points
    std::optional<int> lineLimit; // at most this many lines, the last ending in "…"
    views::TextAlignment alignment = views::TextAlignment::leading;
    // A person's own text takes the direction of each paragraph's first strong letter; any
    // other runs in the interface's direction.
    views::TextOrigin origin = views::TextOrigin::interface;
    bool operator==(const TextStyle&) const = default;
};

// The outcome of setting a text at a wrap width.
struct TextMetrics {
    double width = 0;
    double height = 0;
    double firstBaseline = 0; // from the top of the text's frame
    int lines = 0;
    bool truncated = false; // an ellipsis replaced part of the text
    bool operator==(const TextMetrics&) const = default;
};

} // namespace host
