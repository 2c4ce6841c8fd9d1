/*
 * Turns a meeting and the moment being drawn into the strings and index lists of the meetings
 * widget. selectMeetings filters the snapshot's list first, and the view then asks for labels only
 * for the meetings it picked. Nothing here keeps state, so equal input in the same zone and format
 * settings gives equal text. Clock times and weekdays come from the platform formatters, while
 * lengths and countdowns are whole minutes worked out here.
 */
#include "widgets/views/meetings_labels.h"

#include "platform/calendar.h"
#include "platform/date_format.h"
#include "platform/text.h"
#include "widgets/views/composed_text.h"

#include <chrono>

namespace meetings {

using platform::Instant;

namespace {

// Stands in only when deciding whether a meeting is over. The labels test `end` themselves, so
// this assumed length is never shown.
constexpr std::chrono::seconds kDefaultLength{1800};

// Whole minutes from `from` to `to`, truncated toward zero.
long long wholeMinutes(Instant from, Instant to) {
    // Truncation makes 30 s ahead and 30 s ago both 0, so a caller that cares which side of `from`
    // it is on must compare the instants as well.
    return std::chrono::duration_cast<std::chrono::minutes>(to - from).count();
}

} // namespace

Instant meetingEnd(const Meeting& m) {
    return m.end ? *m.end : m.start + kDefaultLength;
}

Selection selectMeetings(const std::vector<Meeting>& meetings, Instant now) {
    Selection selection;
    // A calendar day is one interval of time, so "same day as now" is a range test once the
    // day's bounds are known; the per-meeting calendar call is only the fallback.
    const std::optional<Instant> dayStart = platform::startOfDay(now);
    const std::optional<Instant> dayEnd = platform::nextMidnight(now);
    const bool haveBounds = dayStart && dayEnd;
    for (std::size_t i = 0; i < meetings.size(); ++i) {
        const Meeting& m = meetings[i];
        // Ending exactly at `now` counts as over. Skipping before either counter also keeps
        // `today` a subset of the upcoming meetings.
        if (meetingEnd(m) <= now) {
            continue;
        }
        // The old count is compared and then raised, so counting goes on past the cap: the fourth
        // meeting tests 3 < 3, is not stored, and leaves the count at 4.
        if (selection.upcomingCount++ < kMaxShown) {
            selection.upcoming.push_back(i);
        }
        // The range is half-open, so a start at the coming midnight belongs to tomorrow. Only the
        // start is judged: a meeting still running since yesterday is upcoming but not today's.
        const bool sameDay = haveBounds ? (m.start >= *dayStart && m.start < *dayEnd)
                                        : platform::isSameDay(m.start, now);
        if (!sameDay) {
            continue;
        }
        if (selection.todayCount++ < kMaxShown) {
            selection.today.push_back(i);
        }
    }
    return selection;
}

std::string titleText(const Meeting& m, bool names) {
    return names ? m.title : "Meeting";
}

std::string timeRangeLabel(const Meeting& m) {
    if (m.allDay) {
        return "All day";
    }
    std::string label = platform::shortTime(m.start);
    if (m.end) {
        label += " \u2013 ";
        label += platform::shortTime(*m.end);
    }
    return label;
}

std::string nextDayLabel(const Meeting& m, Instant now) {
    // Any start that is not tomorrow gets its weekday, including one in the past for a meeting
    // already under way.
    std::string label =
        platform::isTomorrow(m.start, now) ? "Tomorrow" : platform::abbreviatedWeekday(m.start);
    if (!m.allDay) {
        label += ", ";
        label += platform::shortTime(m.start);
    }
    return label;
}

std::string rowTimeLabel(const Meeting& m, bool todayEmpty) {
    if (todayEmpty) {
        return platform::abbreviatedWeekday(m.start);
    }
    return m.allDay ? "All day" : platform::shortTime(m.start);
}

std::optional<std::string> durationLabel(const Meeting& m) {
    if (!m.end) {
        return std::nullopt;
    }
    const long long n = wholeMinutes(m.start, *m.end);
    // 59 min 59 s still reads "59 min", and negative lengths end here too.
    if (n <= 59) {
        return std::to_string(n) + " min";
    }
    const long long h = n / 60;
    const long long r = n % 60;
    if (r == 0) {
        return std::to_string(h) + " hr";
    }
    return std::to_string(h) + " hr " + std::to_string(r);
}

std::optional<std::string> countdownText(const Meeting& m, Instant now) {
    const long long n = wholeMinutes(now, m.start);
    if (n >= 1 && n <= 60) {
        return "in " + std::to_string(n) + " min";
    }
    // Reached with n at 0 or below, or above 60. At 30 s ahead n is 0 but the meeting has not
    // begun, so there is no text.
    if (m.start <= now) {
        return "now";
    }
    return std::nullopt;
}

std::optional<std::string> subLineText(const Meeting& m, bool names) {
    if (!names && !m.proposed) {
        return std::nullopt;
    }
    // A project named by white space alone names none.
    std::string text;
    if (m.project && !views::isBlank(*m.project)) {
        text = views::isolated(*m.project);
    } else if (names) {
        text = "No project";
    }
    if (const std::string sub = views::isolated(m.sub); !sub.empty()) {
        if (!text.empty()) {
            text += " \u00b7 ";
        }
        text += sub;
    }
    // Can be an empty string, for a proposal with neither part while names are off. That differs
    // from no value: the medium row still draws the line, which carries the proposal pill.
    return text;
}

std::string countLineText(std::size_t todayCount) {
    if (todayCount == 0) {
        return std::string(kNoMoreTodayKey);
    }
    return std::to_string(todayCount) + (todayCount == 1 ? " meeting" : " meetings") + "\ntoday";
}

std::string headerWeekday(Instant now) {
    return platform::uppercased(platform::abbreviatedWeekday(now));
}

std::string headerDay(Instant now) {
    return platform::dayOfMonth(now);
}

} // namespace meetings
