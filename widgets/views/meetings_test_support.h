#pragma once

#include "platform/instant.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

// Shared by the meetings tests: instants given as New York wall-clock times, and a fixture that
// runs each test in that zone with US English formats.
namespace meetings::test {

// A wall-clock time in New York in winter (UTC-5); the tests keep to dates without daylight
// saving so that the offset is fixed.
inline platform::Instant local(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
    namespace c = std::chrono;
    const c::sys_days date{c::year{y} / c::month{mo} / c::day{d}};
    return platform::Instant{date + c::hours{h + 5} + c::minutes{mi} + c::seconds{s}};
}

// Sets TZ and LC_ALL for the test and puts back what was there before.
class NewYorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {read("TZ"), read("LC_ALL")};
        ::setenv("TZ", "America/New_York", 1);
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override {
        restore("TZ", saved_[0]);
        restore("LC_ALL", saved_[1]);
    }

private:
    static std::optional<std::string> read(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::array<std::optional<std::string>, 2> saved_;
};

} // namespace meetings::test
