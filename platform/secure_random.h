#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Fills `buffer` from the system's secure random source. False when the source fails; the
// buffer's contents are then not to be used.
[[nodiscard]] bool secureRandomBytes(std::span<std::uint8_t> buffer);

} // namespace platform
