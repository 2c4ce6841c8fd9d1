/*
 * Tests Result through a two-step chain: parsed gives 7 or the failure "bad", and checked stores
 * the value or passes the failure on.
 */
#include "platform/result.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

Result<int, std::string> parsed(bool ok) {
    if (ok) {
        return 7;
    }
    return Err{std::string("bad")};
}

// Passes the failure below it on, or goes on with the value.
Result<void, std::string> checked(bool ok, int& seen) {
    auto value = parsed(ok);
    // The value type changes from int to void here; failure() returns an Err, which carries only
    // the error. After a failure the next line is not reached, so seen stays unchanged.
    TAVLIN_RETURN_IF_ERROR(value);
    seen = *value;
    return {};
}

TEST(Result, VoidResultsAndPassingAFailureOn) {
    int seen = 0;
    EXPECT_TRUE(checked(true, seen).ok());
    EXPECT_EQ(seen, 7);

    seen = 0;
    auto failed = checked(false, seen);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "bad");
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(failed, (Result<void, std::string>(Err{std::string("bad")})));
    EXPECT_NE(failed, (Result<void, std::string>()));

    EXPECT_EQ(parsed(false).value_or(3), 3);
    EXPECT_EQ(parsed(true).value_or(3), 7);
}

} // namespace
} // namespace platform
