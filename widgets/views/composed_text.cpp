/*
 * Prepares the person's texts for composed lines by trimming their ends and wrapping them in
 * isolates. joinedIsolated relies on isolated giving an empty string for a blank text.
 */
#include "widgets/views/composed_text.h"

#include "platform/text.h"

namespace views {

bool isBlank(std::string_view text) {
    return platform::trimmedWhiteSpace(text).empty();
}

std::string isolated(std::string_view text) {
    const std::string_view trimmed = platform::trimmedWhiteSpace(text);
    if (trimmed.empty()) {
        return {};
    }
    std::string out;
    out.reserve(trimmed.size() + kIsolateStart.size() + kIsolateEnd.size());
    out += kIsolateStart;
    out += trimmed;
    out += kIsolateEnd;
    return out;
}

std::string joinedIsolated(const std::vector<std::string_view>& parts, std::string_view separator) {
    std::string out;
    for (std::string_view part : parts) {
        const std::string put = isolated(part);
        if (put.empty()) {
            continue;
        }
        // Tests the result, not the position, so skipped parts leave no stray separator: "",
        // "Kestrel", " ", "Slack" gives one.
        if (!out.empty()) {
            out += separator;
        }
        out += put;
    }
    return out;
}

} // namespace views
