/*
 * Checks that the clock stands at --now: 10:30 at +01:00 is 09:30 UTC, which is 1798709400
 * seconds.
 */
#include "widgets/extension/command_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandSource, TheClockStandsAtNow) {
    const std::vector<std::string> args{"--now", "2026-12-31T10:30:00+01:00"};
    auto parsed = parseCommonOptions(args);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(commandClock(parsed.value().options)(), platform::instantFromSeconds(1798709400));
}

} // namespace
