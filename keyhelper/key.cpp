/*
 * Checks, formats and generates memory keys: newKey draws bytes from a random source and passes
 * them through hexText, whose digits are the ones isValidKey accepts.
 */
#include "keyhelper/key.h"

#include "platform/secure_random.h"

#include <array>

namespace KeyHelper {

bool isValidKey(std::string_view text) {
    if (text.size() != keyLength) {
        return false;
    }
    for (char c : text) {
        // Explicit ranges keep the locale out of the check and refuse uppercase, which isxdigit
        // would take.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string hexText(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // High half first: 0x0d gives "0d", so small bytes keep their leading zero.
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

std::optional<std::string> newKey(const RandomSource& random) {
    std::array<std::uint8_t, keyBytes> buffer{};
    if (!random(buffer)) {
        return std::nullopt;
    }
    std::string key = hexText(buffer);
    buffer.fill(0);
    return key;
}

std::optional<std::string> newKey() {
    return newKey(platform::secureRandomBytes);
}

} // namespace KeyHelper
