#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The whole of the open `fd`, which it closes, `info` being its status.
Result<std::string, FileError> readOpened(int fd, const struct stat& info,
                                          std::size_t spareCapacity) {
    std::string data;
    data.reserve((info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0) + spareCapacity);
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int failed = errno;
            close(fd);
            return Err{FileError{failed}};
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (data.capacity() - data.size() < spareCapacity) { // the file grew while it was read
        data.reserve(data.size() + spareCapacity);
    }
    return data;
}

// Opens `path` with `flags` and gives the descriptor with its status, or why not; `accept`
// says which kind of file is read (0) and which error number anything else gives.
template <typename Accept>
Result<std::string, FileError> openAndRead(std::string_view path, int flags,
                                           std::size_t spareCapacity, Accept accept) {
    int fd = open(std::string(path).c_str(), flags);
    if (fd < 0) {
        return Err{FileError{errno}};
    }
    struct stat info;
    if (const int refused = fstat(fd, &info) != 0 ? errno : accept(info.st_mode); refused != 0) {
        close(fd);
        return Err{FileError{refused}};
    }
    return readOpened(fd, info, spareCapacity);
}

} // namespace

Result<std::string, FileError> readFile(std::string_view path, std::size_t spareCapacity) {
    return openAndRead(path, O_RDONLY | O_CLOEXEC, spareCapacity,
                       [](mode_t mode) { return S_ISDIR(mode) ? EISDIR : 0; });
}

Result<std::string, FileError> readRegularFile(std::string_view path, std::size_t spareCapacity) {
    return openAndRead(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                       spareCapacity, [](mode_t mode) {
                           return S_ISREG(mode) ? 0 : S_ISDIR(mode) ? EISDIR : EINVAL;
                       });
}

} // namespace platform
