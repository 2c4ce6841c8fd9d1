/*
 * Loops over getrandom because one call may return fewer bytes than asked for, or be interrupted
 * by a signal before returning any.
 */
#include "platform/secure_random.h"

#include <cerrno>
#include <sys/random.h>

namespace platform {

bool secureRandomBytes(std::span<std::uint8_t> buffer) {
    size_t filled = 0;
    while (filled < buffer.size()) {
        ssize_t n = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // An empty buffer skips the loop and succeeds.
        if (n <= 0) {
            return false;
        }
        filled += static_cast<size_t>(n);
    }
    return true;
}

} // namespace platform
