// From the application's rename of a new widgets.json to the board window having painted it.
// Runs `tavlin-widget-host board` (TAVLIN_BOARD names another host) on the display and
// session bus it is given (scripts/bench-board starts both), in scratch XDG folders, and reads
// the board's trace: when the file event came, when the burst was over, when the extension
// had answered, when the widgets were drawn, when the frame was presented.

#include "board_bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace board_bench;

std::string snapshot(int generation) {
    std::string todos;
    for (int i = 0; i < 3; ++i) {
        if (i) {
            todos += ",";
        }
        todos += R"({"from":"Slack","id":")" + std::to_string(i) +
                 R"(","timed":false,"title":"To-do )" + std::to_string(generation) + "." +
                 std::to_string(i) + R"("})";
    }
    return R"({"at":"2026-01-01T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},"todos":[)" +
           todos + R"(],"todosOpen":3})";
}

void BM_RenameToPainted(benchmark::State& state) {
    RunningBoard board;
    board.replaceSnapshot(snapshot(0));
    if (!board.start({"--widget", "app.tavlin.todos:medium"})) {
        state.SkipWithError("the board could not be started");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the window is up

    std::vector<double> total, notice, coalesce, extension, drawing, present;
    int generation = 1;
    for (auto _ : state) {
        const double renamed = double(board.replaceSnapshot(snapshot(generation++)));
        auto t = board.next("board-trace");
        if (t.empty()) {
            state.SkipWithError("the board painted nothing within 2 s");
            break;
        }
        const double ms = (t["present"] - renamed) / 1000.0;
        state.SetIterationTime(ms / 1000.0);
        total.push_back(ms);
        notice.push_back((t["notice"] - renamed) / 1000.0);
        coalesce.push_back((t["quiet"] - t["notice"]) / 1000.0);
        extension.push_back((t["extension"] - t["quiet"]) / 1000.0);
        drawing.push_back((t["drawn"] - t["extension"]) / 1000.0);
        present.push_back((t["present"] - t["drawn"]) / 1000.0);
        // The next rename comes after a pause, as separate saves of the application would.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }

    state.counters["p50_ms"] = percentile(total, 0.5);
    state.counters["p95_ms"] = percentile(total, 0.95);
    state.counters["notice_ms"] = percentile(notice, 0.5);
    state.counters["coalesce_ms"] = percentile(coalesce, 0.5);
    state.counters["extension_ms"] = percentile(extension, 0.5);
    state.counters["layout_draw_ms"] = percentile(drawing, 0.5);
    state.counters["present_ms"] = percentile(present, 0.5);
    state.counters["extension_p95_ms"] = percentile(extension, 0.95);
}

BENCHMARK(BM_RenameToPainted)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
