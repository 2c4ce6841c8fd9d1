#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Running another program as a child and collecting what it prints, with bounds on both:
// the program is started from an argument vector (never through a shell) with standard input
// from /dev/null and the caller's environment, in a process group of its own. Its standard
// output is kept up to a limit, its standard error up to a smaller one. A run is over when
// the child has exited and its standard output has ended (what it started may keep standard
// error open; what is there by then is kept); when the wait runs out first, or the output
// passes its limit, the whole group is killed. Nothing is process-wide: no signal handlers
// are set and only the child started is waited for, so several threads may run children at
// once.
namespace platform {

struct ChildRequest {
    std::vector<std::string> argv; // argv[0] is the executable's path
    std::chrono::milliseconds wait{5000};
    std::size_t maxOutput = std::size_t(64) << 20;
    std::size_t maxError = 4096; // what is kept of standard error; the rest is read and dropped
};

struct ChildOutcome {
    enum class End {
        exited,        // `status` is its exit status
        signalled,     // killed by signal `status`
        timedOut,      // not over within the wait (see exited and outputEnded); killed
        outputTooLong, // printed more than maxOutput bytes; killed
        notStarted,    // could not be started; `status` is the errno
    };
    End end = End::notStarted;
    int status = 0;
    // For timedOut, which of the two came within the wait: the child's exit and the end of
    // its standard output. An exit without the end means something it started keeps the
    // output open.
    bool exited = false;
    bool outputEnded = false;
    std::string out; // standard output (at most maxOutput bytes)
    std::string err; // the first maxError bytes of standard error
};

ChildOutcome runChild(const ChildRequest& request);

} // namespace platform
