// recordAction beside its floor: the two durable atomic replaces it must make (the queue of 50
// actions and the snapshot), of the same bytes, in the same folder.
#include "platform/atomic_file.h"
#include "platform/notification.h"
#include "platform/property_list.h"
#include "platform/property_list_test_support.h"
#include "widgets/model/action_codec.h"
#include "widgets/model/container.h"
#include "widgets/model/snapshot_codec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::instantFromSeconds;

namespace {

// A snapshot of the size the application writes for the widgets: 40 to-dos, 20 meetings,
// 20 chats to sort.
model::WidgetSnapshot typicalSnapshot() {
    model::WidgetSnapshot s;
    s.at = instantFromSeconds(1741944600);
    s.names = true;
    for (int i = 0; i < 40; ++i) {
        s.todos.push_back({"todo-" + std::to_string(i),
                           "Reply to the proposal " + std::to_string(i), "Atlas", "Slack",
                           instantFromSeconds(1741944600 + 3600LL * i), i % 2 == 0});
    }
    // Far above the 40 listed, so BM_RecordAction can take one off per iteration and tell from
    // what is left whether every update was kept.
    s.todosOpen = 1000000;
    for (int i = 0; i < 20; ++i) {
        s.meetings.push_back({"m-" + std::to_string(i), "Sync " + std::to_string(i),
                              instantFromSeconds(1741944600 + 1800LL * i), std::nullopt, "Atlas",
                              false, false, "Room 2"});
    }
    for (int i = 0; i < 20; ++i) {
        s.sort.rows.push_back({"chat-" + std::to_string(i), "Ana Lima", "Gmail",
                               model::WidgetSnapshot::Sort::Project{"p1", "Atlas"}});
    }
    s.sort.total = 20;
    return s;
}

// Even entries are "done" with no third value, odd ones "file" with "p1", so the encoded queue
// holds both shapes of action. Their instants lie one second apart.
std::vector<model::WidgetAction> fullQueue() {
    std::vector<model::WidgetAction> queue;
    for (int i = 0; i < 50; ++i) {
        queue.push_back({i % 2 ? "file" : "done", "item-" + std::to_string(i),
                         i % 2 ? std::optional<std::string>("p1") : std::nullopt,
                         instantFromSeconds(1741944600 + i)});
    }
    return queue;
}

// A private data home and Info.plist for the run.
struct Setup {
    // The process id keeps two runs at the same time out of each other's folder. Within one run
    // each Setup uses the same path again, after the one before has removed it.
    fs::path root =
        fs::temp_directory_path() / ("tavlin-container-bench-" + std::to_string(::getpid()));
    Setup() {
        fs::create_directories(root / "Contents");
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        platform::PlistDictionary dict{{"TavlinAppGroup", {std::string("BENCH.app.tavlin")}}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a benchmark uses the container.
        std::ofstream(root / "Contents/Info.plist") << platform::xmlPropertyList(dict);
    }
    // Has to stay below root, since members are initialised in the order they are declared and
    // this path is built from root. It is also made before the constructor's body runs, so at that
    // moment it names an Info.plist that is yet to be written.
    model::SharedContainer container{.infoPlist = (root / "Contents/Info.plist").string()};
    ~Setup() { fs::remove_all(root); }
};

// Starts from a typical snapshot and 50 queued actions, so that the first timed call already meets
// files of full size.
void BM_RecordAction(benchmark::State& state) {
    Setup setup;
    const model::SharedContainer& container = setup.container;
    if (!container.writeSnapshot(typicalSnapshot()) || !container.writeActions(fullQueue())) {
        state.SkipWithError("the container cannot be written");
        return;
    }
    model::WidgetAction tap{"done", "todo-7", std::nullopt, instantFromSeconds(1741944700)};
    auto update = [](model::WidgetSnapshot& s) { --s.todosOpen; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.recordAction(tap, update).ok());
    }
    // The loop does not look at the results, so lost updates show here: 1000 iterations must leave
    // 999000. The library may call this function several times with different iteration counts,
    // and each call writes a new snapshot that starts at 1000000 again.
    if (container.loadSnapshot()->todosOpen != 1000000 - std::int64_t(state.iterations())) {
        state.SkipWithError("an update was lost");
    }
}
// Wall-clock time, because a durable write can spend much of its time waiting for the disk, which
// CPU time leaves out.
BENCHMARK(BM_RecordAction)->UseRealTime();

void BM_TwoDurableReplaces(benchmark::State& state) {
    Setup setup;
    const model::SharedContainer& container = setup.container;
    if (!container.writeSnapshot(typicalSnapshot())) {
        state.SkipWithError("the container cannot be written");
        return;
    }
    auto queue = fullQueue();
    // Dropping the first entry before adding the tap keeps the queue at 50 actions.
    queue.erase(queue.begin());
    queue.push_back({"done", "todo-7", std::nullopt, instantFromSeconds(1741944700)});
    // Encoded once, ahead of the loop, so that the timing holds the two replaces and no encoding.
    const std::string queueBytes = *model::encodeActions(queue);
    const std::string snapshotBytes = *model::encodeSnapshot(typicalSnapshot());
    const std::string queuePath = *container.actionsURL();
    const std::string snapshotPath = *container.snapshotURL();
    for (auto _ : state) {
        bool ok = platform::replaceFileAtomically(queuePath, queueBytes).ok() &&
                  platform::replaceFileAtomically(snapshotPath, snapshotBytes).ok();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["queue_bytes"] = double(queueBytes.size());
    state.counters["snapshot_bytes"] = double(snapshotBytes.size());
}
BENCHMARK(BM_TwoDurableReplaces)->UseRealTime();

// The broadcast recordAction ends with, alone; without a session bus it only finds none.
void BM_PostNotification(benchmark::State& state) {
    // A first broadcast outside the timed loop, so that whatever only a first call has to set up
    // stays out of the figures.
    bool sent = platform::postNotification("app.tavlin.widgets.tapped");
    for (auto _ : state) {
        sent = platform::postNotification("app.tavlin.widgets.tapped");
        benchmark::DoNotOptimize(sent);
    }
    // Shows which case was timed: 1 if the last broadcast was sent, 0 if not.
    state.counters["sent"] = sent ? 1 : 0;
}
BENCHMARK(BM_PostNotification)->UseRealTime();

} // namespace
