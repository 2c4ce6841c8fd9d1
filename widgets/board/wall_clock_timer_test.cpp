#include "widgets/board/wall_clock_timer.h"

#include "widgets/board/board_test_support.h"

#include <time.h>

namespace {

using namespace board;
using namespace board_test;
using namespace std::chrono_literals;

TEST(WallClockTimer, FiresOnceAtTheMomentAndNotBefore) {
    // Only the moments count here: a test beside this one may set the clock, which every
    // such timer hears.
    std::vector<WallClockTimer::Reason> fired;
    WallClockTimer timer([&](WallClockTimer::Reason reason) {
        if (reason == WallClockTimer::Reason::due) {
            fired.push_back(reason);
        }
    });
    ASSERT_TRUE(timer.ok());
    const platform::Instant start = platform::systemNow();
    timer.arm(start + 150ms);
    runFor(60ms);
    EXPECT_TRUE(fired.empty());
    ASSERT_TRUE(runUntil([&] { return !fired.empty(); }, 2s));
    EXPECT_GE(platform::systemNow(), start + 150ms);
    EXPECT_EQ(fired, std::vector<WallClockTimer::Reason>{WallClockTimer::Reason::due});
    runFor(100ms); // one-shot
    EXPECT_EQ(fired.size(), 1u);

    // A moment already past is due at once; re-arming replaces the moment.
    timer.arm(start - 1h);
    ASSERT_TRUE(runUntil([&] { return fired.size() == 2; }, 1s));
    timer.arm(platform::systemNow() + 10min);
    timer.arm(std::nullopt);
    runFor(50ms);
    EXPECT_EQ(fired.size(), 2u);
}

TEST(WallClockTimer, HearsTheClockBeingSet) {
    std::vector<WallClockTimer::Reason> fired;
    WallClockTimer timer([&](WallClockTimer::Reason reason) { fired.push_back(reason); });
    timer.arm(std::nullopt);
    // Setting the clock to what it says already is a change the kernel tells of; it needs
    // the right to set the clock.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (clock_settime(CLOCK_REALTIME, &now) != 0) {
        GTEST_SKIP() << "this process may not set the clock";
    }
    ASSERT_TRUE(runUntil([&] { return !fired.empty(); }, 2s));
    EXPECT_EQ(fired[0], WallClockTimer::Reason::clockSet);
}

} // namespace
