#include "TavlinServe/launch_steps.h"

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

// Makes one folder; a new one gets exactly `homeMode`, whatever the umask.
bool makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), homeMode) == 0) {
        chmod(path.c_str(), homeMode);
        return true;
    }
    // It may exist already, or be there but not writable above (EACCES, EROFS).
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool createHome(std::string_view home) {
    const std::string path(home);
    if (path.empty())
        return false;
    // Each prefix that ends before a "/", then the whole path.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (path[slash - 1] == '/')
            continue;
        if (!makeFolder(path.substr(0, slash)))
            return false;
    }
    return makeFolder(path);
}

bool sendOutputToLog(std::string_view log) {
    const int fd = open(std::string(log).c_str(), O_WRONLY | O_CREAT | O_APPEND, logMode);
    if (fd < 0)
        return false;
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    // Started with standard output or error closed, the log itself may already be one of the
    // two streams; closing it then would take the log away again.
    if (fd != STDOUT_FILENO && fd != STDERR_FILENO)
        close(fd);
    return true;
}

void applyEnvironment(const EnvironmentEdits& edits) {
    for (const auto& [name, value] : edits.set)
        setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : edits.remove)
        unsetenv(name.c_str());
}

int startNode(const LaunchPlan& plan) {
    std::vector<std::string> copies = plan.arguments;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(plan.node.c_str(), argv.data());
    return errno;
}

std::string couldNotStartMessage(int error) {
    return std::string("tavlin-serve: could not start Node (") + std::strerror(error) + ")";
}

} // namespace TavlinServe
