// tavlin-serve's start-up cost. Each iteration starts the launcher in a throw-away bundle and
// then the bundle's Node on the same script directly, one after the other, so that the two
// see the same machine load; the counters give the medians of both and their ratio. The
// script exits at once. With /bin/true standing in for Node the difference is the launcher
// alone.
//
// The launcher is build/bin/tavlin-serve beside this binary's folder, or $TAVLIN_SERVE_EXE.

#include "platform/paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Bench {
    fs::path root;
    fs::path launcher;
    fs::path node;
    fs::path script;
    bool ready = false;
};

fs::path launcherPath() {
    if (const char* given = std::getenv("TAVLIN_SERVE_EXE"); given && *given) {
        return given;
    }
    const std::string self = platform::executablePath().value_or("");
    return fs::path(platform::deletingLastComponent(platform::deletingLastComponent(self))) /
           "bin" / "tavlin-serve";
}

fs::path nodePath() {
    for (const char* candidate : {"/usr/bin/node", "/usr/local/bin/node"}) {
        if (access(candidate, X_OK) == 0) {
            return fs::canonical(candidate);
        }
    }
    return {};
}

Bench makeBundle(const fs::path& nodeFile) {
    Bench bench;
    std::string pattern = (fs::temp_directory_path() / "tavlin-serve-bench.XXXXXX").string();
    if (!mkdtemp(pattern.data()) || nodeFile.empty() || !fs::exists(launcherPath())) {
        return bench;
    }
    bench.root = pattern;
    const fs::path contents = bench.root / "App" / "Contents";
    bench.launcher = contents / "MacOS" / "tavlin-serve";
    bench.node = contents / "Resources" / "node";
    bench.script = contents / "Resources" / "core" / "dist" / "cli.js";
    fs::create_directories(bench.launcher.parent_path());
    fs::create_directories(bench.script.parent_path());
    fs::copy_file(launcherPath(), bench.launcher);
    std::error_code linkError;
    fs::create_hard_link(nodeFile, bench.node, linkError);
    if (linkError) {
        fs::copy_file(nodeFile, bench.node);
    }
    std::ofstream(bench.script).flush();
    fs::create_directories(bench.root / "home");
    bench.ready = true;
    return bench;
}

// Wall time of one run of `argv`, in seconds; negative when it did not exit with status 0.
double timedRun(const std::vector<std::string>& arguments, char** envp) {
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(end - begin).count();
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void runInterleaved(benchmark::State& state, const fs::path& nodeFile) {
    Bench bench = makeBundle(nodeFile);
    if (!bench.ready) {
        state.SkipWithError("no launcher or no Node to measure");
        return;
    }
    std::string home = "HOME=" + (bench.root / "home").string();
    std::string path = "PATH=/usr/bin:/bin";
    char* envp[] = {home.data(), path.data(), nullptr};
    std::vector<double> serve, direct;
    for (auto _ : state) {
        const double a = timedRun({bench.launcher.string()}, envp);
        const double b = timedRun({bench.node.string(), bench.script.string(), "serve"}, envp);
        if (a < 0 || b < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        serve.push_back(a);
        direct.push_back(b);
        state.SetIterationTime(a);
    }
    const double s = median(serve), d = median(direct);
    state.counters["serve_ms"] = s * 1e3;
    state.counters["direct_ms"] = d * 1e3;
    state.counters["ratio"] = d > 0 ? s / d : 0;
    state.counters["launcher_ms"] = (s - d) * 1e3;
    std::error_code ignored;
    fs::remove_all(bench.root, ignored);
}

void BM_ServeThenNodeDirectly(benchmark::State& state) {
    runInterleaved(state, nodePath());
}
void BM_ServeThenTrueDirectly(benchmark::State& state) {
    runInterleaved(state, "/bin/true");
}

BENCHMARK(BM_ServeThenNodeDirectly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_ServeThenTrueDirectly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000);

} // namespace
