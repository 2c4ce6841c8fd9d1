#include "widgets/views/todos_labels.h"

#include "platform/time_zone_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono;
using platform::Instant;
using platform::test::utc;
using todos::DueLabel;
using todos::Todo;

// London wall-clock time on a date in British Summer Time (UTC+1).
Instant bst(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return utc(y, mo, d, h, mi, s) - hours{1};
}

Todo undated() {
    Todo t;
    t.id = "1";
    t.title = "t";
    return t;
}
Todo dueAt(Instant due, bool timed) {
    Todo t = undated();
    t.due = due;
    t.timed = timed;
    return t;
}

// Runs each test in London unless it moves to another zone, whatever the machine's.
class ZoneTest : public platform::test::ZoneTest {
protected:
    ZoneTest() : platform::test::ZoneTest("Europe/London") {}
};

struct DueCase {
    const char* what;
    Instant due;
    bool timed;
    DueLabel expected;
};

// Wednesday 7 May 2025, 10:00 in London.
const Instant kWednesday = bst(2025, 5, 7, 10, 0);

TEST_F(ZoneTest, DueLabelsAroundWednesdayMorning) {
    const DueCase cases[] = {
        {"timed, earlier today", bst(2025, 5, 7, 9, 0), true, {"9 AM", true, false}},
        {"timed, minutes past the hour", bst(2025, 5, 7, 9, 5), true, {"9:05 AM", true, false}},
        {"timed, exactly now", kWednesday, true, {"10 AM", false, true}},
        {"timed, this afternoon", bst(2025, 5, 7, 16, 30), true, {"4:30 PM", false, true}},
        {"timed, last second of today",
         bst(2025, 5, 7, 23, 59, 59),
         true,
         {"11:59 PM", false, true}},
        {"timed, this midnight", bst(2025, 5, 7, 0, 0), true, {"12 AM", true, false}},
        {"untimed, today", bst(2025, 5, 7, 0, 0), false, {"Today", false, true}},
        {"untimed, today but earlier than now",
         bst(2025, 5, 7, 8, 0),
         false,
         {"Today", false, true}},
        {"untimed, Tuesday", bst(2025, 5, 6, 0, 0), false, {"Yesterday", true, false}},
        {"timed, Tuesday night", bst(2025, 5, 6, 23, 59), true, {"Yesterday", true, false}},
        {"Monday", bst(2025, 5, 5, 12, 0), false, {"2 days late", true, false}},
        {"a year back", bst(2024, 5, 7, 12, 0), false, {"365 days late", true, false}},
        {"Thursday", bst(2025, 5, 8, 0, 0), false, {"Tomorrow", false, false}},
        {"timed, Thursday", bst(2025, 5, 8, 9, 0), true, {"Tomorrow", false, false}},
        {"Friday", bst(2025, 5, 9, 12, 0), false, {"Fri", false, false}},
        {"next Tuesday", bst(2025, 5, 13, 23, 0), true, {"Tue", false, false}},
        {"next Wednesday", bst(2025, 5, 14, 0, 0), false, {"14 May", false, false}},
        {"next year, no year shown", utc(2026, 1, 3, 12, 0), false, {"3 Jan", false, false}},
    };
    for (const DueCase& c : cases) {
        EXPECT_EQ(todos::dueLabel(dueAt(c.due, c.timed), kWednesday), c.expected) << c.what;
    }
    EXPECT_EQ(todos::dueLabel(undated(), kWednesday), std::nullopt);
}

TEST_F(ZoneTest, DayCountFollowsLocalCalendarDays) {
    // Seen at 23:50, a to-do due 40 minutes later is due tomorrow.
    EXPECT_EQ(todos::dueLabel(dueAt(bst(2025, 5, 8, 0, 30), true), bst(2025, 5, 7, 23, 50)),
              (DueLabel{"Tomorrow", false, false}));
    // Across the spring change (30 March 2025 has 23 hours) and the autumn one (26 October
    // has 25), midnights still count as whole days.
    const Instant saturday = utc(2025, 3, 29, 10, 0);
    EXPECT_EQ(todos::daysBetween(saturday, bst(2025, 3, 31, 0, 0)), 2);
    EXPECT_EQ(todos::daysBetween(saturday, bst(2025, 3, 30, 23, 59)), 1);
    EXPECT_EQ(todos::daysBetween(bst(2025, 10, 25, 10, 0), utc(2025, 10, 27, 0, 0)), 2);
    EXPECT_EQ(todos::daysBetween(bst(2025, 10, 25, 10, 0), utc(2025, 10, 26, 23, 59)), 1);

    // The time and the day are local: 03:30 UTC is 09:00 in Kolkata and the same day there,
    // while 20:00 UTC is already the next day.
    useZone("Asia/Kolkata");
    const Instant kolkataMorning = utc(2025, 5, 7, 2, 0); // 07:30 local
    EXPECT_EQ(todos::dueLabel(dueAt(utc(2025, 5, 7, 3, 30), true), kolkataMorning),
              (DueLabel{"9 AM", false, true}));
    EXPECT_EQ(todos::dueLabel(dueAt(utc(2025, 5, 7, 20, 0), true), kolkataMorning),
              (DueLabel{"Tomorrow", false, false}));
}

TEST_F(ZoneTest, LateSummaryCountsLateLabelsOfTheWholeList) {
    std::vector<Todo> list = {
        dueAt(bst(2025, 5, 7, 16, 0), true), // soon
        undated(),                           // no label
        dueAt(bst(2025, 5, 7, 0, 0), false), // Today
        dueAt(bst(2025, 5, 8, 9, 0), true),  // Tomorrow
    };
    EXPECT_EQ(todos::lateSummary(list, kWednesday), "Next to-do");
    EXPECT_EQ(todos::lateSummary({}, kWednesday), "Next to-do");

    list.push_back(dueAt(bst(2025, 5, 7, 9, 59), true)); // earlier today, timed
    list.push_back(dueAt(bst(2025, 5, 6, 23, 0), true)); // yesterday
    for (int i = 0; i < 10; ++i) {                       // far down the list, still counted
        list.push_back(dueAt(bst(2025, 4, 1 + i, 12, 0), false));
    }
    EXPECT_EQ(todos::lateSummary(list, kWednesday), "12 late");

    // The summary agrees with the late flag of every label of the due-label table's kind.
    long long late = 0;
    for (const Todo& t : list) {
        const auto label = todos::dueLabel(t, kWednesday);
        late += label && label->late;
    }
    EXPECT_EQ(late, 12);
}

TEST(TodosRowURL, EscapesEverythingButAsciiLettersAndDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"a-1", "tavlin://widget/todos?id=a%2D1"},
        {"AbC123", "tavlin://widget/todos?id=AbC123"},
        {"", "tavlin://widget/todos?id="},
        {"a b/c?d&e=f#g%", "tavlin://widget/todos?id=a%20b%2Fc%3Fd%26e%3Df%23g%25"},
        {"caf\u00e9", "tavlin://widget/todos?id=caf%C3%A9"},
        {"\u65e5\u672c", "tavlin://widget/todos?id=%E6%97%A5%E6%9C%AC"},
        {"x\U0001F600", "tavlin://widget/todos?id=x%F0%9F%98%80"},
        {"a_b.c~d", "tavlin://widget/todos?id=a%5Fb%2Ec%7Ed"},
    };
    for (const auto& [id, url] : cases) {
        EXPECT_EQ(todos::rowURL(id), url) << id;
    }
}

} // namespace
