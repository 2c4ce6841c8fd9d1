#include "widgets/views/sort_labels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using sortview::Row;

model::WidgetSnapshot::Sort sortOf(std::int64_t total, std::vector<std::string> labels) {
    model::WidgetSnapshot::Sort sort;
    sort.total = total;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Row r;
        r.key = "k" + std::to_string(i);
        r.label = labels[i];
        r.place = "Slack";
        sort.rows.push_back(r);
    }
    return sort;
}

TEST(SortLabels, NamesLineAndSmallMessage) {
    struct Case {
        std::int64_t total;
        std::vector<std::string> labels;
        std::string namesLine;
        std::string namesOn; // the small message with names on
    };
    const Case cases[] = {
        {5, {"Ana", "Ben"}, "Ana, Ben and 3 more", "Ana, Ben and 3 more"},
        {2, {"Ana", "Ben"}, "Ana, Ben", "Ana, Ben"},
        {2, {"", "Ben"}, "Ben and 1 more", "Ben and 1 more"},
        {1, {"Ana"}, "Ana", "Ana"},
        {4, {"Ana", "Ben", "Cy"}, "Ana, Ben and 2 more", "Ana, Ben and 2 more"}, // only two rows
        {1, {"Ana", "Ben"}, "Ana, Ben", "Ana, Ben"}, // more rows than the total: no tail
        // No label to show: the bare tail would read " and 3 more", so the message falls
        // back to the names-off wording.
        {3, {"", ""}, " and 3 more", "for a project"},
        {3, {}, " and 3 more", "for a project"},
        {0, {"Ana"}, "Ana", "All sorted."},
    };
    for (const Case& c : cases) {
        model::WidgetSnapshot snap;
        snap.sort = sortOf(c.total, c.labels);
        EXPECT_EQ(sortview::namesLine(snap.sort), c.namesLine) << c.namesLine;
        snap.names = true;
        EXPECT_EQ(sortview::smallMessage(snap), c.namesOn) << c.namesLine;
        snap.names = false;
        EXPECT_EQ(sortview::smallMessage(snap), c.total == 0 ? "All sorted." : "for a project")
            << c.namesLine;
    }
}

TEST(SortLabels, Initials) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ana Lopez", "AL"},
        {"#design-team", "DT"},
        {"WhatsApp", "W"},
        {"", ""},
        {"!!! ???", ""},
        {"ana maria lopez", "AM"},       // the first two words only
        {"stra\u00dfe \u00dfen", "SSS"}, // ß upper-cases to SS
        {"\u00e9lan vital", "\u00c9V"},  // precomposed é
        {"e\u0301cole", "E\u0301"},      // the whole character, mark included
        {"\U0001F600 party", "P"},       // an emoji is neither letter nor number
        {"\u65e5\u672c \u30c1\u30fc\u30e0", "\u65e5\u30c1"},
        {"2024 plan", "2P"},
        {"  lead  ", "L"},
    };
    for (const auto& [label, expected] : cases) {
        EXPECT_EQ(sortview::initials(label), expected) << label;
    }
}

TEST(SortLabels, RemainingAndDividers) {
    struct Case {
        std::int64_t total;
        std::size_t rows;
        std::size_t shown;
        std::int64_t remaining;
        std::vector<bool> dividers; // after each shown row
    };
    const Case cases[] = {
        {0, 0, 0, 0, {}},           {2, 2, 2, 0, {true, false}},
        {3, 3, 2, 1, {true, true}}, {4, 1, 1, 3, {true}},
        {1, 1, 1, 0, {false}},      {1, 3, 2, -1, {true, false}}, // more rows than the total says
    };
    for (const Case& c : cases) {
        const auto sort = sortOf(c.total, std::vector<std::string>(c.rows, "x"));
        EXPECT_EQ(sortview::shownCount(sort), c.shown) << c.total << "/" << c.rows;
        EXPECT_EQ(sortview::remaining(sort), c.remaining) << c.total << "/" << c.rows;
        for (std::size_t i = 0; i < c.dividers.size(); ++i) {
            EXPECT_EQ(sortview::dividerAfter(sort, i), c.dividers[i]) << c.total << "/" << i;
        }
    }
    // The subtraction saturates instead of overflowing.
    const auto lowest = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(sortview::remaining(sortOf(lowest, {"a", "b"})), lowest);
}

} // namespace
