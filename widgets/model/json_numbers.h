#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers read from their decimal text, exactly, for the cases the JSON reader cannot settle
// from the value it parsed: a whole number written with a fraction or an exponent ("1.0",
// "1e2", "100e0"), and numbers too large for 64 bits or for a double
// ("18446744073709551616", "1e309").
namespace json_numbers {

// The value of `token` when it is a number in JSON's grammar whose exact decimal value is a
// whole number in the signed 64-bit range; never through a rounded double. Nothing for
// anything else ("1.5", "1e-2", "9223372036854775808", "01", "1.").
std::optional<std::int64_t> exactInteger(std::string_view token);

// What stands in for a number that is valid but not a whole signed 64-bit number: a number
// the reader parses, that no integer field accepts.
inline constexpr std::string_view notAnInteger = "0.5";

// `document` with every number outside strings that follows JSON's grammar written again so
// that the reader can parse it and an integer field sees its exact value: a whole signed
// 64-bit number as plain digits, any other valid number as `notAnInteger`. Everything else,
// numbers that break the grammar included, is copied unchanged, so the result is
// well-formed JSON exactly when `document` is.
std::string withExactNumbers(std::string_view document);

} // namespace json_numbers
