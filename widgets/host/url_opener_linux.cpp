/*
 * Starts xdg-open with the URL as its single argument, waits for it to end, and turns a failed
 * start, wait or exit into an error message.
 */
#include "widgets/host/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace host {

platform::Result<void, std::string> openURL(std::string_view url) {
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns its error number, so the message is made from the result and not from
    // errno.
    if (spawned != 0) {
        return platform::Err{"cannot run xdg-open: " + std::string(std::strerror(spawned))};
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait; giving up then would leave the child unreaped.
        if (errno != EINTR) {
            return platform::Err{"xdg-open: " + std::string(std::strerror(errno))};
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return platform::Err{"xdg-open could not open " + argument};
    }
    return {};
}

} // namespace host
