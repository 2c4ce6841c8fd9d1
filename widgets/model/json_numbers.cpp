#include "widgets/model/json_numbers.h"

#include <limits>

namespace json_numbers {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Characters that may continue a number token; a token ends at the first other one.
bool inNumber(char c) {
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A number token taken apart by JSON's grammar:
// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
struct NumberText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    long long exponent = 0; // saturated far beyond any that could give a 64-bit whole number
};

std::optional<NumberText> numberText(std::string_view token) {
    NumberText number;
    std::size_t at = 0;
    number.negative = at < token.size() && token[at] == '-';
    if (number.negative) {
        ++at;
    }
    const std::size_t integerStart = at;
    if (at < token.size() && token[at] == '0') {
        ++at;
    } else {
        while (at < token.size() && isDigit(token[at])) {
            ++at;
        }
    }
    if (at == integerStart) {
        return std::nullopt;
    }
    number.integerDigits = token.substr(integerStart, at - integerStart);
    if (at < token.size() && token[at] == '.') {
        const std::size_t start = ++at;
        while (at < token.size() && isDigit(token[at])) {
            ++at;
        }
        if (at == start) {
            return std::nullopt;
        }
        number.fractionDigits = token.substr(start, at - start);
    }
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        constexpr long long saturated = 1'000'000;
        ++at;
        bool negativeExponent = false;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
            negativeExponent = token[at++] == '-';
        }
        const std::size_t start = at;
        while (at < token.size() && isDigit(token[at])) {
            if (number.exponent < saturated) {
                number.exponent = number.exponent * 10 + (token[at] - '0');
            }
            ++at;
        }
        if (at == start) {
            return std::nullopt;
        }
        if (negativeExponent) {
            number.exponent = -number.exponent;
        }
    }
    if (at != token.size()) {
        return std::nullopt;
    }
    return number;
}

// The exact value when it is a whole number in the signed 64-bit range.
std::optional<std::int64_t> wholeValue(const NumberText& number) {
    // The digits without their decimal point, and the power of ten they are scaled by.
    std::string digits;
    digits.reserve(number.integerDigits.size() + number.fractionDigits.size());
    digits.append(number.integerDigits).append(number.fractionDigits);
    long long scale = number.exponent - static_cast<long long>(number.fractionDigits.size());
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return 0; // zero, however written ("-0.0e5")
    }
    const std::size_t last = digits.find_last_not_of('0');
    scale += static_cast<long long>(digits.size() - 1 - last);
    const std::string_view significant(digits.data() + first, last + 1 - first);
    if (scale < 0) {
        return std::nullopt; // a fraction remains
    }
    if (static_cast<long long>(significant.size()) + scale > 19) {
        return std::nullopt; // at least 10^19, beyond 64 bits
    }

    // At most 19 digits in all: accumulated in unsigned 64 bits, which cannot overflow.
    std::uint64_t magnitude = 0;
    for (char c : significant) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    }
    for (long long i = 0; i < scale; ++i) {
        magnitude *= 10;
    }
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) +
        (number.negative ? 1 : 0);
    if (magnitude > limit) {
        return std::nullopt;
    }
    if (number.negative) {
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min()
                                  : -static_cast<std::int64_t>(magnitude);
    }
    return static_cast<std::int64_t>(magnitude);
}

} // namespace

std::optional<std::int64_t> exactInteger(std::string_view token) {
    std::optional<NumberText> number = numberText(token);
    if (!number) {
        return std::nullopt;
    }
    return wholeValue(*number);
}

std::string withExactNumbers(std::string_view document) {
    std::string out;
    out.reserve(document.size());
    std::size_t at = 0;
    while (at < document.size()) {
        const char c = document[at];
        if (c == '"') {
            // A string, copied as it is up to its closing quote (or to the end).
            std::size_t end = at + 1;
            while (end < document.size() && document[end] != '"') {
                end += document[end] == '\\' ? 2 : 1;
            }
            end = std::min(end + 1, document.size());
            out.append(document.substr(at, end - at));
            at = end;
            continue;
        }
        if (c == '-' || isDigit(c)) {
            std::size_t end = at;
            while (end < document.size() && inNumber(document[end])) {
                ++end;
            }
            const std::string_view token = document.substr(at, end - at);
            at = end;
            std::optional<NumberText> number = numberText(token);
            if (!number) {
                out.append(token); // the reader refuses it as it stands
            } else if (std::optional<std::int64_t> whole = wholeValue(*number)) {
                out += std::to_string(*whole);
            } else {
                out += notAnInteger;
            }
            continue;
        }
        out += c;
        ++at;
    }
    return out;
}

} // namespace json_numbers
