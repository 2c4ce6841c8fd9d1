// From letting go of a to-do's tick to the board window having painted the widget without
// that to-do: the intent's run (the extension's `perform`, with its two durable replaces),
// the widget's new timeline (the extension again), layout, drawing and presenting. Runs
// `tavlin-widget-host board` as board_bench does, presses and lets go with xdotool, and
// reads the board's trace: when the tap was let go of, when the intent came back, when the
// extension had answered the reload, when the widget was drawn and the frame presented.

#include "board_bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace board_bench;

// Enough open to-dos that each tick has one at the top of the widget.
std::string snapshot(int todos) {
    std::string list;
    for (int i = 0; i < todos; ++i) {
        list += (i ? "," : "");
        list += R"({"from":"Slack","id":")" + std::to_string(i) +
                R"(","timed":false,"title":"To-do number )" + std::to_string(i) + R"("})";
    }
    return R"({"at":"2026-01-01T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},"todos":[)" +
           list + R"(],"todosOpen":)" + std::to_string(todos) + "}";
}

bool xdotool(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::string command = "xdotool";
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return false;
    }
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        if (out) {
            *out += line;
        }
    }
    return pclose(pipe) == 0;
}

void BM_TickReleaseToPainted(benchmark::State& state) {
    RunningBoard board;
    board.replaceSnapshot(snapshot(int(state.max_iterations) + 20));
    if (!board.start({"--widget", "app.tavlin.todos:medium"})) {
        state.SkipWithError("the board could not be started");
        return;
    }
    auto origin = board.next("board-trace-widget", 5000);
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        xdotool({"search", "--onlyvisible", "--name", "^Tavlin Widgets$"}, &window);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    window = window.substr(0, window.find('\n'));
    if (origin.empty() || window.empty()) {
        state.SkipWithError("the board's window did not show");
        return;
    }
    // The first to-do's tick, in the widget's points (scale 1: the window's pixels).
    const int x = int(origin["x"]) + 24, y = int(origin["y"]) + 45;
    if (!xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)})) {
        state.SkipWithError("xdotool could not move the pointer");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    std::vector<double> total, perform, extension, drawing, present;
    for (auto _ : state) {
        xdotool({"mousedown", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        xdotool({"mouseup", "1"});
        auto t = board.next("board-tap-trace");
        if (t.empty()) {
            state.SkipWithError("the board painted no tap within 2 s");
            break;
        }
        const double ms = (t["present"] - t["release"]) / 1000.0;
        state.SetIterationTime(ms / 1000.0);
        total.push_back(ms);
        perform.push_back((t["perform"] - t["release"]) / 1000.0);
        extension.push_back((t["extension"] - t["perform"]) / 1000.0);
        drawing.push_back((t["drawn"] - t["extension"]) / 1000.0);
        present.push_back((t["present"] - t["drawn"]) / 1000.0);
        // The container's own change (the intent replaced widgets.json) reloads the widget
        // once more; the next tick comes once that is over, as a person's next would.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    state.counters["p50_ms"] = percentile(total, 0.5);
    state.counters["p95_ms"] = percentile(total, 0.95);
    state.counters["perform_ms"] = percentile(perform, 0.5);
    state.counters["extension_ms"] = percentile(extension, 0.5);
    state.counters["layout_draw_ms"] = percentile(drawing, 0.5);
    state.counters["present_ms"] = percentile(present, 0.5);
    state.counters["perform_p95_ms"] = percentile(perform, 0.95);
}

BENCHMARK(BM_TickReleaseToPainted)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
