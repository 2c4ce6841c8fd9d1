#pragma once

#include "platform/instant.h"
#include "widgets/model/widget_snapshot.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules behind the texts of the meetings widget. Every time question is judged against
// `now`, the moment of the timeline entry being drawn, never against the wall clock.
namespace meetings {

using Meeting = model::WidgetSnapshot::Meeting;

// The medium layout lists at most this many meetings.
inline constexpr std::size_t kMaxShown = 3;

// A meeting without an end is taken to last half an hour.
platform::Instant meetingEnd(const Meeting& m);

// Which meetings the widget draws from, as indices into the snapshot's list, in its order:
// `upcoming` are those ending strictly after now, `today` those of them that start on now's
// calendar day. Only the first kMaxShown of each list are kept; the counts cover all of them.
struct Selection {
    std::vector<std::size_t> today;
    std::vector<std::size_t> upcoming;
    std::size_t todayCount = 0;
    std::size_t upcomingCount = 0;

    bool todayEmpty() const { return todayCount == 0; }
    // The rows of the medium list: today's meetings, or the later ones when today has none.
    const std::vector<std::size_t>& shown() const { return todayEmpty() ? upcoming : today; }
    bool operator==(const Selection&) const = default;
};

Selection selectMeetings(const std::vector<Meeting>& meetings, platform::Instant now);

// The title, or the generic word when names are off.
std::string titleText(const Meeting& m, bool names);

// "All day", or the start in the short time style, with " – " and the end when there is one.
std::string timeRangeLabel(const Meeting& m);

// "Tomorrow" or the abbreviated weekday of the start, then ", " and the start time unless the
// meeting lasts all day.
std::string nextDayLabel(const Meeting& m, platform::Instant now);

// The time column of a medium row: the start time ("All day") while today has meetings, else
// the weekday of the start alone.
std::string rowTimeLabel(const Meeting& m, bool todayEmpty);

// "45 min", "1 hr", "1 hr 30"; nothing without an end.
std::optional<std::string> durationLabel(const Meeting& m);

// "in 5 min" up to "in 60 min", "now" once the meeting has begun, else nothing.
std::optional<std::string> countdownText(const Meeting& m, platform::Instant now);

// The line under a medium row's title; nothing when names are off and the meeting is not a
// proposal. Joins with " · " the project ("No project" with names on, for a project that is
// absent or blank) and the application's sub text when it is not blank, each isolated.
std::optional<std::string> subLineText(const Meeting& m, bool names);

// The count line under the date: its localisable key and the text it shows.
inline constexpr std::string_view kCountLineKey = "%lld %@\ntoday";
inline constexpr std::string_view kNoMoreTodayKey = "No more\ntoday";
inline constexpr std::string_view kNoMoreMeetingsTodayKey = "No more meetings today";
std::string countLineText(std::size_t todayCount);

// The date header: the abbreviated weekday of now upper-cased ("MON"), and the day of the
// month without a leading zero.
std::string headerWeekday(platform::Instant now);
std::string headerDay(platform::Instant now);

} // namespace meetings
