#include "widgets/model/rfc3339.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using platform::Instant;
using namespace std::chrono;

namespace {
// 09:30:00 UTC on 14 March 2025.
constexpr Instant kMorning = platform::instantFromSeconds(1741944600);
} // namespace

TEST(Rfc3339, ParsesUtcOffsetsAndFractions) {
    struct Case {
        std::string_view text;
        Instant expected;
    };
    const Case cases[] = {
        {"2025-03-14T09:30:00Z", kMorning},
        {"2025-03-14T10:30:00+01:00", kMorning},
        {"2025-03-14T04:00:00-05:30", kMorning},
        {"2025-03-14T09:30:00+00:00", kMorning},
        {"2025-03-14T09:30:00.5Z", kMorning + milliseconds{500}},
        {"2025-03-14T09:30:00.1234567Z", kMorning + microseconds{123456}},
        {"2024-02-29T00:00:00Z", Instant{sys_days{2024y / February / 29}}},
        {"1969-12-31T23:59:59Z", platform::instantFromSeconds(-1)},
        {"0000-01-01T00:00:00Z", Instant{sys_days{year{0} / January / 1}}},
        // At the ends of the years the form can write, wherever the offset puts the local time.
        {"0000-01-01T01:00:00+01:00", Instant{sys_days{year{0} / January / 1}}},
        {"9999-12-31T23:59:59Z", Instant{sys_days{year{10000} / January / 1}} - seconds{1}},
        {"9999-12-31T22:59:59.999999-01:00",
         Instant{sys_days{year{10000} / January / 1}} - microseconds{1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model::parseInstant(c.text), c.expected) << c.text;
    }
}

TEST(Rfc3339, RejectsOtherLayouts) {
    const std::string_view bad[] = {
        "",
        "2025-03-14",
        "14-03-2025T09:30:00Z",
        "2025-03-14T09:30Z",
        "2025-03-14 09:30:00Z",
        "2025-03-14t09:30:00Z",
        "2025-03-14T09:30:00",
        "2025-03-14T09:30:00z",
        "2025-03-14T09:30:00+0100",
        "2025-03-14T09:30:00+01",
        "2025-03-14T09:30:00+24:00",
        "2025-03-14T09:30:00.Z",
        "2025-03-14T09:30:00Z ",
        "2025-3-14T09:30:00Z",
        "+2025-03-14T09:30:00Z",
        "2025-02-29T00:00:00Z",
        "2025-04-31T00:00:00Z",
        "2025-13-01T00:00:00Z",
        "2025-00-01T00:00:00Z",
        "2025-03-14T24:00:00Z",
        "2025-03-14T09:60:00Z",
        "2025-03-14T09:30:60Z",
        "2025-03-14T09:30:0aZ",
        // In UTC these fall outside the years 0000 to 9999.
        "0000-01-01T00:30:00+01:00",
        "0000-01-01T00:00:00.5+00:01",
        "9999-12-31T23:30:00-01:00",
        "9999-12-31T23:59:59.5-00:01",
    };
    for (auto text : bad) {
        EXPECT_EQ(model::parseInstant(text), std::nullopt) << text;
    }
}

// Each character of the fixed part put to every other byte value: a separator must be itself
// and a digit a digit ("2025-13-..." and the like are covered above).
TEST(Rfc3339, RejectsAnyOtherCharacterInTheFixedPart) {
    const std::string good = "2025-03-14T09:30:00Z";
    const std::string_view layout = "dddd-dd-ddTdd:dd:dd";
    for (std::size_t at = 0; at < layout.size(); ++at) {
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const bool digit = c >= '0' && c <= '9';
            if (c == good[at] || (layout[at] == 'd' && digit)) {
                continue;
            }
            std::string text = good;
            text[at] = c;
            EXPECT_EQ(model::parseInstant(text), std::nullopt) << at << " " << byte;
        }
    }
}

// Every day of the years where the calendar's rules meet (the first years, centuries that are
// and are not leap years, the epoch, the last years), and the end of February and of the year
// in every year: the instant read is the calendar's own count of days, and a 29 February
// exists exactly in the calendar's leap years.
TEST(Rfc3339, CountsDaysAsTheCalendarDoes) {
    auto text = [](int y, unsigned m, unsigned d) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT00:00:00Z", y, m, d);
        return std::string(buffer);
    };
    auto expectDay = [&](year_month_day date) {
        const auto written = text(int(date.year()), unsigned(date.month()), unsigned(date.day()));
        EXPECT_EQ(model::parseInstant(written), Instant{sys_days{date}}) << written;
    };
    for (int first : {0, 96, 396, 1600, 1696, 1896, 1968, 1996, 2096, 9992}) {
        for (sys_days day = sys_days{year{first} / 1 / 1}; day < sys_days{year{first + 8} / 1 / 1};
             day += days{1}) {
            expectDay(year_month_day{day});
        }
    }
    for (int y = 0; y <= 9999; ++y) {
        expectDay(year{y} / February / 28);
        expectDay(year{y} / December / 31);
        const auto leapDay = text(y, 2, 29);
        if (year{y}.is_leap()) {
            EXPECT_EQ(model::parseInstant(leapDay), Instant{sys_days{year{y} / February / 29}});
        } else {
            EXPECT_EQ(model::parseInstant(leapDay), std::nullopt) << leapDay;
        }
    }
}

TEST(Rfc3339, FormatsUtcWholeSeconds) {
    EXPECT_EQ(model::formatInstant(kMorning), "2025-03-14T09:30:00Z");
    EXPECT_EQ(model::formatInstant(kMorning + microseconds{999999}), "2025-03-14T09:30:00Z");
    // Before the epoch the fraction is still dropped towards the earlier second.
    EXPECT_EQ(model::formatInstant(platform::instantFromSeconds(0) - microseconds{1}),
              "1969-12-31T23:59:59Z");
    EXPECT_EQ(model::formatInstant(Instant{sys_days{9999y / December / 31}} + hours{23} +
                                   minutes{59} + seconds{59}),
              "9999-12-31T23:59:59Z");
    EXPECT_EQ(model::formatInstant(Instant{sys_days{10000y / January / 1}}), std::nullopt);
    EXPECT_EQ(model::formatInstant(Instant{sys_days{year{-1} / December / 31}}), std::nullopt);
    // What is written reads back as the same instant.
    for (long long s : {0LL, 951782400LL, 1741944600LL, 4102444799LL}) {
        auto t = platform::instantFromSeconds(s);
        EXPECT_EQ(model::parseInstant(*model::formatInstant(t)), t) << s;
    }
}
