/*
 * Finds the user's home folder by running getent in a child process and reading its passwd entry
 * through a pipe. The home is appended only after the child has ended with status 0 and the entry
 * has a non-empty home field, so the earlier failures leave the caller's buffer as it was.
 */
#include "TavlinServe/password_database.h"

#include "TavlinServe/system_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TavlinServe {

namespace {

constexpr std::size_t maximumAnswer = 64 * 1024;
constexpr const char* getentPaths[] = {"/usr/bin/getent", "/bin/getent"};

// The sixth field of the first line of a passwd entry (name:password:uid:gid:gecos:home:shell).
std::string_view homeField(std::string_view entry) {
    // Five colons are cut away: "u:x:7:7:g:/home/u:/bin/sh" becomes "/home/u:/bin/sh", and then
    // "/home/u". An entry with fewer gives an empty view, which the caller takes as not found.
    entry = entry.substr(0, entry.find('\n'));
    for (int field = 0; field < 5; ++field) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) {
            return {};
        }
        entry.remove_prefix(colon + 1);
    }
    return entry.substr(0, entry.find(':'));
}

} // namespace

bool appendHomeFromPasswordDatabase(TextBuffer& home) {
    TextBuffer user;
    user.appendDecimal(static_cast<unsigned long>(sys::userId()));
    int pipe[2];
    if (sys::makePipe(pipe, O_CLOEXEC) < 0) {
        return false;
    }
    const long child = sys::forkProcess();
    if (child == 0) {
        // getent answers on standard output and gets an empty environment: nothing of the
        // caller's reaches the name service's modules.
        if (pipe[1] == STDOUT_FILENO) {
            // The pipe gets number 1 if standard output was closed. Duplicating it onto itself
            // would leave close-on-exec set, so the flag is cleared instead.
            sys::fileControl(pipe[1], F_SETFD, 0);
        } else {
            sys::duplicateTo(pipe[1], STDOUT_FILENO);
        }
        char getent[] = "getent";
        char database[] = "passwd";
        char* arguments[] = {getent, database, user.data(), nullptr};
        char* environment[] = {nullptr};
        for (const char* path : getentPaths) {
            sys::execute(path, arguments, environment);
        }
        sys::exitProcess(127);
    }
    // While the parent held this end too, its reads would never reach the end of the pipe.
    sys::closeFile(pipe[1]);
    if (child < 0) {
        sys::closeFile(pipe[0]);
        return false;
    }
    TextBuffer answer;
    char chunk[4096];
    for (;;) {
        const long count = sys::readSome(pipe[0], chunk, sizeof chunk);
        if (count == -EINTR) {
            continue;
        }
        if (count <= 0 || answer.size() + static_cast<std::size_t>(count) > maximumAnswer) {
            break;
        }
        answer.append(std::string_view(chunk, static_cast<std::size_t>(count)));
    }
    // Closed before the wait: after an oversized answer, getent could otherwise block on a full
    // pipe and never end.
    sys::closeFile(pipe[0]);
    int status = 0;
    long ended;
    do {
        ended = sys::waitFor(child, &status);
    } while (ended == -EINTR);
    if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    const std::string_view found = homeField(answer.view());
    if (found.empty()) {
        return false;
    }
    home.append(found);
    return !home.failed();
}

} // namespace TavlinServe
