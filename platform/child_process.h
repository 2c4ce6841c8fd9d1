#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Running another program as a child and collecting what it prints, with bounds on both:
// the program is started from an argument vector (never through a shell) with standard input
// from /dev/null and the caller's environment, in a process group of its own. Its standard
// output is kept up to a limit, its standard error up to a smaller one; when the wait runs
// out or the output passes its limit, the whole group is killed. Nothing is process-wide:
// no signal handlers are set and only the child started is waited for, so several threads
// may run children at once.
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
        timedOut,      // still running after the wait; killed
        outputTooLong, // printed more than maxOutput bytes; killed
        notStarted,    // could not be started; `status` is the errno
    };
    End end = End::notStarted;
    int status = 0;
    std::string out; // standard output (at most maxOutput bytes)
    std::string err; // the first maxError bytes of standard error
};

ChildOutcome runChild(const ChildRequest& request);

} // namespace platform
