#pragma once

#include <functional>
#include <string>
#include <string_view>

// Where the board's requests to the extension run: never on the window's thread, so that an
// extension that takes its time (or hangs until its wait runs out) leaves the window drawing
// and answering. A request is work that runs elsewhere and hands back what to do with its
// answer; that part runs later on the window's thread. Requests go in lanes (one per widget,
// one for the taps, one for the bundle): a lane runs one request at a time, in the order
// given.
namespace board {

class RequestRunner {
public:
    // Runs on the window's thread with the answer the work captured.
    using Finish = std::function<void()>;
    // Runs on a worker; touches nothing the window's thread uses.
    using Work = std::function<Finish()>;

    enum class Queue {
        newest, // a newer request in the lane takes the place of one that has not started
        every,  // every request runs (taps are never dropped)
    };

    virtual ~RequestRunner() = default;

    virtual void submit(std::string lane, Queue queue, Work work) = 0;
    // Drops the lane's requests that have not started (the widget went away). One already
    // running ends by itself; what it hands back still arrives and is the caller's to ignore.
    virtual void cancel(std::string_view lane) = 0;
};

} // namespace board
