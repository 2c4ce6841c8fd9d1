/*
 * Implements a bounded wait on top of flock by opening the lock file once and then trying a
 * non-blocking flock until it succeeds, fails for good or the deadline passes. The open descriptor
 * stands for the lock, and a FileLock owns it from then on. A move hands the descriptor over and
 * leaves -1 behind, so it is closed by one owner.
 */
#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

std::optional<FileLock> FileLock::acquire(std::string_view lockPath,
                                          std::chrono::milliseconds wait) {
    std::string path(lockPath);
    int fd;
    do {
        // Without O_CLOEXEC a program started by exec would inherit the descriptor and keep the
        // lock held.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return std::nullopt;
    }
    // Poll with a short, growing pause: flock itself cannot wait for a bounded time.
    auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::microseconds{200};
    while (true) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return FileLock(fd);
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            break;
        }
        auto now = std::chrono::steady_clock::now();
        // Tested after a failed try, so a wait of zero still makes one attempt.
        if (now >= deadline) {
            break;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        // Pauses run 200, 400, up to 6400 microseconds, then stay at 10000.
        pause = std::min(pause * 2, std::chrono::microseconds{10000});
    }
    ::close(fd);
    return std::nullopt;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor of the open file releases the flock
    }
}

} // namespace platform
