/*
 * Collects a descriptor's input in chunks of up to 4096 bytes, under a caller-given bound.
 */
#include "keyhelper/key_input.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace KeyHelper {

std::string readBounded(int fd, std::size_t limit) {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() <= limit) {
        // Never zero inside the loop: with limit 10 and 8 bytes held, `want` is 3, enough to show
        // an overrun.
        std::size_t want = std::min(sizeof buffer, limit + 1 - bytes.size());
        ssize_t n = read(fd, buffer, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

} // namespace KeyHelper
