#include "keyhelper/process_links.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KeyHelper {

bool reachedThroughProcessLink(const std::string& path) {
    // The kernel follows the path as any open would, but fails (ELOOP) at a link of /proc
    // instead of jumping through it. A missing file is no such link. A kernel without
    // openat2 (before 5.6, or a sandbox that hides it) cannot say, and the path is taken as
    // it resolves.
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
        fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        close(static_cast<int>(fd));
        return false;
    }
    return errno == ELOOP;
}

} // namespace KeyHelper
