#include "widgets/board/worker_runner.h"

#include "widgets/board/board_test_support.h"

#include <atomic>
#include <future>
#include <thread>

namespace {

using namespace board;
using namespace board_test;
using namespace std::chrono_literals;
using Queue = RequestRunner::Queue;

// A request that waits for the test to let it go, as one to a hung extension does.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::promise<void> entered;
    std::future<void> running = entered.get_future();
    void release() { open.set_value(); }
    // On the worker: says the request has started, then waits.
    void pass() {
        entered.set_value();
        opened.wait();
    }
};

TEST(WorkerRunner, ALaneThatHangsHoldsUpNeitherTheLoopNorAnotherLane) {
    WorkerRunner runner;
    Gate gate;
    std::thread::id mainThread = std::this_thread::get_id();
    bool hungAnswered = false, otherAnswered = false, ranOnMain = true;
    runner.submit("hung", Queue::newest, [opened = gate.opened, &hungAnswered] {
        opened.wait();
        return RequestRunner::Finish([&hungAnswered] { hungAnswered = true; });
    });
    runner.submit("other", Queue::newest, [&] {
        return RequestRunner::Finish([&] {
            otherAnswered = true;
            ranOnMain = std::this_thread::get_id() == mainThread;
        });
    });
    int ticks = 0;
    const guint tick = g_timeout_add(
        5,
        [](gpointer n) -> gboolean {
            ++*static_cast<int*>(n);
            return G_SOURCE_CONTINUE;
        },
        &ticks);
    EXPECT_TRUE(runUntil([&] { return otherAnswered && ticks >= 3; }, 5s));
    EXPECT_TRUE(ranOnMain) << "an answer was handed back off the main thread";
    EXPECT_FALSE(hungAnswered);
    g_source_remove(tick);
    gate.release();
    EXPECT_TRUE(runUntil([&] { return hungAnswered; }, 5s));
    // Nothing left to run: no worker stays behind.
    EXPECT_TRUE(runUntil([&] { return runner.workers() == 0; }, 5s));
}

TEST(WorkerRunner, ANewerRequestTakesThePlaceOfOneNotStartedUnlessEveryOneCounts) {
    struct Case {
        Queue queue;
        std::vector<int> ran;
    };
    for (const Case& c : {Case{Queue::newest, {1, 4}}, Case{Queue::every, {1, 2, 3, 4}}}) {
        WorkerRunner runner;
        Gate gate;
        std::vector<int> ran, answered;
        std::mutex ranMutex;
        for (int n = 1; n <= 4; ++n) {
            runner.submit("lane", c.queue, [&, n] {
                if (n == 1) {
                    gate.pass();
                }
                {
                    std::lock_guard lock(ranMutex);
                    ran.push_back(n);
                }
                return RequestRunner::Finish([&answered, n] { answered.push_back(n); });
            });
            if (n == 1) {
                gate.running.wait(); // the first has started; the others wait behind it
            }
        }
        gate.release();
        EXPECT_TRUE(runUntil([&] { return answered.size() == c.ran.size(); }, 5s));
        runFor(20ms);
        EXPECT_EQ(ran, c.ran); // one at a time, in order
        EXPECT_EQ(answered, c.ran);
    }
}

TEST(WorkerRunner, CancelledAndShutDownRequestsAnswerNever) {
    WorkerRunner runner;
    Gate gate;
    std::atomic<int> ran{0};
    bool answered = false;
    auto request = [&] {
        if (++ran == 1) {
            gate.pass();
        }
        return RequestRunner::Finish([&answered] { answered = true; });
    };
    runner.submit("a", Queue::newest, request);
    gate.running.wait();
    runner.submit("a", Queue::every, request); // waits behind the first
    runner.cancel("a");
    // The first is running when the runner shuts down (the window closes): shutdown waits
    // for it, and its answer is dropped.
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        gate.release();
    });
    runner.shutdown();
    opener.join();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(runner.workers(), 0u);
    runner.submit("a", Queue::newest, request);
    runFor(50ms);
    EXPECT_FALSE(answered);
    EXPECT_EQ(ran.load(), 1);
}

} // namespace
