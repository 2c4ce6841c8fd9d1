#include "widgets/board/entry_schedule.h"

#include "widgets/board/board_test_support.h"

namespace {

using namespace board;
using namespace board_test;

TEST(EntrySchedule, ShowsTheLatestEntryNotAfterNow) {
    const BoardTimeline timeline = timelineAt({100, 200, 300});
    struct Case {
        long long now;
        std::optional<std::size_t> shown;
        std::optional<long long> next;
    };
    const Case cases[] = {
        {50, 0, 100},           // the clock set back before the first entry
        {100, 0, 200},          // an entry's own date shows it
        {199, 0, 200},          //
        {200, 1, 300},          //
        {300, 2, std::nullopt}, // the last entry, nothing after it
        {1000, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownEntry(timeline, at(c.now)), c.shown) << c.now;
        const auto next = nextEntryDate(timeline, at(c.now));
        EXPECT_EQ(next.has_value(), c.next.has_value()) << c.now;
        if (next && c.next) {
            EXPECT_EQ(*next, at(*c.next)) << c.now;
        }
    }
    EXPECT_EQ(shownEntry(BoardTimeline{}, at(100)), std::nullopt);
    EXPECT_EQ(nextEntryDate(BoardTimeline{}, at(100)), std::nullopt);
}

TEST(EntrySchedule, ReloadsOnceTheLastEntryHasCome) {
    EXPECT_EQ(reloadDate(timelineAt({100, 200, 300}), at(100)), at(300));
    // A timeline whose last date is not after the moment it was made would only be asked
    // for again and again.
    EXPECT_EQ(reloadDate(timelineAt({100}), at(100)), std::nullopt);
    EXPECT_EQ(reloadDate(timelineAt({100, 200}), at(250)), std::nullopt);
    EXPECT_EQ(reloadDate(BoardTimeline{}, at(100)), std::nullopt);
}

} // namespace
