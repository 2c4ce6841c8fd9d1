/*
 * Checks the trees that MeetingsView builds, in two ways. Golden dumps pin the whole structure for
 * a set of snapshots in both layouts, while the other tests read only the texts in drawing order
 * or compare trees with each other. The snapshots are built around the same fixed moment that is
 * passed as the entry's date. Rows, pills and clock times therefore do not depend on when the
 * tests run.
 */
#include "widgets/views/meetings_view.h"

#include "widgets/elements/element_dump.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/components.h"
#include "widgets/views/meetings_test_support.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using namespace std::chrono_literals;
using meetings::test::expectGolden;
using meetings::test::local;
using meetings::test::textsOf;
using platform::Instant;
using Meeting = model::WidgetSnapshot::Meeting;
using enum WidgetFamily;

// Wednesday 30 December 2026, 10:00 in New York.
const Instant kNow = local(2026, 12, 30, 10, 0);

// Project, sub text and the all-day and proposal flags are left for the caller to set where a case
// needs them.
Meeting meeting(std::string id, std::string title, Instant start,
                std::optional<Instant> end = std::nullopt) {
    Meeting m;
    m.id = std::move(id);
    m.title = std::move(title);
    m.start = start;
    m.end = end;
    return m;
}

model::WidgetSnapshot snapshotWith(std::vector<Meeting> list, bool names = true) {
    model::WidgetSnapshot snap;
    snap.at = kNow;
    snap.names = names;
    snap.meetings = std::move(list);
    return snap;
}

// Names off: an all-day proposal under way, a meeting with project and sub text that must not
// show them, a proposal without a project or sub text, and a fourth that only counts.
model::WidgetSnapshot namesOffSnapshot() {
    // Begun at midnight and first in the list, this is the meeting the small layout picks, with
    // "now" as its countdown.
    Meeting offsite = meeting("o", "Offsite", local(2026, 12, 30, 0, 0), local(2026, 12, 31, 0, 0));
    offsite.allDay = true;
    offsite.proposed = true;
    offsite.project = "Lantern";
    offsite.sub = "Lisbon";
    // Starts exactly 60 min ahead and lasts 90 min, so its medium row reads "1 hr 30".
    Meeting review = meeting("r", "Design review", kNow + 60min, kNow + 150min);
    review.project = "Kestrel";
    review.sub = "Room 4";
    // Has no end, so its row has no duration, and its sub line is empty apart from the proposal
    // pill.
    Meeting vendor = meeting("v", "Vendor call", local(2026, 12, 30, 13, 0));
    vendor.proposed = true;
    Meeting retro = meeting("t", "Retro", local(2026, 12, 30, 16, 0), local(2026, 12, 30, 17, 0));
    return snapshotWith({offsite, review, vendor, retro}, false);
}

// Nothing left today: one meeting is over, one began yesterday and ends tomorrow, then
// tomorrow and an all-day meeting on Saturday.
model::WidgetSnapshot laterDaysSnapshot() {
    Meeting over =
        meeting("e", "Early sync", local(2026, 12, 30, 9, 0), local(2026, 12, 30, 9, 30));
    // First of the upcoming meetings although it began on Tuesday, so the small layout shows it
    // with the weekday of its start, not as tomorrow's.
    Meeting conference =
        meeting("c", "Conference", local(2026, 12, 29, 9, 0), local(2026, 12, 31, 17, 0));
    conference.project = "Kestrel";
    conference.sub = "Berlin";
    Meeting board =
        meeting("b", "Board meeting", local(2026, 12, 31, 14, 30), local(2026, 12, 31, 15, 30));
    Meeting planning =
        meeting("p", "Planning day", local(2027, 1, 2, 0, 0), local(2027, 1, 3, 0, 0));
    // As an all-day meeting on a later day it is labelled by its weekday, without a clock time or
    // a duration.
    planning.allDay = true;
    planning.project = "A";
    return snapshotWith({over, conference, board, planning});
}

// Has the same name as the function under test. Inside the tests the plain name means this class,
// so the calls are written ::views::MeetingsView.
class MeetingsView : public meetings::test::NewYorkTest {};

TEST_F(MeetingsView, GoldenDumps) {
    struct Case {
        const char* fixture;
        model::WidgetSnapshot snap;
        WidgetFamily family;
    };
    // The last two snapshots exist but hold no meetings, which draws the empty texts and not the
    // placeholder for a missing snapshot.
    const Case cases[] = {
        {"meetings_sample_small.txt", timeline::sampleSnapshot(kNow), systemSmall},
        {"meetings_sample_medium.txt", timeline::sampleSnapshot(kNow), systemMedium},
        {"meetings_names_off_small.txt", namesOffSnapshot(), systemSmall},
        {"meetings_names_off_medium.txt", namesOffSnapshot(), systemMedium},
        {"meetings_later_days_small.txt", laterDaysSnapshot(), systemSmall},
        {"meetings_later_days_medium.txt", laterDaysSnapshot(), systemMedium},
        {"meetings_empty_small.txt", snapshotWith({}), systemSmall},
        {"meetings_empty_medium.txt", snapshotWith({}), systemMedium},
    };
    for (const Case& c : cases) {
        // expectGolden fails on a line inside the helper, so the trace ties a failure to its
        // fixture. The loop carries on after a mismatch, and one run covers all files.
        SCOPED_TRACE(c.fixture);
        expectGolden(c.fixture, dumpWidgetTree(::views::MeetingsView({kNow, c.snap}, c.family)));
    }
}

TEST_F(MeetingsView, WithoutSnapshotNotYetAndNoLink) {
    for (WidgetFamily family : {systemSmall, systemMedium, systemLarge}) {
        WidgetTree tree = ::views::MeetingsView({kNow, std::nullopt}, family);
        // Equality with the placeholder covers the whole tree, and systemLarge shows that the
        // check comes before the choice of layout.
        EXPECT_EQ(tree, NotYetWidget());
        EXPECT_EQ(tree.widgetURL, std::nullopt);
    }
}

TEST_F(MeetingsView, EveryOtherFamilyDrawsTheMediumLayout) {
    const timeline::Entry entry{kNow, namesOffSnapshot()};
    WidgetTree medium = ::views::MeetingsView(entry, systemMedium);
    EXPECT_EQ(::views::MeetingsView(entry, systemLarge), medium);
    EXPECT_EQ(medium.widgetURL, "tavlin://widget/meetings");
    // Compares the bodies alone, because the link is the same in both families and the difference
    // has to come from the layout.
    EXPECT_NE(::views::MeetingsView(entry, systemSmall).body, medium.body);
}

TEST_F(MeetingsView, MediumListsTheFirstThreeOfTodayAndCountsThemAll) {
    std::vector<Meeting> list;
    for (int i = 0; i < 5; ++i) {
        // The starts run backwards, from Talk 0 at 3:00 PM to Talk 4 at 11:00 AM, so the expected
        // rows prove that list order decides and not the time. Each talk lasts an hour.
        list.push_back(meeting("m" + std::to_string(i), "Talk " + std::to_string(i),
                               kNow + std::chrono::hours{5 - i}, kNow + std::chrono::hours{6 - i}));
    }
    // A meeting tomorrow never joins a list that today fills.
    list.insert(list.begin() + 1, meeting("x", "Tomorrow talk", local(2026, 12, 31, 9, 0)));
    // The meeting of tomorrow sits second in the list, yet Talk 1 follows Talk 0 directly and the
    // count stays at 5. Talks 3 and 4 appear only in that count.
    EXPECT_EQ(
        textsOf(::views::MeetingsView({kNow, snapshotWith(list)}, systemMedium).body),
        (std::vector<std::string>{"WED", "30", "5 meetings\ntoday", "3:00\u202fPM", "1 hr",
                                  "Talk 0", "No project", "2:00\u202fPM", "1 hr", "Talk 1",
                                  "No project", "1:00\u202fPM", "1 hr", "Talk 2", "No project"}));

    // Leaves just Talk 0. The count line is the third text, after the weekday and the day.
    list.resize(1);
    EXPECT_EQ(textsOf(::views::MeetingsView({kNow, snapshotWith(list)}, systemMedium).body)[2],
              "1 meeting\ntoday");
}

TEST_F(MeetingsView, SmallShowsAPillOnlyWithinTheHourOrOnceBegun) {
    struct Case {
        std::chrono::seconds ahead;
        std::vector<std::string> texts;
    };
    // At 30 s ahead the start already reads 10:00, but with no whole minute left and the meeting
    // not begun there is no pill. The meeting begun 10 min ago has no end, so it counts as running
    // until 10:20 and is still listed.
    const Case cases[] = {
        {61min, {"WED", "30", "Standup", "11:01\u202fAM"}},
        {60min, {"WED", "30", "Standup", "11:00\u202fAM", "in 60 min"}},
        {30s, {"WED", "30", "Standup", "10:00\u202fAM"}},
        {-10min, {"WED", "30", "Standup", "9:50\u202fAM", "now"}},
    };
    for (const Case& c : cases) {
        model::WidgetSnapshot snap = snapshotWith({meeting("s", "Standup", kNow + c.ahead)});
        // The text lists are compared whole, so a pill that should be absent fails the case as
        // surely as a wrong one.
        EXPECT_EQ(textsOf(::views::MeetingsView({kNow, snap}, systemSmall).body), c.texts)
            << c.ahead.count() << " s ahead";
    }
}

} // namespace
} // namespace views
