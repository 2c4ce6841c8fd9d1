/*
 * Checks cover the moments picked for a timeline and the way a provider answers its host. The
 * moment tests feed snapshots made by the meeting helpers into timelineMoments or buildTimeline
 * and compare whole lists of instants. The provider tests use Fixture, whose log shows in what
 * order the source and the clock were used. Expected times are written as offsets from `now`,
 * which is a fixed instant, so no result depends on when the tests run.
 */
#include "widgets/timeline/provider.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/timeline/timeline.h"

#include "platform/time_zone_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using platform::Instant;
using platform::test::utc;

namespace {

// Leaving out the end exercises the fallback of half an hour after the start.
model::WidgetSnapshot::Meeting meeting(std::string id, Instant start,
                                       std::optional<Instant> end = std::nullopt) {
    model::WidgetSnapshot::Meeting m;
    m.id = std::move(id);
    // This reads `m.id` because the parameter `id` has already been moved from.
    m.title = "Meeting " + m.id;
    m.start = start;
    m.end = end;
    return m;
}

model::WidgetSnapshot withMeetings(Instant at,
                                   std::vector<model::WidgetSnapshot::Meeting> meetings) {
    model::WidgetSnapshot snapshot;
    snapshot.at = at;
    snapshot.names = true;
    snapshot.meetings = std::move(meetings);
    return snapshot;
}

std::vector<Instant> dates(const timeline::Timeline& timeline) {
    std::vector<Instant> result;
    for (const timeline::Entry& entry : timeline.entries) {
        result.push_back(entry.date);
    }
    return result;
}

// Every test runs in UTC unless it moves to another zone; the environment's TZ is put back
// afterwards.
class TimelineTest : public platform::test::ZoneTest {
protected:
    TimelineTest() : ZoneTest("UTC") {}
};

// 09:00 UTC: the next midnight is 15 hours ahead.
const Instant now = utc(2026, 12, 31, 9);
// This must stay below `now`, as the two are initialised in the order they are declared. It is the
// local midnight only in UTC, the zone the fixture selects.
const Instant midnight = now + 15h;

// `expected` may list its moments in any order, since the test sorts a copy before comparing.
struct MomentsCase {
    const char* what;
    std::vector<model::WidgetSnapshot::Meeting> meetings;
    std::vector<Instant> expected;
};

TEST_F(TimelineTest, MomentsAroundMeetings) {
    // In the case ten minutes ahead, both moments before the start are already past, leaving the
    // start and the assumed end at 40 minutes. Back to back, the first meeting's start is also an
    // hour before the second, and its end is the second's start, so each is listed once. In the
    // case at `now` and at midnight, the hour before the start equals `now` and is refused, while
    // the end equals the calendar's midnight and is merged with it.
    const MomentsCase cases[] = {
        {"no meetings", {}, {now, midnight}},
        {"two hours ahead, ending at three",
         {meeting("a", now + 2h, now + 3h)},
         {now, now + 1h, now + 1h + 45min, now + 2h, now + 3h, midnight}},
        {"ten minutes ahead without an end",
         {meeting("a", now + 10min)},
         {now, now + 10min, now + 40min, midnight}},
        {"started twenty minutes ago, ends in ten",
         {meeting("a", now - 20min, now + 10min)},
         {now, now + 10min, midnight}},
        {"starts exactly 24 hours ahead",
         {meeting("a", now + 24h, now + 25h)},
         {now, midnight, now + 23h, now + 23h + 45min}},
        {"starts 25 hours ahead", {meeting("a", now + 25h)}, {now, midnight}},
        {"ended already", {meeting("a", now - 2h, now - 1h)}, {now, midnight}},
        {"back to back",
         {meeting("a", now + 2h, now + 3h), meeting("b", now + 3h, now + 4h)},
         {now, now + 1h, now + 1h + 45min, now + 2h, now + 2h + 45min, now + 3h, now + 4h,
          midnight}},
        {"a moment at now itself and one at midnight",
         {meeting("a", now + 1h, midnight)},
         {now, now + 45min, now + 1h, midnight}},
        {"listed out of order",
         {meeting("late", now + 5h, now + 6h), meeting("early", now + 2h, now + 2h + 30min)},
         {now, now + 1h, now + 1h + 45min, now + 2h, now + 2h + 30min, now + 4h, now + 4h + 45min,
          now + 5h, now + 6h, midnight}},
    };
    for (const MomentsCase& c : cases) {
        // Names the case in the message of any failure inside this pass of the loop.
        SCOPED_TRACE(c.what);
        const model::WidgetSnapshot snapshot = withMeetings(now, c.meetings);
        std::vector<Instant> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        const timeline::Timeline timeline = timeline::buildTimeline(snapshot, now);
        EXPECT_EQ(dates(timeline), expected);
        for (const timeline::Entry& entry : timeline.entries) {
            EXPECT_EQ(entry.snap, snapshot);
        }
    }
}

TEST_F(TimelineTest, AllDayAndProposedMeetingsCountToo) {
    model::WidgetSnapshot::Meeting allDay = meeting("d", now + 2h, now + 3h);
    allDay.allDay = true;
    model::WidgetSnapshot::Meeting proposed = meeting("p", now + 5h, now + 6h);
    proposed.proposed = true;
    // Four distinct moments for each of the two meetings, plus `now` and midnight, make ten;
    // skipping either meeting would give six.
    EXPECT_EQ(timeline::timelineMoments(withMeetings(now, {allDay, proposed}), now).size(), 10u);
}

TEST_F(TimelineTest, FiftyMeetingsKeepTheEarliestForty) {
    // 09:10, so that midnight (14 h 50 min ahead) falls after the cut.
    const Instant t = now + 10min;
    std::vector<model::WidgetSnapshot::Meeting> meetings;
    for (int hour = 1; hour <= 50; ++hour) {
        // With no ends given, a meeting at hour 2 yields 1:00, 1:45, 2:00 and 2:30. Its 1:00 is
        // also the start of the meeting before it, which leaves three new moments an hour.
        meetings.push_back(meeting(std::to_string(hour), t + std::chrono::hours{hour}));
    }
    const std::vector<Instant> moments = timeline::timelineMoments(withMeetings(t, meetings), t);

    // now, 0:45, then 1:00, 1:30, 1:45, 2:00, 2:30, 2:45 ... : three moments an hour.
    std::vector<Instant> expected{t, t + 45min};
    // The first two moments leave 38 places. Hours 1 to 12 fill 36 of them, and hour 13 adds 13:00
    // and 13:30 before the limit is reached.
    for (auto hour = 1h; expected.size() < timeline::maxTimelineEntries; hour += 1h) {
        for (auto offset : {0min, 30min, 45min}) {
            if (expected.size() < timeline::maxTimelineEntries) {
                expected.push_back(t + hour + offset);
            }
        }
    }
    ASSERT_EQ(moments.size(), 40u);
    EXPECT_EQ(moments, expected);
    // Midnight at 14:50 would come later than this last moment, so the cut removes it.
    EXPECT_EQ(moments.back(), t + 13h + 30min);
}

TEST_F(TimelineTest, MidnightTenMinutesAhead) {
    useZone("Europe/Berlin");
    const Instant late = utc(2026, 12, 31, 22, 50); // 23:50 in Berlin
    // Midnight in Berlin is 23:00 UTC, so a calculation in UTC would place it 70 minutes ahead
    // instead of ten.
    EXPECT_EQ(timeline::timelineMoments(std::nullopt, late),
              (std::vector<Instant>{late, late + 10min}));
    // An hour before the start is already past. The quarter-hour mark, the start and the assumed
    // end follow at 25, 40 and 70 minutes, all on the far side of midnight.
    EXPECT_EQ(timeline::timelineMoments(withMeetings(late, {meeting("a", late + 40min)}), late),
              (std::vector<Instant>{late, late + 10min, late + 25min, late + 40min, late + 70min}));
}

TEST_F(TimelineTest, MidnightOnDaylightSavingDays) {
    useZone("Europe/Berlin");
    // Noon on the 23-hour day: midnight is 12 hours ahead, not 13.
    const Instant springNoon = utc(2026, 3, 29, 10);
    // Berlin is at UTC+2 by this noon, so its midnight is 22:00 UTC.
    EXPECT_EQ(timeline::timelineMoments(std::nullopt, springNoon),
              (std::vector<Instant>{springNoon, utc(2026, 3, 29, 22)}));
    // Noon on the 25-hour day: midnight is 12 hours ahead, not 11.
    const Instant autumnNoon = utc(2026, 10, 25, 11);
    // Berlin is back at UTC+1 by this noon, so its midnight is 23:00 UTC.
    EXPECT_EQ(timeline::timelineMoments(std::nullopt, autumnNoon),
              (std::vector<Instant>{autumnNoon, utc(2026, 10, 25, 23)}));
}

// A provider over a fixed clock and a fixed source, logging the order of their use.
struct Fixture {
    std::optional<model::WidgetSnapshot> stored;
    std::vector<std::string> log;
    // Both callbacks capture this fixture's address, so a copy's provider would still use the
    // original's members. They read `stored` at each request, which lets a test set it after
    // construction.
    timeline::Provider provider{[this] {
                                    log.push_back("clock");
                                    return now;
                                },
                                [this] {
                                    log.push_back("load");
                                    return stored;
                                }};
};

TEST_F(TimelineTest, WithoutSnapshot) {
    Fixture f;
    int calls = 0;
    f.provider.getTimeline({}, [&](const timeline::Timeline& timeline) {
        ++calls;
        EXPECT_EQ(timeline, (timeline::Timeline{{{now, std::nullopt}, {midnight, std::nullopt}},
                                                timeline::TimelineReloadPolicy::atEnd}));
    });
    // The counter is read straight after the call, so it shows that the completion ran exactly
    // once and before getTimeline returned.
    EXPECT_EQ(calls, 1);

    f.provider.getSnapshot({}, [&](const timeline::Entry& entry) {
        ++calls;
        EXPECT_EQ(entry, (timeline::Entry{now, std::nullopt}));
    });
    // Only the preview flag differs from the request before, so the sample can come from nothing
    // else.
    f.provider.getSnapshot({.isPreview = true}, [&](const timeline::Entry& entry) {
        ++calls;
        EXPECT_EQ(entry, (timeline::Entry{now, timeline::sampleSnapshot(now)}));
    });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(f.provider.placeholder({}), (timeline::Entry{now, timeline::sampleSnapshot(now)}));
}

TEST_F(TimelineTest, StoredSnapshotWinsOverTheSampleInAPreview) {
    Fixture f;
    // The snapshot's own time is an hour before `now`, so the check below also shows that an entry
    // is dated by the clock and not by the snapshot.
    f.stored = withMeetings(now - 1h, {meeting("a", now + 2h)});
    f.provider.getSnapshot({.isPreview = true}, [&](const timeline::Entry& entry) {
        EXPECT_EQ(entry, (timeline::Entry{now, f.stored}));
    });
    // The placeholder reads nothing and always shows the sample.
    f.log.clear();
    EXPECT_EQ(f.provider.placeholder({}).snap, timeline::sampleSnapshot(now));
    // A "load" in the log would mean that the placeholder had touched the source.
    EXPECT_EQ(f.log, std::vector<std::string>{"clock"});
}

TEST_F(TimelineTest, TimelineLoadsOnceThenReadsTheClockAndIgnoresTheContext) {
    Fixture f;
    f.stored = withMeetings(now, {meeting("a", now + 2h, now + 3h)});
    std::vector<timeline::Timeline> timelines;
    for (WidgetFamily family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        for (bool preview : {false, true}) {
            // Clearing before each request makes the log describe that request alone.
            f.log.clear();
            f.provider.getTimeline({family, preview},
                                   [&](const timeline::Timeline& t) { timelines.push_back(t); });
            // The order matters as well as the count: with the clock read first, a slow load could
            // leave the first entry dated before the snapshot was read.
            EXPECT_EQ(f.log, (std::vector<std::string>{"load", "clock"}));
        }
    }
    // Three families, each with and without preview, give six answers, and all must equal the
    // first.
    ASSERT_EQ(timelines.size(), 6u);
    EXPECT_EQ(timelines.front(), timeline::buildTimeline(f.stored, now));
    for (const timeline::Timeline& t : timelines) {
        EXPECT_EQ(t, timelines.front());
    }
}

} // namespace
