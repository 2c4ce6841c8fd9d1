/*
 * Checks the label functions and selectMeetings directly, without building any element tree. Most
 * tests walk a table of cases around one fixed moment, kNow, and print the failing case's input.
 * The fixture's zone and formats matter because the expected strings hold local clock times and
 * weekdays in US English. kNow itself comes from a fixed offset, so it can be built before a
 * fixture has set the zone.
 */
#include "widgets/views/meetings_labels.h"

#include "widgets/views/meetings_test_support.h"

#include <gtest/gtest.h>

namespace meetings {
namespace {

using namespace std::chrono_literals;
using platform::Instant;
using test::local;

// Wednesday 30 December 2026, 10:00 in New York.
const Instant kNow = local(2026, 12, 30, 10, 0);

// Leaving out `end` gives a meeting without one, which selectMeetings treats as half an hour long
// and the labels treat as having no end.
Meeting meeting(Instant start, std::optional<Instant> end = std::nullopt) {
    Meeting m;
    m.id = "m";
    m.title = "Standup";
    m.start = start;
    m.end = end;
    return m;
}

class MeetingsLabels : public test::NewYorkTest {};

TEST_F(MeetingsLabels, DurationLabel) {
    struct Case {
        std::chrono::seconds length;
        const char* label;
    };
    // The lengths sit on either side of each change in wording: 59 min 59 s must not round up to
    // an hour, 125 min gives 2 and a remainder of 5 without a leading zero, and 25 h stays in
    // hours. The negative length pins truncation toward zero, -90 s being -1 min and not -2.
    const Case cases[] = {
        {0s, "0 min"},   {59s, "0 min"},     {45min, "45 min"}, {59min + 59s, "59 min"},
        {60min, "1 hr"}, {90min, "1 hr 30"}, {120min, "2 hr"},  {125min, "2 hr 5"},
        {25h, "25 hr"},  {-90s, "-1 min"},
    };
    for (const Case& c : cases) {
        Meeting m = meeting(kNow, kNow + c.length);
        EXPECT_EQ(durationLabel(m), c.label) << c.length.count() << " s";
    }
    // The half hour assumed for a missing end must not leak into the label.
    EXPECT_EQ(durationLabel(meeting(kNow)), std::nullopt);
}

TEST_F(MeetingsLabels, CountdownBounds) {
    struct Case {
        // Microseconds allow a case just short of the start, which must not yet read "now".
        std::chrono::microseconds ahead;
        std::optional<std::string> text;
    };
    // Whole minutes decide the upper bound, so 60 min 59 s is still "in 60 min" and 61 min shows
    // nothing. Below one minute there is a gap without text, which closes at exactly 0 s with
    // "now" and stays closed however long ago the meeting began.
    const Case cases[] = {
        {60min, "in 60 min"},  {60min + 59s, "in 60 min"},
        {61min, std::nullopt}, {59min + 30s, "in 59 min"},
        {5min, "in 5 min"},    {1min, "in 1 min"},
        {59s, std::nullopt},   {30s, std::nullopt},
        {1us, std::nullopt},   {0s, "now"},
        {-30s, "now"},         {-3h, "now"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countdownText(meeting(kNow + c.ahead), kNow), c.text)
            << c.ahead.count() << " us ahead";
    }
}

TEST_F(MeetingsLabels, SubLine) {
    struct Case {
        std::optional<std::string> project;
        std::string sub;
        bool proposed;
        bool names;
        std::optional<std::string> text;
    };
    // The project and the sub text are put in isolated, so that each keeps its own direction.
    const std::string kestrel = "\u2068Kestrel\u2069";
    const std::string zoom = "\u2068Zoom\u2069";
    // With names off, only proposals get a line, and "No project" is never filled in for them. A
    // proposal without either part expects an empty string, not the absence of one. The blank
    // cases include a no-break space, so trimming has to know more than the ASCII space.
    const Case cases[] = {
        {"Kestrel", "Zoom", false, true, kestrel + " \u00b7 " + zoom},
        {"Kestrel", "", false, true, kestrel},
        {std::nullopt, "", false, true, "No project"},
        {std::nullopt, "Zoom", false, true, "No project \u00b7 " + zoom},
        {"Kestrel", "Zoom", false, false, std::nullopt},
        {"Kestrel", "Zoom", true, false, kestrel + " \u00b7 " + zoom},
        {std::nullopt, "Zoom", true, false, zoom},
        {std::nullopt, "", true, false, ""},
        // White space alone is no part (a blank project names none); other parts lose the
        // white space at their ends.
        {"   ", "Zoom", false, true, "No project \u00b7 " + zoom},
        {"\u00a0", " ", true, false, ""},
        {" Kestrel", "Zoom\t", false, true, kestrel + " \u00b7 " + zoom},
        {"مشروع", "غرفة 3", false, true, "\u2068مشروع\u2069 \u00b7 \u2068غرفة 3\u2069"},
    };
    for (const Case& c : cases) {
        Meeting m = meeting(kNow);
        m.project = c.project;
        m.sub = c.sub;
        m.proposed = c.proposed;
        // Comparing optionals keeps an empty line and no line apart, which the medium row depends
        // on.
        EXPECT_EQ(subLineText(m, c.names), c.text)
            << c.project.value_or("-") << "/" << c.sub << "/" << c.proposed << "/" << c.names;
    }
}

TEST_F(MeetingsLabels, TitleAndCountLine) {
    Meeting m = meeting(kNow);
    EXPECT_EQ(titleText(m, true), "Standup");
    EXPECT_EQ(titleText(m, false), "Meeting");
    // Zero has wording of its own, and only 1 takes the singular.
    EXPECT_EQ(countLineText(0), "No more\ntoday");
    EXPECT_EQ(countLineText(1), "1 meeting\ntoday");
    EXPECT_EQ(countLineText(5), "5 meetings\ntoday");
}

// The short time style of US English puts a narrow no-break space before AM and PM.
#define NB "\u202f"

TEST_F(MeetingsLabels, TimeRangeLabel) {
    // An all-day meeting carries midnight bounds, here the 30th to the 31st, and they must not
    // appear as clock times.
    Meeting allDay = meeting(local(2026, 12, 30, 0, 0), local(2026, 12, 31, 0, 0));
    allDay.allDay = true;
    EXPECT_EQ(timeRangeLabel(allDay), "All day");
    EXPECT_EQ(timeRangeLabel(meeting(local(2026, 12, 30, 9, 30), local(2026, 12, 30, 10, 15))),
              "9:30" NB "AM \u2013 10:15" NB "AM");
    EXPECT_EQ(timeRangeLabel(meeting(local(2026, 12, 30, 11, 45), local(2026, 12, 30, 13, 0))),
              "11:45" NB "AM \u2013 1:00" NB "PM");
    // Without an end the start stands alone, with no dash and no assumed end.
    EXPECT_EQ(timeRangeLabel(meeting(local(2026, 12, 30, 14, 0))), "2:00" NB "PM");
}

TEST_F(MeetingsLabels, NextDayLabel) {
    struct Case {
        Instant start;
        bool allDay;
        const char* label;
    };
    // Tomorrow is judged against the entry's moment: the 31st, whatever the clock says.
    const Case cases[] = {
        {local(2026, 12, 31, 9, 0), false, "Tomorrow, 9:00" NB "AM"},
        {local(2026, 12, 31, 0, 0), false, "Tomorrow, 12:00" NB "AM"},
        {local(2026, 12, 31, 23, 59), false, "Tomorrow, 11:59" NB "PM"},
        {local(2026, 12, 31, 0, 0), true, "Tomorrow"},
        {local(2027, 1, 1, 0, 0), false, "Fri, 12:00" NB "AM"},
        {local(2027, 1, 2, 14, 30), false, "Sat, 2:30" NB "PM"},
        {local(2027, 1, 2, 0, 0), true, "Sat"},
        {local(2026, 12, 29, 9, 0), false, "Tue, 9:00" NB "AM"},
        {local(2026, 12, 30, 11, 0), false, "Wed, 11:00" NB "AM"},
    };
    // The cases that are not tomorrow include yesterday and today itself. Both simply get their
    // weekday, as a running meeting from an earlier day does in the small layout.
    for (const Case& c : cases) {
        Meeting m = meeting(c.start);
        m.allDay = c.allDay;
        EXPECT_EQ(nextDayLabel(m, kNow), c.label);
    }
    // An entry prepared for just after midnight already counts the 1st as tomorrow.
    EXPECT_EQ(nextDayLabel(meeting(local(2027, 1, 1, 9, 0)), local(2026, 12, 31, 0, 0)),
              "Tomorrow, 9:00" NB "AM");
}

TEST_F(MeetingsLabels, RowTimeLabel) {
    // 31 December 2026 is a Thursday. Once today is empty the column shows that weekday for both
    // meetings, and neither the clock time nor "All day" matters any more.
    Meeting timed = meeting(local(2026, 12, 31, 9, 30), local(2026, 12, 31, 10, 0));
    Meeting allDay = meeting(local(2026, 12, 31, 0, 0));
    allDay.allDay = true;
    EXPECT_EQ(rowTimeLabel(timed, false), "9:30" NB "AM");
    EXPECT_EQ(rowTimeLabel(allDay, false), "All day");
    EXPECT_EQ(rowTimeLabel(timed, true), "Thu");
    EXPECT_EQ(rowTimeLabel(allDay, true), "Thu");
}

TEST_F(MeetingsLabels, DateHeaderFollowsTheZone) {
    EXPECT_EQ(headerWeekday(kNow), "WED");
    EXPECT_EQ(headerDay(kNow), "30");
    EXPECT_EQ(headerDay(local(2027, 1, 7, 9, 0)), "7");
    // 19:30 in New York is already Thursday the 31st in Tokyo.
    useZone("Asia/Tokyo");
    // 19:30 at UTC-5 is 00:30 UTC on the 31st, and nine hours later on the Tokyo clock: 09:30 on
    // Thursday. The instant is the same, so only the zone moves the header.
    EXPECT_EQ(headerWeekday(local(2026, 12, 30, 19, 30)), "THU");
    EXPECT_EQ(headerDay(local(2026, 12, 30, 19, 30)), "31");
}

TEST_F(MeetingsLabels, UpcomingUsesEndOrHalfAnHour) {
    struct Case {
        const char* what;
        Meeting m;
        bool listed;
    };
    // Without an end the limit is start plus 30 min: begun 29 min ago it has a minute left, begun
    // 30 min ago it ends exactly now and is dropped. A given end replaces that length in both
    // directions, so a meeting can be over after 10 min or still run after two hours.
    const Case cases[] = {
        {"no end, began 29 min ago", meeting(kNow - 29min), true},
        {"no end, began 30 min ago", meeting(kNow - 30min), false},
        {"no end, began 31 min ago", meeting(kNow - 31min), false},
        {"ends now", meeting(kNow - 1h, kNow), false},
        {"ends a second later", meeting(kNow - 1h, kNow + 1s), true},
        {"ended before its default length", meeting(kNow - 10min, kNow - 1s), false},
        {"runs past its default length", meeting(kNow - 2h, kNow + 1h), true},
    };
    for (const Case& c : cases) {
        // With a single meeting in the list the count is 0 or 1, which answers directly whether it
        // was kept.
        Selection s = selectMeetings({c.m}, kNow);
        EXPECT_EQ(s.upcomingCount, c.listed ? 1u : 0u) << c.what;
    }
}

TEST_F(MeetingsLabels, TodayIsTheLocalCalendarDayOfNow) {
    // 23:59 tonight is today; 00:00 tomorrow and anything yesterday are not. A meeting that
    // began yesterday and ends tomorrow is upcoming but not today.
    std::vector<Meeting> list = {
        meeting(local(2026, 12, 29, 9, 0), local(2026, 12, 31, 9, 0)),
        meeting(local(2026, 12, 31, 0, 0)),
        meeting(local(2026, 12, 30, 23, 59)),
        meeting(local(2026, 12, 30, 0, 0), local(2026, 12, 30, 23, 0)),
    };
    // All four meetings are upcoming, so index 3 is counted but falls beyond the three that are
    // stored. It still appears in `today`, because that list is capped on its own and not cut from
    // the stored part of `upcoming`.
    Selection s = selectMeetings(list, kNow);
    EXPECT_EQ(s.upcoming, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(s.upcomingCount, 4u);
    EXPECT_EQ(s.today, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(s.todayCount, 2u);
    EXPECT_EQ(s.shown(), s.today);

    // 20:00 in New York is already the 31st in UTC: the day is the local one.
    Selection early = selectMeetings({meeting(local(2026, 12, 30, 20, 0))}, kNow);
    EXPECT_EQ(early.todayCount, 1u);
}

TEST_F(MeetingsLabels, ShownFallsBackToLaterDaysInOrder) {
    std::vector<Meeting> list = {
        meeting(local(2027, 1, 2, 9, 0)),
        meeting(local(2026, 12, 30, 9, 0)), // the second is over
        meeting(local(2026, 12, 31, 9, 0)),
        meeting(local(2027, 1, 1, 9, 0)),
        meeting(local(2026, 12, 31, 8, 0)),
    };
    // Index 1 began at 9:00 without an end, so it was over at 9:30. Of the remaining four the
    // first three in list order are kept: the 2 January meeting stays in front, and index 4 is
    // left out although it starts earliest. Selection does not sort.
    Selection s = selectMeetings(list, kNow);
    EXPECT_TRUE(s.todayEmpty());
    EXPECT_EQ(s.upcomingCount, 4u);
    EXPECT_EQ(s.shown(), (std::vector<std::size_t>{0, 2, 3}));
}

} // namespace
} // namespace meetings
