#include "widgets/views/todos_view.h"

#include "widgets/elements/element_dump.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/components.h"
#include "widgets/views/view_test_support.h"

#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <string>

namespace views {
namespace {

using namespace std::chrono;
using test::all;
using test::dividers;
using test::findText;
using test::matchesGolden;
using test::showsText;
using test::topLevel;

// Wednesday 7 May 2025, 10:00 in London.
const platform::Instant kNow = platform::Instant{sys_days{2025y / May / 7} + 9h};

const WidgetFamily kFamilies[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                  WidgetFamily::systemLarge};

// Project and due date stay unset, so a row has no dot and no due label until a test adds them.
// Ids run from "t0", in list order.
model::WidgetSnapshot::Todo todoNumber(int i) {
    model::WidgetSnapshot::Todo t;
    t.id = "t" + std::to_string(i);
    t.title = "To-do number " + std::to_string(i);
    t.from = "Slack";
    return t;
}

// The list's length and the open count are independent, as in a snapshot that lists fewer to-dos
// than are open. The remaining fields, `names` among them, stay as in the sample.
model::WidgetSnapshot withTodos(int count, std::int64_t open) {
    model::WidgetSnapshot s = timeline::sampleSnapshot(kNow);
    s.todos.clear();
    for (int i = 0; i < count; ++i) {
        s.todos.push_back(todoNumber(i));
    }
    s.todosOpen = open;
    return s;
}

// Due labels count local calendar days, so without the pinned zone the expected texts would vary
// with the machine.
class TodosViewTest : public test::ZonedViewTest {};

TEST_F(TodosViewTest, SampleSnapshotInEveryFamilyAndWithNamesOff) {
    for (bool names : {true, false}) {
        model::WidgetSnapshot snap = timeline::sampleSnapshot(kNow);
        snap.names = names;
        for (WidgetFamily family : kFamilies) {
            // Two name settings and three families give six golden files, each name holding both
            // choices.
            const std::string name = std::string("todos_") + (names ? "sample_" : "names_off_") +
                                     std::string(familyName(family)) + ".txt";
            EXPECT_TRUE(matchesGolden(name, dumpWidgetTree(TodosView({kNow, snap}, family))));
        }
    }
}

TEST_F(TodosViewTest, NoSnapshotShowsNotYetWithoutWidgetURL) {
    for (WidgetFamily family : kFamilies) {
        const WidgetTree tree = TodosView({kNow, std::nullopt}, family);
        EXPECT_EQ(tree, NotYetWidget());
        // Checked apart from the comparison above, which would still pass if NotYetWidget itself
        // had a URL.
        EXPECT_FALSE(tree.widgetURL);
    }
}

TEST_F(TodosViewTest, SampleRowsCarryTicksLinksAndTheirLabels) {
    const WidgetTree tree =
        TodosView({kNow, timeline::sampleSnapshot(kNow)}, WidgetFamily::systemMedium);
    EXPECT_EQ(tree.widgetURL, "tavlin://widget/todos");
    std::vector<IntentRef> intents;
    for (const IntentButton& b : all<IntentButton>(tree.body)) {
        intents.push_back(b.intent);
    }
    // The walk goes in drawing order, so comparing whole vectors checks the order of the ticks and
    // their number as well as their ids.
    EXPECT_EQ(intents, (std::vector<IntentRef>{IntentRef::done("1"), IntentRef::done("2"),
                                               IntentRef::done("3")}));
    std::vector<std::string> urls;
    for (const Link& l : all<Link>(tree.body)) {
        urls.push_back(l.url);
    }
    EXPECT_EQ(urls,
              (std::vector<std::string>{"tavlin://widget/todos?id=1", "tavlin://widget/todos?id=2",
                                        "tavlin://widget/todos?id=3"}));
    const auto yesterday = findText(tree.body, "Yesterday");
    const auto today = findText(tree.body, "Today");
    // Both optionals are dereferenced below, so the test has to stop here if either text is
    // missing.
    ASSERT_TRUE(yesterday && today);
    EXPECT_EQ(yesterday->colour, Colour(ColourToken::red));
    EXPECT_EQ(yesterday->font, FontToken::fontCaptionStrong);
    EXPECT_TRUE(yesterday->fixedSize);
    EXPECT_EQ(today->colour, Colour(ColourToken::amber));
    EXPECT_EQ(dividers(tree), 2u);
}

// A snapshot may carry a count below 0; the widget shows 0, as a tap leaves it.
TEST_F(TodosViewTest, ACountBelowZeroShowsAsZero) {
    // The smallest value guards the footer's arithmetic too: subtracting the limit from it would
    // overflow, so the comparison has to come first.
    for (std::int64_t open : {std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
        const WidgetTree small = TodosView({kNow, withTodos(0, open)}, WidgetFamily::systemSmall);
        EXPECT_TRUE(showsText(small.body, "0")) << open;
        EXPECT_FALSE(showsText(small.body, std::to_string(open))) << open;
        for (WidgetFamily family : {WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
            const WidgetTree list = TodosView({kNow, withTodos(2, open)}, family);
            // countLine gives "0 open"; the heading shows it in capitals.
            EXPECT_TRUE(showsText(list.body, "0 OPEN")) << open;
            EXPECT_FALSE(showsText(list.body, "Tick to mark done")) << open;
        }
    }
}

TEST_F(TodosViewTest, ListLengthDividersAndFooter) {
    // `rows` is the expected number of ticks and of links, since each row carries one of both.
    struct Case {
        WidgetFamily family;
        int todos;
        std::int64_t open;
        std::size_t rows;
        std::optional<std::string> footer;
    };
    // The large cases sit on both sides of the limit of 7: 7 open leave no footer, 8 leave 1 more
    // and 12 leave 5, however few to-dos are listed.
    const Case cases[] = {
        {WidgetFamily::systemMedium, 5, 5, 3, std::nullopt},
        {WidgetFamily::systemMedium, 5, 40, 3, std::nullopt}, // medium never has a footer
        {WidgetFamily::systemLarge, 10, 10, 7, "3 more in Tavlin"},
        {WidgetFamily::systemLarge, 7, 7, 7, std::nullopt},
        {WidgetFamily::systemLarge, 3, 8, 3, "1 more in Tavlin"},
        {WidgetFamily::systemLarge, 0, 12, 0, "5 more in Tavlin"},
        {WidgetFamily::systemMedium, 1, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const WidgetTree tree = TodosView({kNow, withTodos(c.todos, c.open)}, c.family);
        const std::string what = std::string(familyName(c.family)) + " " + std::to_string(c.todos) +
                                 "/" + std::to_string(c.open);
        EXPECT_EQ(all<IntentButton>(tree.body).size(), c.rows) << what;
        EXPECT_EQ(all<Link>(tree.body).size(), c.rows) << what;
        // Dividers stand only between rows; the case of no rows is split off because 0 - 1 would
        // wrap around in an unsigned type.
        EXPECT_EQ(dividers(tree), c.rows == 0 ? 0 : c.rows - 1) << what;
        EXPECT_TRUE(showsText(tree.body, std::to_string(c.open) + " OPEN")) << what;
        EXPECT_EQ(showsText(tree.body, "Nothing open. Nice."), c.todos == 0) << what;
        EXPECT_EQ(showsText(tree.body, "Tick to mark done"), c.footer.has_value()) << what;
        if (c.footer) {
            // The footer is the last element, below the flexible space.
            const Element& last = topLevel(tree).back();
            EXPECT_EQ(test::shownTexts(last),
                      (std::vector<std::string>{"Tick to mark done", *c.footer}))
                << what;
            // Heading, space and footer make at least three elements, so the index stays in range.
            EXPECT_EQ(topLevel(tree)[topLevel(tree).size() - 2], Element(Spacer{0})) << what;
        }
    }
}

TEST_F(TodosViewTest, SmallLayoutWithoutListOrNames) {
    // The writer sent no list: the count alone, no tick.
    WidgetTree tree = TodosView({kNow, withTodos(0, 12)}, WidgetFamily::systemSmall);
    // The texts come in drawing order and make up the whole list, so a stray title or summary
    // would fail here.
    EXPECT_EQ(test::shownTexts(tree.body), (std::vector<std::string>{"TO-DOS", "12", "open"}));
    EXPECT_TRUE(all<IntentButton>(tree.body).empty());

    // Names off: the late count of the whole list in place of the title, and no due label.
    model::WidgetSnapshot snap = withTodos(5, 5);
    snap.names = false;
    snap.todos[3].due = kNow - hours{30}; // a day late, far from the first row
    // Five minutes ago is still today, so this one is late only because it is timed; the one 30
    // hours back is late by its day alone, timed or not.
    snap.todos[4].due = kNow - minutes{5};
    snap.todos[4].timed = true;
    snap.todos[0].due = kNow + hours{2}; // soon, not late
    snap.todos[0].timed = true;
    tree = TodosView({kNow, snap}, WidgetFamily::systemSmall);
    EXPECT_EQ(test::shownTexts(tree.body),
              (std::vector<std::string>{"TO-DOS", "5", "open", "2 late"}));
    // The summary speaks of the whole list, yet the tick still marks the first to-do.
    EXPECT_EQ(all<IntentButton>(tree.body).front().intent, IntentRef::done("t0"));

    // Only "t0" is left, due in two hours, so nothing is late and the summary falls back to its
    // neutral text.
    snap.todos.resize(1);
    tree = TodosView({kNow, snap}, WidgetFamily::systemSmall);
    EXPECT_TRUE(showsText(tree.body, "Next to-do"));
}

TEST_F(TodosViewTest, SubLineRules) {
    model::WidgetSnapshot snap = withTodos(1, 1);
    snap.todos[0].from = ""; // no project, no source
    const WidgetTree large = TodosView({kNow, snap}, WidgetFamily::systemLarge);
    const WidgetTree medium = TodosView({kNow, snap}, WidgetFamily::systemMedium);
    // Large keeps a sub line with an empty text and no dot; medium has none.
    const Element largeRow = *all<Link>(large.body).front().label;
    EXPECT_EQ(test::shownTexts(largeRow), (std::vector<std::string>{"To-do number 0", ""}));
    EXPECT_EQ(test::shownTexts(*all<Link>(medium.body).front().label),
              (std::vector<std::string>{"To-do number 0"}));
    EXPECT_TRUE(all<HStack>(largeRow).size() == 2); // the label and the sub line, no dot
    EXPECT_TRUE(all<Shape>(largeRow).empty());

    // An empty project, or one of white space alone, is not joined: no stray " · ".
    for (const char* project : {"", "   ", "\u00a0\t"}) {
        snap.todos[0].project = project;
        snap.todos[0].from = "Gmail";
        const WidgetTree blankProject = TodosView({kNow, snap}, WidgetFamily::systemLarge);
        // showsText compares whole texts, so a leftover separator or an empty pair of isolates
        // would fail. U+2068 opens an isolate and U+2069 closes it.
        EXPECT_TRUE(showsText(blankProject.body, "\u2068Gmail\u2069")) << project;
    }
    // The parts are put in isolated, each keeping its own direction.
    snap.todos[0].project = " مشروع";
    snap.todos[0].from = "WhatsApp";
    // The project was set with a leading space, which is gone from the expected text: parts are
    // trimmed before they are isolated.
    EXPECT_TRUE(showsText(TodosView({kNow, snap}, WidgetFamily::systemLarge).body,
                          "\u2068مشروع\u2069 \u00b7 \u2068WhatsApp\u2069"));
    // The mirror case of the blank project: a blank source leaves no trailing separator.
    snap.todos[0].from = "  ";
    EXPECT_TRUE(
        showsText(TodosView({kNow, snap}, WidgetFamily::systemLarge).body, "\u2068مشروع\u2069"));
}

TEST_F(TodosViewTest, RowLinksEscapeIds) {
    model::WidgetSnapshot snap = withTodos(1, 1);
    snap.todos[0].id = "a-1";
    const WidgetTree tree = TodosView({kNow, snap}, WidgetFamily::systemMedium);
    EXPECT_EQ(all<Link>(tree.body).front().url, "tavlin://widget/todos?id=a%2D1");
    // The tick keeps the id unescaped, since it has to name the to-do itself and is not part of a
    // URL.
    EXPECT_EQ(all<IntentButton>(tree.body).front().intent, IntentRef::done("a-1"));
}

} // namespace
} // namespace views
