#pragma once

#include "platform/instant.h"

#include <optional>
#include <string>
#include <string_view>

// Date formatting over ICU, always in the current time zone: the zone named by TZ in the
// environment (read on every call, so a test may change it with setenv), else the system's.
namespace platform {

// `t` formatted with a date-format pattern ("h:mm a", "EEE", "d MMM") in a fixed locale
// ("en_US_POSIX", "en_GB"), Gregorian calendar. Nothing when ICU rejects the pattern or the
// locale.
std::optional<std::string> formatDate(Instant t, std::string_view pattern, std::string_view locale);

// The user's locale: LC_ALL, else LC_TIME, else LANG (encoding and modifier dropped; "C",
// "POSIX" or none give en_US_POSIX), in ICU's form ("de_DE").
std::string currentLocaleID();

// In the user's locale (above); each is empty should ICU fail.
// The short time style ("9:30 AM" in en_US; ICU's data puts U+202F NARROW NO-BREAK SPACE
// before the day period in English).
std::string shortTime(Instant t);
// The abbreviated weekday name ("Wed" in English).
std::string abbreviatedWeekday(Instant t);
// The day of the month without a leading zero ("7").
std::string dayOfMonth(Instant t);

// The minute of the hour of `t` in the current time zone (0 to 59).
int minuteOfHour(Instant t);

} // namespace platform
