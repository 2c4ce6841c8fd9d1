#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace platform {

// An exclusive advisory lock (flock) on a lock file, held for the object's lifetime. Every
// process that takes the same lock file waits for the others, also threads of one process that
// each take it. The lock file is made when missing and is never renamed or removed, so all
// takers lock the same file.
class FileLock {
public:
    // Takes the lock, waiting at most `wait`. Nothing when the lock file cannot be opened or
    // made, or the lock stays held by another for longer than `wait`.
    static std::optional<FileLock> acquire(std::string_view lockPath,
                                           std::chrono::milliseconds wait);

    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace platform
