#pragma once

#include "platform/instant.h"

#include <functional>
#include <optional>

// A one-shot timer on the wall clock that also hears every discontinuous change of the
// clock (set by hand, stepped by time sync, resume from suspend), on the GLib main loop.
// Between the moment asked for and a change, the process sleeps.
namespace board {

class WallClockTimer {
public:
    enum class Reason { due, clockSet };

    // `fired` runs on the main loop; the timer is disarmed then until `arm` is called again.
    explicit WallClockTimer(std::function<void(Reason)> fired);
    ~WallClockTimer();
    WallClockTimer(const WallClockTimer&) = delete;
    WallClockTimer& operator=(const WallClockTimer&) = delete;

    // Fires at `at` (at once when it has passed), or only on a change of the clock.
    void arm(std::optional<platform::Instant> at);

    bool ok() const { return fd_ >= 0; }

private:
    static int onReadable(int fd, unsigned condition, void* self);

    std::function<void(Reason)> fired_;
    int fd_ = -1;
    unsigned source_ = 0;
};

} // namespace board
