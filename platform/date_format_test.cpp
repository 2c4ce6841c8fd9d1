/*
 * Checks the formatting functions against known instants, with TZ and the locale variables set for
 * each case. The expected texts are worked out from the zone's offset, so a formatter that kept an
 * earlier zone or locale would show up as a wrong hour, day or language. They also depend on ICU's
 * locale data, for instance for the abbreviated weekdays.
 */
#include "platform/date_format.h"

#include "platform/time_zone_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using test::ScopedEnv;

// 2026-03-04 14:05:00 UTC, a Wednesday.
constexpr Instant kWednesdayAfternoonUtc = instantFromSeconds(1772633100);

// 14:05 UTC less five hours is 9:05 in the morning.
TEST(DateFormat, FixedLocalePatternsInTheCurrentZone) {
    ScopedEnv tz("TZ", "America/New_York"); // UTC-5 in March before the change
    struct Case {
        const char* pattern;
        const char* locale;
        const char* expected;
    };
    for (const Case& c : {
             Case{"h:mm a", "en_US_POSIX", "9:05 AM"},
             Case{"h a", "en_US_POSIX", "9 AM"},
             Case{"EEE", "en_GB", "Wed"},
             Case{"d MMM", "en_GB", "4 Mar"},
         }) {
        EXPECT_EQ(formatDate(kWednesdayAfternoonUtc, c.pattern, c.locale), c.expected) << c.pattern;
    }
}

// When the tests share a thread, the "h:mm a" formatter made under New York may be the one used
// for Kolkata, so this also shows that a cached formatter takes the new zone.
TEST(DateFormat, FollowsTzChangesAtEveryCall) {
    {
        ScopedEnv tz("TZ", "Asia/Tokyo"); // UTC+9: 23:05, still Wednesday
        EXPECT_EQ(formatDate(kWednesdayAfternoonUtc, "EEE h:mm a", "en_US_POSIX"), "Wed 11:05 PM");
        EXPECT_EQ(minuteOfHour(kWednesdayAfternoonUtc), 5);
    }
    {
        ScopedEnv tz("TZ", "Pacific/Kiritimati"); // UTC+14: Thursday
        // 14:05 plus 14 hours is 04:05 on the next day, so both weekday and date move.
        EXPECT_EQ(formatDate(kWednesdayAfternoonUtc, "EEE d MMM", "en_GB"), "Thu 5 Mar");
    }
    {
        ScopedEnv tz("TZ", "Asia/Kolkata"); // UTC+5:30 moves the minute
        EXPECT_EQ(minuteOfHour(kWednesdayAfternoonUtc), 35);
        EXPECT_EQ(formatDate(kWednesdayAfternoonUtc, "h:mm a", "en_US_POSIX"), "7:35 PM");
    }
}

TEST(DateFormat, DaylightSavingChangeMovesTheLocalTime) {
    ScopedEnv tz("TZ", "Europe/London");
    // 2026-03-29 00:30 UTC is 00:30 GMT; an hour and a half later it is 03:00 BST.
    const Instant before = instantFromSeconds(1774744200);
    EXPECT_EQ(formatDate(before, "h:mm a", "en_US_POSIX"), "12:30 AM");
    // Only 90 minutes pass, yet the clock goes from 00:30 to 03:00; keeping the winter offset
    // would give "2 AM".
    EXPECT_EQ(formatDate(before + std::chrono::minutes(90), "h a", "en_US_POSIX"), "3 AM");
}

TEST(DateFormat, RejectsAPatternLetterThatIsNoField) {
    // The valid "h:mm" part does not produce partial text; the whole result is nothing.
    EXPECT_EQ(formatDate(kWednesdayAfternoonUtc, "h:mm tt", "en_GB"), std::nullopt);
}

TEST(DateFormat, UserLocaleFromTheEnvironment) {
    ScopedEnv tz("TZ", "UTC");
    // LC_ALL would override the two variables set in the blocks below.
    ScopedEnv all("LC_ALL", nullptr);
    {
        ScopedEnv time("LC_TIME", nullptr);
        ScopedEnv lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(currentLocaleID(), "en_US");
        // ICU's English data puts a narrow no-break space before the day period.
        EXPECT_EQ(shortTime(kWednesdayAfternoonUtc), "2:05\u202fPM");
        EXPECT_EQ(abbreviatedWeekday(kWednesdayAfternoonUtc), "Wed");
        EXPECT_EQ(dayOfMonth(kWednesdayAfternoonUtc), "4");
    }
    {
        // LC_TIME wins over LANG, LC_ALL over both.
        ScopedEnv time("LC_TIME", "de_DE.UTF-8");
        ScopedEnv lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(currentLocaleID(), "de_DE");
        EXPECT_EQ(shortTime(kWednesdayAfternoonUtc), "14:05");
        EXPECT_EQ(abbreviatedWeekday(kWednesdayAfternoonUtc), "Mi");
        // LC_TIME and LANG still hold other locales here, so getting fr_FR proves that LC_ALL
        // comes first.
        ScopedEnv all2("LC_ALL", "fr_FR.UTF-8@euro");
        EXPECT_EQ(currentLocaleID(), "fr_FR");
        EXPECT_EQ(abbreviatedWeekday(kWednesdayAfternoonUtc), "mer.");
    }
    {
        // "C" counts as a set value: the search stops there, and the name is then mapped to
        // en_US_POSIX.
        ScopedEnv time("LC_TIME", "C");
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(currentLocaleID(), "en_US_POSIX");
    }
}

} // namespace
} // namespace platform
