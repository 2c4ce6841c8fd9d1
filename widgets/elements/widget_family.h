#pragma once

#include <optional>
#include <string_view>

// The size class the host draws a widget in.
enum class WidgetFamily { systemSmall, systemMedium, systemLarge };

// "small", "medium", "large" on the command line and in JSON.
constexpr std::string_view familyName(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return "small";
    case WidgetFamily::systemMedium:
        return "medium";
    case WidgetFamily::systemLarge:
        return "large";
    }
    return "small";
}

constexpr std::optional<WidgetFamily> familyFromName(std::string_view name) {
    if (name == "small") {
        return WidgetFamily::systemSmall;
    }
    if (name == "medium") {
        return WidgetFamily::systemMedium;
    }
    if (name == "large") {
        return WidgetFamily::systemLarge;
    }
    return std::nullopt;
}
