/*
 * Runs queued work on a bounded set of threads and hands the results back to the main context that
 * was the thread default at construction. A job's work runs on a worker and may return a finish,
 * which an idle source then calls in that context. Jobs of one lane never overlap, while different
 * lanes may run side by side. One mutex guards the queue, the busy lanes, the thread lists and the
 * answers, and is released while work or a finish runs.
 */
#include "widgets/board/worker_runner.h"

#include <glib.h>

#include <algorithm>

namespace board {

WorkerRunner::WorkerRunner(std::size_t maxWorkers)
    : maxWorkers_(std::max<std::size_t>(1, maxWorkers)),
      context_(g_main_context_ref_thread_default()) {}

WorkerRunner::~WorkerRunner() {
    shutdown();
    g_main_context_unref(context_);
}

void WorkerRunner::submit(std::string lane, Queue queue, Work work) {
    std::vector<std::thread> ended;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        reapLocked(ended);
        // Newest replaces only the lane's waiting jobs; one already running goes on and still
        // answers.
        if (queue == Queue::newest) {
            std::erase_if(queued_, [&](const Job& job) { return job.lane == lane; });
        }
        queued_.push_back({std::move(lane), std::move(work)});
        // Every lane with a request that could start now needs a worker that is not busy.
        std::set<std::string_view> ready;
        for (const Job& job : queued_) {
            if (!busy_.contains(job.lane)) {
                ready.insert(job.lane);
            }
        }
        // With 2 alive, 1 busy and 2 ready lanes, 2 > 1 starts one more thread if the limit
        // allows; otherwise a worker takes the job when it next looks.
        while (ready.size() > alive_ - busy_.size() && alive_ < maxWorkers_) {
            threads_.emplace_back([this] { this->work(); });
            ++alive_;
        }
    }
    // Joined after unlocking, since an ended thread may still be releasing the mutex.
    for (std::thread& thread : ended) {
        thread.join();
    }
}

void WorkerRunner::cancel(std::string_view lane) {
    // Declared before the lock, so the dropped work is destroyed after the mutex is released.
    std::deque<Job> dropped;
    std::lock_guard lock(mutex_);
    for (auto it = queued_.begin(); it != queued_.end();) {
        if (it->lane == lane) {
            dropped.push_back(std::move(*it));
            it = queued_.erase(it);
        } else {
            ++it;
        }
    }
}

void WorkerRunner::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto next = std::find_if(queued_.begin(), queued_.end(),
                                       [&](const Job& job) { return !busy_.contains(job.lane); });
        // The choice to leave and the count below share one hold of the lock, so submit never
        // counts on a worker that is leaving.
        if (stopping_ || next == queued_.end()) {
            break;
        }
        Job job = std::move(*next);
        queued_.erase(next);
        busy_.insert(job.lane);
        lock.unlock();
        Finish finish = job.work ? job.work() : Finish();
        // Frees what the work captured before the lock is taken again.
        job.work = nullptr;
        lock.lock();
        busy_.erase(busy_.find(job.lane));
        if (stopping_ || !finish) {
            continue;
        }
        answers_.push_back(std::move(finish));
        if (!wake_) {
            // One idle source hands every waiting answer over; attaching it wakes the loop.
            wake_ = g_idle_source_new();
            g_source_set_priority(wake_, G_PRIORITY_DEFAULT);
            g_source_set_callback(wake_, deliver, this, nullptr);
            g_source_attach(wake_, context_);
        }
    }
    --alive_;
    ended_.push_back(std::this_thread::get_id());
}

void WorkerRunner::reapLocked(std::vector<std::thread>& ended) {
    for (auto it = threads_.begin(); it != threads_.end();) {
        if (std::find(ended_.begin(), ended_.end(), it->get_id()) != ended_.end()) {
            ended.push_back(std::move(*it));
            it = threads_.erase(it);
        } else {
            ++it;
        }
    }
    ended_.clear();
}

int WorkerRunner::deliver(void* data) {
    auto* self = static_cast<WorkerRunner*>(data);
    std::deque<Finish> answers;
    GSource* wake = nullptr;
    {
        std::lock_guard lock(self->mutex_);
        answers.swap(self->answers_);
        wake = self->wake_;
        self->wake_ = nullptr;
    }
    if (wake) {
        g_source_unref(wake);
    }
    // Runs unlocked and no longer touches the runner, so a finish may submit more work.
    for (Finish& finish : answers) {
        finish();
    }
    return G_SOURCE_REMOVE;
}

void WorkerRunner::shutdown() {
    std::deque<Job> dropped;
    std::deque<Finish> unanswered;
    std::list<std::thread> threads;
    GSource* wake = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queued_);
        unanswered.swap(answers_);
        threads.swap(threads_);
        ended_.clear();
        wake = wake_;
        wake_ = nullptr;
    }
    // Waits for running work to end; with stopping set, its finish is discarded, as are the
    // unanswered ones.
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (wake) {
        g_source_destroy(wake);
        g_source_unref(wake);
    }
}

std::size_t WorkerRunner::workers() {
    std::lock_guard lock(mutex_);
    return alive_;
}

} // namespace board
