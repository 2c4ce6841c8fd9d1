/*
 * Checks which locale the environment selects and how counts look in it. ScopedEnv restores each
 * variable at the end of its scope, so one case does not affect the next. The expected strings
 * depend on ICU's locale data.
 */
#include "platform/text_numbers.h"
#include "platform/time_zone_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace platform {
namespace {

using test::ScopedEnv;

TEST(TextNumbers, LocaleForNumbersFromTheEnvironment) {
    // An LC_ALL from the outside would override the variables set below.
    ScopedEnv all("LC_ALL", nullptr);
    {
        ScopedEnv numeric("LC_NUMERIC", nullptr);
        ScopedEnv lang("LANG", "de_DE.UTF-8@euro");
        EXPECT_EQ(numberLocaleID(), "de_DE");
    }
    {
        // LC_NUMERIC wins over LANG, LC_ALL over both; LC_TIME has no say.
        ScopedEnv numeric("LC_NUMERIC", "fr_FR.UTF-8");
        ScopedEnv time("LC_TIME", "ja_JP.UTF-8");
        ScopedEnv lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(numberLocaleID(), "fr_FR");
        // Destroyed at the closing brace, which leaves LC_ALL unset again for the loop below.
        ScopedEnv overriding("LC_ALL", "en_GB.UTF-8");
        EXPECT_EQ(numberLocaleID(), "en_GB");
    }
    for (const char* none : {"C", "POSIX", ""}) {
        ScopedEnv numeric("LC_NUMERIC", nullptr);
        ScopedEnv lang("LANG", none);
        EXPECT_EQ(numberLocaleID(), "en_US_POSIX") << none;
    }
}

TEST(TextNumbers, CompactCountsInTheUsersLocale) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* locale;
        std::int64_t n;
        const char* shown;
    };
    // 999999 rounds to 1000K, which is shown as 1M. kMax is a little over 9,223,372 times 10^12,
    // hence the grouped trillions.
    const Case cases[] = {
        {"en_GB.UTF-8", 0, "0"},
        {"en_GB.UTF-8", 999, "999"},
        {"en_GB.UTF-8", 1000, "1K"},
        {"en_GB.UTF-8", 1234, "1.2K"},
        {"en_GB.UTF-8", 12345, "12K"},
        {"en_GB.UTF-8", 999999, "1M"},
        {"en_GB.UTF-8", 1234567, "1.2M"},
        {"en_GB.UTF-8", 9'200'000'000'000, "9.2T"},
        {"en_GB.UTF-8", kMax, "9,223,372T"},
        {"en_GB.UTF-8", -1234, "-1.2K"},
        {"en_GB.UTF-8", kMin, "-9,223,372T"},
        {"C", 1234567, "1.2M"},
        {"de_DE.UTF-8", 1234, "1234"},
        {"de_DE.UTF-8", 1234567, "1,2\u00a0Mio."},
        {"ja_JP.UTF-8", 123456789, "1.2億"},
    };
    for (const Case& c : cases) {
        // A change of locale between rows makes compactCount replace its kept formatter; rows in
        // the same locale reuse it.
        ScopedEnv all("LC_ALL", c.locale);
        EXPECT_EQ(compactCount(c.n), c.shown) << c.locale << " " << c.n;
    }
}

} // namespace
} // namespace platform
