#pragma once

#include "platform/instant.h"

#include <optional>

// Calendar arithmetic in the current calendar and time zone (the TZ of the environment),
// over ICU's Gregorian calendar. Nothing when the calendar fails.
namespace platform {

// 00:00 local time on the day that holds `t`.
std::optional<Instant> startOfDay(Instant t);
// `t` moved by `days` calendar days (the same wall-clock time, across daylight-saving changes).
std::optional<Instant> addingDays(Instant t, int days);
// The next local midnight after `t`: the start of its day plus one calendar day.
std::optional<Instant> nextMidnight(Instant t);
// Whether `a` and `b` fall on the same local calendar day.
bool isSameDay(Instant a, Instant b);
// Whether `t` falls on the local day after the day of `relativeTo`.
bool isTomorrow(Instant t, Instant relativeTo);

} // namespace platform
