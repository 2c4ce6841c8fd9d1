// From the application's rename of a new widgets.json to the board window having painted it.
// Runs `tavlin-widget-host board` (TAVLIN_BOARD names another host) on the display and
// session bus it is given (scripts/bench-board starts both), in scratch XDG folders, and reads
// the board's trace: when the file event came, when the burst was over, when the extension
// had answered, when the widgets were drawn, when the frame was presented.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long monotonicMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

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

struct Trace {
    long long notice = 0, quiet = 0, extension = 0, drawn = 0, present = 0;
};

// The next trace line, or nothing within two seconds.
bool readTrace(int fd, std::string& buffer, Trace& trace) {
    for (;;) {
        const std::size_t newline = buffer.find('\n');
        if (newline != std::string::npos) {
            const std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            if (std::sscanf(line.c_str(),
                            "board-trace notice=%lld quiet=%lld extension=%lld drawn=%lld "
                            "present=%lld",
                            &trace.notice, &trace.quiet, &trace.extension, &trace.drawn,
                            &trace.present) == 5) {
                return true;
            }
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) {
            return false;
        }
        char chunk[512];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) {
            return false;
        }
        buffer.append(chunk, std::size_t(got));
    }
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(p * double(values.size() - 1) + 0.5));
    return values[index];
}

void BM_RenameToPainted(benchmark::State& state) {
    char folder[] = "/tmp/tavlin-board-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path root = folder;
    for (const char* f : {"data", "config", "cache", "home"}) {
        fs::create_directories(root / f);
    }
    const char* group = std::getenv("TAVLIN_APP_GROUP");
    const fs::path container =
        root / "data/group-containers" / (group ? group : "TAVLINTEAM.app.tavlin");
    fs::create_directories(container);
    auto replace = [&](int generation) {
        { std::ofstream(container / ".widgets.json.tmp") << snapshot(generation); }
        const long long at = monotonicMicros();
        fs::rename(container / ".widgets.json.tmp", container / "widgets.json");
        return at;
    };
    replace(0);

    int trace[2];
    if (pipe(trace) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("GSK_RENDERER", "cairo", 0);
    setenv("GTK_A11Y", "none", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("TAVLIN_BOARD_TRACE_FD", "3", 1);
    const char* board = std::getenv("TAVLIN_BOARD");
    const std::string program = board ? board : TAVLIN_BOARD_EXE;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The reading end may be descriptor 3 itself: closed before the writing end goes there.
    posix_spawn_file_actions_addclose(&actions, trace[0]);
    posix_spawn_file_actions_adddup2(&actions, trace[1], 3);
    std::vector<std::string> words = {program, "board"};
    for (const char* w : {"--widget", "app.tavlin.todos:medium"}) {
        words.push_back(w);
    }
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(trace[1]);
    if (failed) {
        state.SkipWithError("the board could not be started");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the window is up

    std::vector<double> total, notice, coalesce, extension, drawing, present;
    std::string buffer;
    int generation = 1;
    for (auto _ : state) {
        const long long renamed = replace(generation++);
        Trace t;
        if (!readTrace(trace[0], buffer, t)) {
            state.SkipWithError("the board painted nothing within 2 s");
            break;
        }
        const double ms = double(t.present - renamed) / 1000.0;
        state.SetIterationTime(ms / 1000.0);
        total.push_back(ms);
        notice.push_back(double(t.notice - renamed) / 1000.0);
        coalesce.push_back(double(t.quiet - t.notice) / 1000.0);
        extension.push_back(double(t.extension - t.quiet) / 1000.0);
        drawing.push_back(double(t.drawn - t.extension) / 1000.0);
        present.push_back(double(t.present - t.drawn) / 1000.0);
        // The next rename comes after a pause, as separate saves of the application would.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(trace[0]);
    fs::remove_all(root);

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
