#pragma once

#include "widgets/board/request_runner.h"
#include "widgets/board/timeline_source.h"
#include "widgets/elements/element.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// What the board's tests share: a scratch folder per test, and a timeline source that
// answers what the test queued.
namespace board_test {

// Scratch folders go when the test program ends.
inline std::vector<std::filesystem::path>& scratchFolders() {
    static std::vector<std::filesystem::path> folders;
    static const bool registered = [] {
        std::atexit([] {
            std::error_code ignored;
            for (const auto& folder : scratchFolders()) {
                std::filesystem::remove_all(folder, ignored);
            }
        });
        return true;
    }();
    (void)registered;
    return folders;
}

inline std::filesystem::path scratchFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("tavlin-board-" + std::to_string(::getpid()) + "-" +
                                  test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    scratchFolders().push_back(root);
    return root;
}

inline void writeText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tree told apart from others by one text.
inline views::WidgetTree labelled(std::string_view label) {
    views::WidgetTree tree;
    tree.body = views::text(label, views::FontToken::fontBody, views::ColourToken::ink);
    return tree;
}

inline platform::Instant at(long long seconds) {
    return platform::instantFromSeconds(seconds);
}

// Answers each timeline request with the next queued answer (the last one again once the
// queue is down to it), and records every request and intent.
class FakeSource : public board::TimelineSource {
public:
    using Answer = platform::Result<board::BoardTimeline, board::TimelineFailure>;

    std::deque<Answer> answers;
    std::vector<std::string> requests; // "KIND:FAMILY"
    std::vector<views::IntentRef> performed;
    std::optional<board::TapFailure> performFailure;

    platform::Result<std::vector<board::WidgetKindInfo>, std::string> widgets() override {
        return std::vector<board::WidgetKindInfo>{};
    }
    Answer timeline(std::string_view kind, WidgetFamily family) override {
        requests.push_back(std::string(kind) + ":" + std::string(familyName(family)));
        if (answers.empty()) {
            return platform::Err{std::string("no answer queued")};
        }
        Answer answer = answers.front();
        if (answers.size() > 1) {
            answers.pop_front();
        }
        return answer;
    }
    platform::Result<void, board::TapFailure> perform(const views::IntentRef& intent) override {
        performed.push_back(intent);
        if (performFailure) {
            return platform::Err{*performFailure};
        }
        return {};
    }
    std::optional<std::string> containerFolder() override { return std::nullopt; }
    std::optional<std::string> programPath() override { return std::nullopt; }
};

// Runs every request at once, on the caller's thread, and hands its answer back before
// submit returns.
class InlineRunner : public board::RequestRunner {
public:
    void submit(std::string, Queue, Work work) override {
        if (Finish finish = work()) {
            finish();
        }
    }
    void cancel(std::string_view) override {}
};

// Keeps every request until the test runs it (`run`, the work) and hands its answer back
// (`finish`), in any order the test likes.
class HeldRunner : public board::RequestRunner {
public:
    struct Held {
        std::string lane;
        Work work;
        Finish finish;
        bool cancelled = false;
    };
    std::vector<Held> held;

    void submit(std::string lane, Queue, Work work) override {
        held.push_back({std::move(lane), std::move(work), {}, false});
    }
    void cancel(std::string_view lane) override {
        for (Held& h : held) {
            if (h.lane == lane && h.work) {
                h.cancelled = true;
            }
        }
    }
    // Runs the work of request `i` (as a worker would); its answer waits to be handed back.
    void run(std::size_t i) {
        held.at(i).finish = held.at(i).work();
        held.at(i).work = nullptr;
    }
    void finish(std::size_t i) {
        if (held.at(i).work) {
            run(i);
        }
        Finish finish = std::move(held.at(i).finish);
        held.at(i).finish = nullptr;
        finish();
    }
};

// A timeline of entries labelled by their dates in seconds.
inline board::BoardTimeline timelineAt(std::initializer_list<long long> dates,
                                       bool hasSnapshot = true) {
    board::BoardTimeline timeline;
    for (long long date : dates) {
        timeline.entries.push_back({at(date), hasSnapshot, labelled(std::to_string(date))});
    }
    return timeline;
}

} // namespace board_test

#include <glib.h>

namespace board_test {

// Runs the default main context until `done` holds or `limit` passes; whether it held.
template <typename Done> bool runUntil(Done done, std::chrono::milliseconds limit) {
    bool timedOut = false;
    const guint timeout = g_timeout_add(
        static_cast<guint>(limit.count()),
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (!done() && !timedOut) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (!timedOut) {
        g_source_remove(timeout);
    }
    return done();
}

// Lets the main context run for `spell`, for events that must not come.
inline void runFor(std::chrono::milliseconds spell) {
    runUntil([] { return false; }, spell);
}

} // namespace board_test
