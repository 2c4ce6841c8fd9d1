/*
 * Builds text sources and works out the string they show. A verbatim source returns its value
 * untouched, while a localisable one passes its key and arguments through a single left-to-right
 * scan that copies literals and replaces specifiers. Inserted arguments are not scanned again, so
 * a "%@" inside an argument stays as it is.
 */
#include "widgets/elements/localized_text.h"

#include <cctype>

namespace views {
namespace {

// The stored type decides the form, not the conversion letter, so an integer given to "%@" prints
// in decimal.
std::string argumentText(const TextArgument& argument) {
    if (const auto* n = std::get_if<std::int64_t>(&argument)) {
        return std::to_string(*n);
    }
    return std::get<std::string>(argument);
}

bool isLengthModifier(char c) {
    return c == 'h' || c == 'l' || c == 'q' || c == 'z' || c == 't' || c == 'j' || c == 'L';
}

bool isConversion(char c) {
    return c == '@' || c == 'd' || c == 'i' || c == 'u' || c == 'D' || c == 'U';
}

} // namespace

TextSource TextSource::verbatim(std::string_view text) {
    return {std::string(text), false, {}};
}

TextSource TextSource::localized(std::string_view key, std::vector<TextArgument> arguments) {
    return {std::string(key), true, std::move(arguments)};
}

std::string TextSource::shown() const {
    return localizable ? fillFormat(value, arguments) : value;
}

std::string fillFormat(std::string_view key, const std::vector<TextArgument>& arguments) {
    std::string out;
    out.reserve(key.size());
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < key.size()) {
        const char c = key[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < key.size() && key[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[n$][length]conversion
        std::size_t j = i + 1;
        // Zero means no position was given; written positions count from 1.
        std::size_t position = 0;
        std::size_t digits = j;
        while (digits < key.size() && std::isdigit(static_cast<unsigned char>(key[digits]))) {
            ++digits;
        }
        // Without the '$' the digits are not consumed, so "%5d" fails the conversion check and
        // stays literal. The four-digit limit keeps the position at 9999 or less.
        if (digits > j && digits - j <= 4 && digits < key.size() && key[digits] == '$') {
            for (std::size_t k = j; k < digits; ++k) {
                position = position * 10 + static_cast<std::size_t>(key[k] - '0');
            }
            j = digits + 1;
        }
        while (j < key.size() && isLengthModifier(key[j])) {
            ++j;
        }
        if (j >= key.size() || !isConversion(key[j])) {
            // Not a specifier we fill: shown as written.
            out += c;
            // Steps past the '%' alone, so the characters after it are scanned as ordinary text.
            ++i;
            continue;
        }
        // Positional specifiers leave the running counter alone: in "%2$@ %@" the second specifier
        // takes the first argument.
        const std::size_t index = position > 0 ? position - 1 : nextArgument++;
        if (index < arguments.size()) {
            out += argumentText(arguments[index]);
        } else {
            out.append(key.substr(i, j + 1 - i));
        }
        i = j + 1;
    }
    return out;
}

} // namespace views
