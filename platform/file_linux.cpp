#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

Result<std::string, FileError> readFile(std::string_view path, std::size_t spareCapacity) {
    int fd = open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Err{FileError{errno}};
    }
    struct stat info;
    if (const int opened = fstat(fd, &info) != 0   ? errno
                           : S_ISDIR(info.st_mode) ? EISDIR
                                                   : 0;
        opened != 0) {
        close(fd);
        return Err{FileError{opened}};
    }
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

} // namespace platform
