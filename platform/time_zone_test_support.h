#pragma once

#include "platform/instant.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

// Tests that depend on the zone, the locale or another environment variable change it for
// their own run only: ScopedEnv puts one variable back when it goes, ZoneTest runs each test
// of a fixture in one zone (and locale) and puts TZ and LC_ALL back afterwards.
namespace platform::test {

// A moment given as a UTC date and time of day.
inline Instant utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                   int second = 0) {
    namespace c = std::chrono;
    return Instant{c::sys_days{c::year{year} / c::month{month} / c::day{day}} + c::hours{hour} +
                   c::minutes{minute} + c::seconds{second}};
}

// Sets `name` to `value` (or unsets it when `value` is null) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value) const {
        if (value) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

// Runs each test in `zone` and, when given, with `locale` as LC_ALL; a null zone leaves TZ as
// it was until the test calls useZone. Both variables are put back after the test. TZ is only
// set, never applied with tzset(): code that reads the zone must notice a change by itself.
class ZoneTest : public ::testing::Test {
protected:
    // The variables are set here, before the members of a derived fixture are made: a member
    // that starts a thread reading the environment (a text shaper's font setup does) must not
    // race a setenv that grows it.
    explicit ZoneTest(const char* zone = nullptr, const char* locale = nullptr)
        : zone_(zone), locale_(locale) {
        tz_.emplace("TZ", zone_ ? zone_ : std::getenv("TZ"));
        lcAll_.emplace("LC_ALL", locale_ ? locale_ : std::getenv("LC_ALL"));
    }

    void SetUp() override {}
    void TearDown() override {
        tz_.reset();
        lcAll_.reset();
    }

    static void useZone(const char* zone) { ::setenv("TZ", zone, 1); }

private:
    const char* zone_;
    const char* locale_;
    std::optional<ScopedEnv> tz_;
    std::optional<ScopedEnv> lcAll_;
};

} // namespace platform::test
