#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lines the widgets compose from a template with the person's texts put in ("Ana, Ben and 3
// more", "Kestrel · Slack"). Such a line runs in the interface's direction; each text put in
// is isolated (U+2068 FIRST STRONG ISOLATE … U+2069 POP DIRECTIONAL ISOLATE), so that it takes
// the direction of its own first strong letter without reordering the template around it.
namespace views {

inline constexpr std::string_view kIsolateStart = "\u2068";
inline constexpr std::string_view kIsolateEnd = "\u2069";
// Keeps a count with the word after it on one line ("3 more").
inline constexpr std::string_view kNoBreakSpace = "\u00a0";

// Whether a text shows nothing but white space (or nothing at all).
bool isBlank(std::string_view text);

// A text to put into a composed line: without the white space at its ends, isolated. Empty
// for a blank text.
std::string isolated(std::string_view text);

// The texts that are not blank, each isolated, joined by `separator`.
std::string joinedIsolated(const std::vector<std::string_view>& parts, std::string_view separator);

} // namespace views
