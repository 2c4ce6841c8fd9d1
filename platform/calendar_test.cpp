#include "platform/calendar.h"

#include "platform/time_zone_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;
using platform::Instant;
using platform::test::utc;

namespace {

// Each test picks its zones with useZone; the environment's TZ is put back afterwards.
using platform::test::ZoneTest;

struct MidnightCase {
    const char* zone;
    const char* what;
    Instant at;
    Instant startOfDay;
    Instant nextMidnight;
};

TEST_F(ZoneTest, StartOfDayAndNextMidnightFollowTheLocalCalendar) {
    const MidnightCase cases[] = {
        {"UTC", "plain day", utc(2026, 12, 31, 12), utc(2026, 12, 31, 0), utc(2027, 1, 1, 0)},
        {"UTC", "exactly midnight", utc(2026, 12, 31, 0), utc(2026, 12, 31, 0), utc(2027, 1, 1, 0)},
        {"Europe/Berlin", "23:50 local", utc(2026, 12, 31, 22, 50), utc(2026, 12, 30, 23),
         utc(2026, 12, 31, 23)},
        // 02:00 becomes 03:00: the day lasts 23 hours.
        {"Europe/Berlin", "spring-forward day", utc(2026, 3, 29, 10), utc(2026, 3, 28, 23),
         utc(2026, 3, 29, 22)},
        {"Europe/Berlin", "evening before spring-forward", utc(2026, 3, 28, 20),
         utc(2026, 3, 27, 23), utc(2026, 3, 28, 23)},
        // 03:00 becomes 02:00: the day lasts 25 hours.
        {"Europe/Berlin", "fall-back day", utc(2026, 10, 25, 10), utc(2026, 10, 24, 22),
         utc(2026, 10, 25, 23)},
        // Midnight was skipped (00:00 became 01:00): the day began at 01:00 local.
        {"America/Sao_Paulo", "day without midnight", utc(2018, 11, 4, 15), utc(2018, 11, 4, 3),
         utc(2018, 11, 5, 2)},
        {"America/Sao_Paulo", "evening before the missing midnight", utc(2018, 11, 3, 20),
         utc(2018, 11, 3, 3), utc(2018, 11, 4, 3)},
        // 01:00 became 00:00, so midnight came twice: the day began at the first one.
        {"America/Havana", "day with two midnights", utc(2018, 11, 4, 18), utc(2018, 11, 4, 4),
         utc(2018, 11, 5, 5)},
        {"America/Havana", "evening before two midnights", utc(2018, 11, 4, 1), utc(2018, 11, 3, 4),
         utc(2018, 11, 4, 4)},
    };
    for (const MidnightCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.what);
        useZone(c.zone);
        EXPECT_EQ(platform::startOfDay(c.at), c.startOfDay);
        EXPECT_EQ(platform::nextMidnight(c.at), c.nextMidnight);
    }
}

TEST_F(ZoneTest, ZoneIsReadAgainWhenTzChanges) {
    const Instant noon = utc(2026, 7, 1, 12);
    useZone("UTC");
    EXPECT_EQ(platform::nextMidnight(noon), utc(2026, 7, 2, 0));
    useZone("Asia/Tokyo");
    EXPECT_EQ(platform::nextMidnight(noon), utc(2026, 7, 1, 15));
    useZone("America/New_York");
    EXPECT_EQ(platform::nextMidnight(noon), utc(2026, 7, 2, 4));
}

TEST_F(ZoneTest, AddingDaysKeepsTheWallClockTime) {
    useZone("Europe/Berlin");
    // 12:00 CET on the Saturday is 12:00 CEST on the Sunday: 23 hours later.
    EXPECT_EQ(platform::addingDays(utc(2026, 3, 28, 11), 1), utc(2026, 3, 29, 10));
    EXPECT_EQ(platform::addingDays(utc(2026, 3, 29, 10), -1), utc(2026, 3, 28, 11));
    EXPECT_EQ(platform::addingDays(utc(2026, 10, 24, 10), 2), utc(2026, 10, 26, 11));
    // The part below a millisecond survives.
    EXPECT_EQ(platform::addingDays(utc(2026, 1, 1, 8) + 1234us, 3), utc(2026, 1, 4, 8) + 1234us);
}

TEST_F(ZoneTest, SameDayAndTomorrowUseLocalDays) {
    useZone("Europe/Berlin");
    // 23:30Z on 31 December is already 00:30 on 1 January in Berlin.
    const Instant newYear = utc(2026, 12, 31, 23, 30);
    EXPECT_TRUE(platform::isSameDay(newYear, utc(2027, 1, 1, 12)));
    EXPECT_FALSE(platform::isSameDay(newYear, utc(2026, 12, 31, 12)));
    EXPECT_TRUE(platform::isTomorrow(newYear, utc(2026, 12, 31, 12)));
    EXPECT_FALSE(platform::isTomorrow(utc(2026, 12, 31, 12), newYear));
    EXPECT_FALSE(platform::isTomorrow(utc(2027, 1, 2, 12), utc(2026, 12, 31, 12)));

    useZone("UTC");
    EXPECT_FALSE(platform::isSameDay(newYear, utc(2027, 1, 1, 12)));
    EXPECT_TRUE(platform::isSameDay(newYear, utc(2026, 12, 31, 0)));
}

} // namespace
