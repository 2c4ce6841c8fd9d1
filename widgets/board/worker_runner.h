#pragma once

#include "widgets/board/request_runner.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

// Requests on worker threads, their answers handed back to the GLib main context that made
// the runner (the window's). A worker is started when a request has no one to run it (at
// most `maxWorkers` at once, so that one lane that hangs never holds up another) and ends as
// soon as nothing is left to run: an idle board has no worker and no timer, and sleeps.
namespace board {

class WorkerRunner : public RequestRunner {
public:
    static constexpr std::size_t kMaxWorkers = 8;

    explicit WorkerRunner(std::size_t maxWorkers = kMaxWorkers);
    ~WorkerRunner() override;
    WorkerRunner(const WorkerRunner&) = delete;
    WorkerRunner& operator=(const WorkerRunner&) = delete;

    void submit(std::string lane, Queue queue, Work work) override;
    void cancel(std::string_view lane) override;

    // Takes no more requests, drops those not started and every answer not yet handed back,
    // and waits for the running ones to end (each is bounded by the extension's wait). No
    // Finish runs after this. The destructor does it too.
    void shutdown();

    // Workers alive now; for tests.
    std::size_t workers();

private:
    struct Job {
        std::string lane;
        Work work;
    };

    void work();
    void reapLocked(std::vector<std::thread>& ended);
    static int deliver(void* self);

    const std::size_t maxWorkers_;
    GMainContext* context_;
    std::mutex mutex_;
    std::deque<Job> queued_;
    std::set<std::string> busy_; // lanes with a request running
    std::list<std::thread> threads_;
    std::vector<std::thread::id> ended_; // workers that have returned, still to be joined
    std::size_t alive_ = 0;              // workers not yet returned
    std::deque<Finish> answers_;
    GSource* wake_ = nullptr; // set while answers wait for the main context
    bool stopping_ = false;
};

} // namespace board
