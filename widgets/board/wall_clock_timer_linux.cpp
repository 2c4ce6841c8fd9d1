/*
 * Wraps a Linux timerfd on the real-time clock and watches it from the GLib main loop. arm() sets
 * an absolute moment, and the descriptor turns readable when that passes or the clock is set;
 * onReadable tells the two apart by the result of the read.
 */
#include "widgets/board/wall_clock_timer.h"

#include <glib-unix.h>
#include <glib.h>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace board {

namespace {

// Armed this far ahead when no moment is asked for, so that the clock's changes still
// cancel it: 1 January 2200.
constexpr long long kFarFuture = 7258118400LL;

} // namespace

WallClockTimer::WallClockTimer(std::function<void(Reason)> fired) : fired_(std::move(fired)) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        source_ =
            g_unix_fd_add(fd_, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(onReadable), this);
    }
}

WallClockTimer::~WallClockTimer() {
    if (source_) {
        // Removed before the descriptor is closed, so that the main loop never polls a closed one.
        g_source_remove(source_);
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

void WallClockTimer::arm(std::optional<platform::Instant> at) {
    if (fd_ < 0) {
        return;
    }
    itimerspec spec{};
    if (at) {
        // Microseconds split in two: 1500000 becomes 1 s and 500000000 ns.
        const auto micros = at->time_since_epoch().count();
        spec.it_value.tv_sec = static_cast<time_t>(micros / 1000000);
        spec.it_value.tv_nsec = static_cast<long>(micros % 1000000) * 1000;
        if (spec.it_value.tv_nsec < 0) {
            spec.it_value.tv_sec -= 1;
            spec.it_value.tv_nsec += 1000000000L;
        }
        // Zero would disarm the timer; a moment at or before the epoch is simply due.
        if (spec.it_value.tv_sec <= 0) {
            spec.it_value.tv_sec = 0;
            spec.it_value.tv_nsec = 1;
        }
    } else {
        spec.it_value.tv_sec = static_cast<time_t>(kFarFuture);
    }
    // Cancelling on a clock change works only with an absolute time on this clock, hence both
    // flags.
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

int WallClockTimer::onReadable(int fd, unsigned, void* data) {
    auto* self = static_cast<WallClockTimer*>(data);
    std::uint64_t expirations = 0;
    const ssize_t got = read(fd, &expirations, sizeof expirations);
    if (got == static_cast<ssize_t>(sizeof expirations)) {
        self->fired_(Reason::due);
    } else if (got < 0 && errno == ECANCELED) {
        self->fired_(Reason::clockSet);
    }
    // Keeps the watch installed, so a later arm() needs only to set the timer.
    return G_SOURCE_CONTINUE;
}

} // namespace board
