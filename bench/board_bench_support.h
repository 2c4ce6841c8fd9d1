#pragma once

// What the board's benchmarks share: the board program started in scratch XDG folders on the
// display and session bus they are given (scripts/bench-board starts both), with its trace
// on a pipe, and the trace's lines read back.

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
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace board_bench {

namespace fs = std::filesystem;

inline long long monotonicMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// The board, running until this goes.
class RunningBoard {
public:
    // Scratch folders with the container; nothing started yet.
    RunningBoard() {
        char folder[] = "/tmp/tavlin-board-bench-XXXXXX";
        if (mkdtemp(folder)) {
            root = folder;
            for (const char* f : {"data", "config", "cache", "home"}) {
                fs::create_directories(root / f);
            }
            const char* group = std::getenv("TAVLIN_APP_GROUP");
            container = root / "data/group-containers" / (group ? group : "TAVLINTEAM.app.tavlin");
            fs::create_directories(container);
        }
    }
    ~RunningBoard() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (trace >= 0) {
            close(trace);
        }
        if (!root.empty()) {
            fs::remove_all(root);
        }
    }
    RunningBoard(const RunningBoard&) = delete;
    RunningBoard& operator=(const RunningBoard&) = delete;

    // As the application writes the snapshot: beside it, then renamed over it. When the
    // rename was done.
    long long replaceSnapshot(const std::string& json) const {
        { std::ofstream(container / ".widgets.json.tmp") << json; }
        const long long at = monotonicMicros();
        fs::rename(container / ".widgets.json.tmp", container / "widgets.json");
        return at;
    }

    // Starts `board ARGS` (TAVLIN_BOARD names another host); whether it started.
    bool start(const std::vector<std::string>& args) {
        if (root.empty()) {
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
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
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<std::string> words = {program, "board"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) {
            argv.push_back(w.data());
        }
        argv.push_back(nullptr);
        const int failed =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        trace = fds[0];
        if (failed) {
            pid = -1;
        }
        return !failed;
    }

    // The next trace line starting with `kind` and a space, as its NAME=NUMBER fields;
    // nothing within `limitMs`.
    std::map<std::string, double> next(const std::string& kind, int limitMs = 2000) {
        const long long end = monotonicMicros() + limitMs * 1000LL;
        for (;;) {
            const std::size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                const std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                if (line.rfind(kind + " ", 0) != 0) {
                    continue;
                }
                std::map<std::string, double> fields;
                std::istringstream words(line.substr(kind.size() + 1));
                std::string word;
                while (words >> word) {
                    const std::size_t eq = word.find('=');
                    if (eq != std::string::npos) {
                        fields[word.substr(0, eq)] = std::atof(word.c_str() + eq + 1);
                    }
                }
                return fields;
            }
            const long long left = (end - monotonicMicros()) / 1000;
            pollfd p{trace, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, int(left)) <= 0) {
                return {};
            }
            char chunk[512];
            const ssize_t got = read(trace, chunk, sizeof chunk);
            if (got <= 0) {
                return {};
            }
            buffer_.append(chunk, std::size_t(got));
        }
    }

    pid_t pid = -1;
    fs::path root;
    fs::path container;

private:
    int trace = -1;
    std::string buffer_;
};

} // namespace board_bench
