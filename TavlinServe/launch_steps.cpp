#include "TavlinServe/launch_steps.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TavlinServe {

namespace {

constexpr mode_t homeMode = 0700;
constexpr mode_t logMode = 0600;

// Makes one folder with exactly `homeMode`, whatever the umask; false (errno set) when it
// could not be made.
bool madeNew(const std::string& path) {
    if (mkdir(path.c_str(), homeMode) != 0) {
        return false;
    }
    chmod(path.c_str(), homeMode);
    return true;
}

// Makes `path` and first whatever is missing above it. An existing home, the usual case,
// costs one call.
bool makeFolders(const std::string& path) {
    if (madeNew(path)) {
        return true;
    }
    if (errno == ENOENT) {
        const std::string parent = platform::deletingLastComponent(path);
        if (!parent.empty() && parent != path && makeFolders(parent) && madeNew(path)) {
            return true;
        }
    }
    // It may exist already, or have been made meanwhile by another start.
    return platform::isDirectory(path);
}

} // namespace

bool createHome(std::string_view home) {
    return !home.empty() && makeFolders(std::string(home));
}

bool sendOutputToLog(std::string_view log) {
    // Never through a symbolic link, never blocking on a pipe or touching a terminal: only a
    // regular file of this user's is written. The descriptor itself is not handed on.
    const int fd = open(
        std::string(log).c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, logMode);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, O_APPEND);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    // Started with standard output or error closed, the log itself may already be one of the
    // two streams: it is then handed on as that stream (dup2 onto itself keeps close-on-exec,
    // so clear it) instead of being closed.
    if (fd == STDOUT_FILENO || fd == STDERR_FILENO) {
        fcntl(fd, F_SETFD, 0);
    } else {
        close(fd);
    }
    return true;
}

void applyEnvironment(const EnvironmentEdits& edits) {
    for (const auto& [name, value] : edits.set) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    for (const std::string& name : edits.remove) {
        unsetenv(name.c_str());
    }
}

int startNode(const LaunchPlan& plan) {
    std::vector<std::string> copies = plan.arguments;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(plan.node.c_str(), argv.data());
    return errno;
}

std::string couldNotStartMessage(int error) {
    return std::string("tavlin-serve: could not start Node (") + std::strerror(error) + ")";
}

} // namespace TavlinServe
