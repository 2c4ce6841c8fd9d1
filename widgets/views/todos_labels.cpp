#include "widgets/views/todos_labels.h"

#include "platform/calendar.h"
#include "platform/date_format.h"
#include "platform/text.h"
#include "widgets/views/components.h"

#include <chrono>

namespace todos {

using platform::Instant;

long long daysBetween(Instant now, Instant due) {
    const std::optional<Instant> from = platform::startOfDay(now);
    const std::optional<Instant> to = platform::startOfDay(due);
    if (!from || !to) {
        return 0;
    }
    // Two local midnights lie a whole number of days apart, give or take a daylight-saving
    // shift, so the nearest whole day is the calendar's day count.
    return std::chrono::round<std::chrono::days>(*to - *from).count();
}

namespace {

std::string formatted(Instant t, std::string_view pattern, std::string_view locale) {
    return platform::formatDate(t, pattern, locale).value_or("");
}

std::string timeText(Instant due) {
    return formatted(due, platform::minuteOfHour(due) == 0 ? "h a" : "h:mm a", "en_US_POSIX");
}

} // namespace

std::optional<DueLabel> dueLabel(const Todo& todo, Instant now) {
    if (!todo.due) {
        return std::nullopt;
    }
    const Instant due = *todo.due;
    const long long d = daysBetween(now, due);
    if (d <= -2) {
        return DueLabel{std::to_string(-d) + " days late", true, false};
    }
    if (d == -1) {
        return DueLabel{"Yesterday", true, false};
    }
    if (d == 0) {
        if (!todo.timed) {
            return DueLabel{"Today", false, true};
        }
        const bool past = due < now;
        return DueLabel{timeText(due), past, !past};
    }
    if (d == 1) {
        return DueLabel{"Tomorrow", false, false};
    }
    if (d <= 6) {
        return DueLabel{formatted(due, "EEE", "en_GB"), false, false};
    }
    return DueLabel{formatted(due, "d MMM", "en_GB"), false, false};
}

std::string lateSummary(const std::vector<Todo>& todos, Instant now) {
    // A to-do is late when its day has passed, or when it is timed and its moment has; one
    // calendar call serves the whole list.
    const std::optional<Instant> today = platform::startOfDay(now);
    long long late = 0;
    for (const Todo& t : todos) {
        if (t.due && ((today && *t.due < *today) || (t.timed && *t.due < now))) {
            ++late;
        }
    }
    return late == 0 ? "Next to-do" : std::to_string(late) + " late";
}

std::string rowURL(std::string_view id) {
    // Letters, marks and numbers outside ASCII survive the first pass and are encoded as
    // UTF-8 by the second, so the link is always well formed.
    const std::string escaped = platform::percentEncodedAlphanumerics(id).value_or("");
    return "tavlin://widget/todos?id=" + platform::percentEncodedForURL(escaped);
}

std::string countLine(std::int64_t todosOpen) {
    return std::to_string(views::shownCount(todosOpen)) + " open";
}

} // namespace todos
