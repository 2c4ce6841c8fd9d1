#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Where a text's string comes from: shown verbatim, or a localisable key with arguments.
// There are no translations, so a key shows its own literal with the format specifiers
// ("%lld", "%d", "%ld", "%@", and positional forms such as "%1$@") replaced by the arguments
// in order; "%%" shows one "%". A specifier without an argument is shown as written.
namespace views {

using TextArgument = std::variant<std::int64_t, std::string>;

struct TextSource {
    std::string value; // the verbatim string, or the key
    bool localizable = false;
    std::vector<TextArgument> arguments; // only for a localisable key

    static TextSource verbatim(std::string_view text);
    static TextSource localized(std::string_view key, std::vector<TextArgument> arguments = {});

    // What the widget shows.
    std::string shown() const;

    bool operator==(const TextSource&) const = default;
};

// The key's literal filled in with the arguments, by the rules above.
std::string fillFormat(std::string_view key, const std::vector<TextArgument>& arguments);

} // namespace views
