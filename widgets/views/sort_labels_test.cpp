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

// A label as the names line puts it in: isolated, so that it keeps its own direction.
std::string put(std::string_view label) {
    return "\u2068" + std::string(label) + "\u2069";
}

TEST(SortLabels, NamesLineAndSmallMessage) {
    const std::string nbsp = "\u00a0";
    struct Case {
        std::int64_t total;
        std::vector<std::string> labels;
        std::string names;   // the labels shown, joined
        std::int64_t more;   // the count in the tail
        std::string line;    // the whole names line
        std::string namesOn; // the small message with names on; empty for the names line
    };
    const Case cases[] = {
        {5,
         {"Ana", "Ben"},
         put("Ana") + ", " + put("Ben"),
         3,
         put("Ana") + ", " + put("Ben") + " and 3" + nbsp + "more",
         ""},
        {2, {"Ana", "Ben"}, put("Ana") + ", " + put("Ben"), 0, put("Ana") + ", " + put("Ben"), ""},
        {2, {"", "Ben"}, put("Ben"), 1, put("Ben") + " and 1" + nbsp + "more", ""},
        {1, {"Ana"}, put("Ana"), 0, put("Ana"), ""},
        // Only two rows are read.
        {4,
         {"Ana", "Ben", "Cy"},
         put("Ana") + ", " + put("Ben"),
         2,
         put("Ana") + ", " + put("Ben") + " and 2" + nbsp + "more",
         ""},
        // More rows than the total: no tail.
        {1, {"Ana", "Ben"}, put("Ana") + ", " + put("Ben"), -1, put("Ana") + ", " + put("Ben"), ""},
        // A label of white space alone counts as empty; others lose the white space at their
        // ends, which would indent the line or stand apart from the comma.
        {3, {"   ", " Ben\u00a0"}, put("Ben"), 2, put("Ben") + " and 2" + nbsp + "more", ""},
        {3,
         {"\t\u3000", "Ana Lopez "},
         put("Ana Lopez"),
         2,
         put("Ana Lopez") + " and 2" + nbsp + "more",
         ""},
        // Right-to-left names keep their order: each is isolated.
        {4,
         {"محمد", "علي"},
         put("محمد") + ", " + put("علي"),
         2,
         put("محمد") + ", " + put("علي") + " and 2" + nbsp + "more",
         ""},
        // No label to show: the bare tail would read "and 3 more", so the message falls back
        // to the names-off wording.
        {3, {"", ""}, "", 3, "and 3" + nbsp + "more", "for a project"},
        {3, {"  ", " "}, "", 3, "and 3" + nbsp + "more", "for a project"},
        {3, {}, "", 3, "and 3" + nbsp + "more", "for a project"},
        {0, {"Ana"}, put("Ana"), -1, put("Ana"), "All sorted."},
    };
    for (const Case& c : cases) {
        model::WidgetSnapshot snap;
        snap.sort = sortOf(c.total, c.labels);
        const sortview::NamesLine names = sortview::namesLine(snap.sort);
        EXPECT_EQ(names.names, c.names) << c.line;
        EXPECT_EQ(names.more, c.more) << c.line;
        EXPECT_EQ(names.line(), c.line);
        snap.names = true;
        EXPECT_EQ(sortview::smallMessage(snap).value_or(""), c.namesOn) << c.line;
        snap.names = false;
        EXPECT_EQ(sortview::smallMessage(snap), c.total == 0 ? "All sorted." : "for a project")
            << c.line;
    }
}

// The tail keeps its count with the word after it, however the count is shown.
TEST(SortLabels, NamesLineWithTheCountAsGiven) {
    model::WidgetSnapshot::Sort sort = sortOf(9'200'000'000'002, {"Ana", "Ben"});
    EXPECT_EQ(sortview::namesLine(sort).line("9.2T"),
              put("Ana") + ", " + put("Ben") + " and 9.2T\u00a0more");
    EXPECT_EQ(sortview::NamesLine::tail("1.2K"), "and 1.2K\u00a0more");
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
