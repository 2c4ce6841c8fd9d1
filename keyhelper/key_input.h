#pragma once

#include <cstddef>
#include <string>

// What `store` reads from standard input.
namespace KeyHelper {

// A key with any white space a caller may put around it is far shorter than this; a longer
// input is refused without being read to its end, so the helper's memory stays bounded
// whatever the caller sends.
inline constexpr std::size_t maxKeyInput = 64 * 1024;

// Reads `fd` to its end, but stops as soon as more than `limit` bytes have come: the result
// is then `limit + 1` bytes long, which marks the input as too long. A read error ends the
// input where it stands.
std::string readBounded(int fd, std::size_t limit);

} // namespace KeyHelper
