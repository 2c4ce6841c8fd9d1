#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Property lists in the platform's XML and binary encodings.
namespace platform {

struct PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDictionary = std::map<std::string, PlistValue>;

// One value of a property list. Dates, data and the kinds we never read are `Other`.
struct PlistValue {
    struct Other {
        bool operator==(const Other&) const = default;
    };
    std::variant<Other, std::string, std::int64_t, double, bool, PlistArray, PlistDictionary> value;

    const std::string* string() const { return std::get_if<std::string>(&value); }
    const PlistArray* array() const { return std::get_if<PlistArray>(&value); }
    const PlistDictionary* dictionary() const { return std::get_if<PlistDictionary>(&value); }
    bool operator==(const PlistValue&) const = default;
};

// Parses a property list (XML or binary, told apart by its first bytes). Nothing when the
// bytes are neither.
std::optional<PlistValue> parsePropertyList(std::string_view bytes);

// The property list in the file at `path` when its root is a dictionary.
std::optional<PlistDictionary> readPropertyListDictionary(std::string_view path);

} // namespace platform
