/*
 * Reads what the kernel publishes about a process under /proc: the exe link through readLink, the
 * cmdline and environ records through readRecord. The functions that take a process id refuse zero
 * and negative ids before building a path, and a failed read comes back as an empty optional.
 */
#include "platform/process.h"

#include "platform/file.h"

#include <climits>
#include <unistd.h>

namespace platform {
namespace {

std::string procPath(pid_t pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + "/" + entry;
}

std::optional<std::string> readLink(const std::string& path) {
    // The extra byte lets a link text of exactly PATH_MAX bytes pass the full-buffer check below,
    // which treats a filled buffer as possibly cut.
    std::string buffer(PATH_MAX + 1, '\0');
    ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) {
        return std::nullopt;
    }
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

// A record of /proc; a process that has gone, or is not ours to read, has none.
std::optional<std::string> readRecord(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(bytes).value();
}

} // namespace

pid_t parentProcessId() {
    return getppid();
}

std::optional<std::string> processExecutable(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    return readLink(procPath(pid, "exe"));
}

std::optional<std::string> processArguments(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    return readRecord(procPath(pid, "cmdline"));
}

std::optional<std::string> processEnvironment(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    return readRecord(procPath(pid, "environ"));
}

} // namespace platform
