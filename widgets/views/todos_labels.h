#pragma once

#include "platform/instant.h"
#include "widgets/model/widget_snapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules behind the texts of the to-dos widget. Every time question is judged against
// `now`, the moment of the timeline entry being drawn, in the current calendar and zone.
namespace todos {

using Todo = model::WidgetSnapshot::Todo;

// How many rows the list layout shows: 7 in the large family, 3 otherwise.
inline constexpr std::size_t kLargeLimit = 7;
inline constexpr std::size_t kListLimit = 3;

// The due text of a to-do, with whether it reads as late (red) or due soon (amber).
struct DueLabel {
    std::string text;
    bool late = false;
    bool soon = false;
    bool operator==(const DueLabel&) const = default;
};

// Whole calendar days from the day of `now` to the day of `due` (negative for past days);
// 0 when the calendar cannot tell.
long long daysBetween(platform::Instant now, platform::Instant due);

// "3 days late", "Yesterday", "Today", a time ("9 AM", "4:30 PM"), "Tomorrow", a weekday
// ("Fri") or a day and month ("14 May"); nothing for a to-do without a due date.
std::optional<DueLabel> dueLabel(const Todo& todo, platform::Instant now);

// "Next to-do", or how many of all the to-dos are late ("2 late"). The one rule that reads
// the whole list.
std::string lateSummary(const std::vector<Todo>& todos, platform::Instant now);

// The deep link of one row: "tavlin://widget/todos?id=" and the id with everything but ASCII
// letters and digits percent-encoded as UTF-8.
std::string rowURL(std::string_view id);

// The heading's count, "4 open"; below 0 it is 0.
std::string countLine(std::int64_t todosOpen);

} // namespace todos
