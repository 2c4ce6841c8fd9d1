#pragma once

// Shared by the launcher's tests: a throw-away application bundle holding the machine's own
// Node, a cli.js that reports what it was started with, and a way to run tavlin-serve with a
// chosen argument vector, environment, working folder and closed standard streams.

#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace serve_test {

namespace fs = std::filesystem;

inline void writeText(const fs::path& path, const std::string& text, mode_t mode = 0644) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    chmod(path.c_str(), mode);
}

inline std::string readText(const fs::path& path) {
    return platform::readFile(path.string()).value_or("<missing>");
}

inline mode_t modeOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

// A fresh folder below the system's temporary folder, removed at the end; its path is
// resolved so that it can be compared with the paths programs report.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tavlin-serve-test.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
        }
        path_ = fs::canonical(pattern);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One copy of the machine's Node for the whole test binary; bundles hard-link it.
inline const fs::path& nodeCopy() {
    static TempFolder folder;
    static fs::path copy = [] {
        std::string found;
        for (const char* candidate : {"/usr/bin/node", "/usr/local/bin/node", "/usr/bin/nodejs"}) {
            if (access(candidate, X_OK) == 0) {
                found = candidate;
                break;
            }
        }
        if (const char* path = std::getenv("PATH"); found.empty() && path) {
            std::string rest = path;
            for (size_t start = 0; start <= rest.size();) {
                size_t end = rest.find(':', start);
                if (end == std::string::npos) {
                    end = rest.size();
                }
                const std::string candidate = rest.substr(start, end - start) + "/node";
                if (access(candidate.c_str(), X_OK) == 0) {
                    found = candidate;
                    break;
                }
                start = end + 1;
            }
        }
        const fs::path node = folder.path() / "node";
        if (!found.empty()) {
            fs::copy_file(fs::canonical(found), node);
        }
        return node;
    }();
    return copy;
}

// Writes everything the service was started with into "report.txt" beside cli.js, then one
// line to each of its standard streams.
inline const char* reportingScript = R"JS(
const fs = require('fs');
const path = require('path');
const lines = [];
const split = (file) => fs.readFileSync(file, 'latin1').split('\0').filter((s, i, all) => i < all.length - 1);
for (const a of split('/proc/self/cmdline')) lines.push('arg\t' + a);
for (const e of split('/proc/self/environ')) lines.push('env\t' + e);
lines.push('cwd\t' + process.cwd());
for (const fd of fs.readdirSync('/proc/self/fd')) {
  let target = '';
  try { target = fs.readlinkSync('/proc/self/fd/' + fd); } catch (e) { continue; }
  lines.push('fd\t' + fd + '\t' + target);
}
fs.writeFileSync(path.join(__dirname, 'report.txt'), lines.join('\n') + '\n');
console.log('service out');
console.error('service err');
)JS";

// What the reporting script saw.
struct Report {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string cwd;
    std::map<int, std::string> fds; // descriptor, what it points at

    std::string fd(int number) const {
        auto found = fds.find(number);
        return found == fds.end() ? std::string("<closed>") : found->second;
    }

    std::optional<std::string> variable(const std::string& name) const {
        for (const std::string& entry : environment) {
            if (entry.compare(0, name.size() + 1, name + "=") == 0) {
                return entry.substr(name.size() + 1);
            }
        }
        return std::nullopt;
    }
};

inline std::optional<Report> parseReport(const fs::path& file) {
    auto text = platform::readFile(file.string());
    if (!text) {
        return std::nullopt;
    }
    Report report;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            end = text->size();
        }
        const std::string line = text->substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            continue;
        }
        const std::string kind = line.substr(0, tab), rest = line.substr(tab + 1);
        if (kind == "arg") {
            report.arguments.push_back(rest);
        } else if (kind == "env") {
            report.environment.push_back(rest);
        } else if (kind == "cwd") {
            report.cwd = rest;
        } else if (kind == "fd") {
            const size_t second = rest.find('\t');
            report.fds[std::stoi(rest.substr(0, second))] = rest.substr(second + 1);
        }
    }
    return report;
}

// An application bundle below `root`: App/Contents/{MacOS/tavlin-serve, Resources/node,
// Resources/core/dist/cli.js}.
struct Bundle {
    fs::path contents;
    fs::path launcher;
    fs::path node;
    fs::path script;

    explicit Bundle(const fs::path& root, const std::string& script_text = reportingScript)
        : contents(root / "App" / "Contents"), launcher(contents / "MacOS" / "tavlin-serve"),
          node(contents / "Resources" / "node"),
          script(contents / "Resources" / "core" / "dist" / "cli.js") {
        fs::create_directories(launcher.parent_path());
        fs::copy_file(TAVLIN_SERVE_EXE, launcher);
        fs::create_directories(node.parent_path());
        std::error_code linkError;
        fs::create_hard_link(nodeCopy(), node, linkError);
        if (linkError) {
            fs::copy_file(nodeCopy(), node);
        }
        writeText(script, script_text);
    }

    fs::path report() const { return script.parent_path() / "report.txt"; }
};

struct Launch {
    fs::path executable{};              // the file to start
    std::optional<std::string> argv0{}; // the first argument; the executable's path if not set
    std::vector<std::string> extraArguments{};
    std::vector<std::string> environment{};
    std::optional<fs::path> cwd{};
    std::set<int> closed{};              // standard streams closed at start
    std::map<int, fs::path> inherited{}; // further descriptors open (without close-on-exec)
};

struct Outcome {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out; // what reached the standard output it was started with
    std::string err; // what reached the standard error it was started with
};

// Starts the run with standard input on /dev/null and standard output and error captured
// into files below `scratch` (unless closed), and waits for it.
inline Outcome start(const Launch& run, const fs::path& scratch) {
    fs::create_directories(scratch);
    const fs::path outFile = scratch / "launcher.out", errFile = scratch / "launcher.err";
    fs::remove(outFile);
    fs::remove(errFile);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const auto route = [&](int fd, const char* path, int flags) {
        if (run.closed.count(fd)) {
            posix_spawn_file_actions_addclose(&actions, fd);
        } else {
            posix_spawn_file_actions_addopen(&actions, fd, path, flags, 0644);
        }
    };
    route(0, "/dev/null", O_RDONLY);
    route(1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    route(2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    for (const auto& [fd, path] : run.inherited) {
        posix_spawn_file_actions_addopen(&actions, fd, path.c_str(), O_RDONLY, 0);
    }
    if (run.cwd) {
        posix_spawn_file_actions_addchdir_np(&actions, run.cwd->c_str());
    }

    std::vector<std::string> arguments = {run.argv0.value_or(run.executable.string())};
    arguments.insert(arguments.end(), run.extraArguments.begin(), run.extraArguments.end());
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = run.environment;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, run.executable.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << run.executable << ": " << std::strerror(spawned);
        return outcome;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = platform::readFile(outFile.string()).value_or("");
    outcome.err = platform::readFile(errFile.string()).value_or("");
    return outcome;
}

} // namespace serve_test
