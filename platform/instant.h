#pragma once

#include <chrono>
#include <functional>

namespace platform {

// A point in time: microseconds since the Unix epoch, in UTC.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

inline constexpr Instant instantFromSeconds(long long seconds) {
    return Instant{std::chrono::seconds{seconds}};
}

// The clock the programs read "now" from; tests and the command line inject a fixed one.
using Clock = std::function<Instant()>;

inline Instant systemNow() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

} // namespace platform
