#pragma once

#include "widgets/model/widget_snapshot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The rules behind the texts and the list of the sort widget.
namespace sortview {

using Row = model::WidgetSnapshot::Sort::Row;

// The medium layout lists at most this many rows.
inline constexpr std::size_t kShownRows = 2;

// The labels of the first two rows, empty ones dropped, joined by ", ", then " and N more"
// for the chats beyond them ("Ana, Ben and 3 more").
std::string namesLine(const model::WidgetSnapshot::Sort& sort);

// The message under the small layout's count: "All sorted." when nothing waits (a total of 0
// or less), the names
// line when names may be shown, else "for a project". With names on but no label to show,
// it falls back to "for a project" rather than a bare " and 3 more".
std::string smallMessage(const model::WidgetSnapshot& snapshot);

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
