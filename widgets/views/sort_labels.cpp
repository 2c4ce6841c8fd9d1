/*
 * Turns a sort snapshot into the strings, row counts and divider choices that the layouts show.
 * shownCount caps the rows read, and namesLine, remaining and dividerAfter build on it, so names,
 * listed rows and leftover counts refer to the same leading rows. smallMessage runs namesLine only
 * to learn whether a label survives. The functions keep no state between calls.
 */
#include "widgets/views/sort_labels.h"

#include "platform/text.h"
#include "widgets/views/components.h"
#include "widgets/views/composed_text.h"

#include <algorithm>
#include <limits>

namespace sortview {

namespace {

// `a` − `b` for a small non-negative `b`, held at the lowest value instead of overflowing.
std::int64_t minus(std::int64_t a, std::size_t b) {
    const auto n = static_cast<std::int64_t>(b);
    // The limit is raised by n before comparing, because computing a - n first could already
    // overflow.
    return a < std::numeric_limits<std::int64_t>::min() + n
               ? std::numeric_limits<std::int64_t>::min()
               : a - n;
}

} // namespace

NamesLine namesLine(const model::WidgetSnapshot::Sort& sort) {
    NamesLine out;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shownCount(sort); ++i) {
        const std::string label = views::isolated(sort.rows[i].label);
        if (label.empty()) {
            continue;
        }
        if (kept++ > 0) {
            out.names += ", ";
        }
        out.names += label;
    }
    // Subtracts the labels kept, not the rows read: a total of 2 with the labels "" and "Ben"
    // gives 1, so the blank chat still counts in the tail.
    out.more = minus(sort.total, kept);
    return out;
}

std::string NamesLine::tail(std::string_view count) {
    std::string out = "and ";
    out += count;
    out += views::kNoBreakSpace;
    out += "more";
    return out;
}

std::string NamesLine::line(std::optional<std::string_view> count) const {
    if (more < 1) {
        return names;
    }
    const std::string digits = std::to_string(more);
    const std::string shownTail = tail(count.value_or(digits));
    return names.empty() ? shownTail : names + " " + shownTail;
}

std::optional<std::string> smallMessage(const model::WidgetSnapshot& snapshot) {
    if (views::shownCount(snapshot.sort.total) == 0) {
        return "All sorted.";
    }
    if (snapshot.names && !namesLine(snapshot.sort).names.empty()) {
        return std::nullopt;
    }
    return "for a project";
}

std::string initials(std::string_view label) {
    std::string out;
    int words = 0;
    bool inWord = false;
    for (const std::string& character : platform::graphemeClusters(label)) {
        const bool wordCharacter = platform::isLetter(character) || platform::isNumber(character);
        if (wordCharacter && !inWord) {
            out += platform::uppercased(character);
            // Counts words, not letters, so the result can exceed two letters when upper-casing
            // expands one, as ß does to SS.
            if (++words == 2) {
                break;
            }
        }
        inWord = wordCharacter;
    }
    return out;
}

std::size_t shownCount(const model::WidgetSnapshot::Sort& sort) {
    return std::min(kShownRows, sort.rows.size());
}

std::int64_t remaining(const model::WidgetSnapshot::Sort& sort) {
    return minus(sort.total, shownCount(sort));
}

bool dividerAfter(const model::WidgetSnapshot::Sort& sort, std::size_t index) {
    // With a total of 3 and two listed rows, index 1 fails the first test (2 < 2), but one chat
    // remains, so the divider before the more line is kept.
    return index + 1 < shownCount(sort) || remaining(sort) >= 1;
}

std::string countLine(std::int64_t total) {
    return std::to_string(views::shownCount(total)) + " waiting";
}

} // namespace sortview
