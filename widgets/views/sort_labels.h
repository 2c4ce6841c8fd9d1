#pragma once

#include "widgets/model/widget_snapshot.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules behind the texts and the list of the sort widget.
namespace sortview {

using Row = model::WidgetSnapshot::Sort::Row;

// The medium layout lists at most this many rows.
inline constexpr std::size_t kShownRows = 2;

// The names line, composed of the labels of the first two rows (blank ones dropped, each
// trimmed and isolated, joined by ", ") and, for the chats beyond them, " and N more" with a
// no-break space keeping "N more" together ("Ana, Ben and 3 more").
struct NamesLine {
    std::string names;     // "Ana, Ben"; empty when no label is shown
    std::int64_t more = 0; // the chats beyond the labels shown; the tail only when at least 1
    // The tail with the count as `count` shows it: "and 3 more".
    static std::string tail(std::string_view count);
    // The whole line, the count shown as `count` (its decimal digits unless given).
    std::string line(std::optional<std::string_view> count = std::nullopt) const;
};
NamesLine namesLine(const model::WidgetSnapshot::Sort& sort);

// The message under the small layout's count: "All sorted." when nothing waits (a total of 0
// or less), "for a project" when names may not be shown or no label is there to show (rather
// than a bare " and 3 more"); nothing when the names line is to be shown.
std::optional<std::string> smallMessage(const model::WidgetSnapshot& snapshot);

// Up to two letters: the first character of each of the first two words, upper-cased; words
// are split at every character that is neither a letter nor a number ("#design-team" -> DT).
std::string initials(std::string_view label);

// How many rows the medium layout lists.
std::size_t shownCount(const model::WidgetSnapshot::Sort& sort);
// `total` minus the rows listed; negative when the snapshot carries more rows than it counts.
std::int64_t remaining(const model::WidgetSnapshot::Sort& sort);
// Whether a divider follows the listed row at `index`: between rows, and after the last one
// when the more line follows.
bool dividerAfter(const model::WidgetSnapshot::Sort& sort, std::size_t index);

// The heading's count, "3 waiting"; below 0 it is 0.
std::string countLine(std::int64_t total);

} // namespace sortview
