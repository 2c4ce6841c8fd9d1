#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The memory key: 64 lowercase hexadecimal digits, kept in one keyring item per user.
namespace KeyHelper {

inline constexpr std::string_view service = "app.tavlin.db";
inline constexpr std::string_view account = "tavlin-helper";
inline constexpr std::string_view label = "Tavlin memory key";

inline constexpr std::size_t keyBytes = 32;
inline constexpr std::size_t keyLength = 2 * keyBytes;

// Exactly 64 characters, each 0-9 or a-f. Uppercase digits do not make a key.
bool isValidKey(std::string_view text);

// Each byte as two lowercase hexadecimal digits, in order, with no separator.
std::string hexText(std::span<const std::uint8_t> bytes);

// Fills a buffer with random bytes; false when the source failed.
using RandomSource = std::function<bool(std::span<std::uint8_t>)>;

// A fresh key from 32 bytes of `random` (the system's secure source when not given), or
// nothing when the source fails.
std::optional<std::string> newKey(const RandomSource& random);
std::optional<std::string> newKey();

} // namespace KeyHelper
