/*
 * Checks the shared components in two ways: their dumps against golden files, and single parts of
 * their trees taken out and compared. The golden dumps cover one plain example of each component.
 * The other tests cover what depends on input, such as a missing count, an empty name or letters
 * outside ASCII, and dotParts takes a project dot apart for them.
 */
#include "widgets/views/components.h"

#include "widgets/elements/element_dump.h"
#include "widgets/views/golden_test_support.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using views::testing::expectGolden;

TEST(Components, GoldenDumps) {
    struct Case {
        const char* file;
        Element element;
    };
    const Case cases[] = {
        {"component_mark.txt", Mark()},
        {"component_heading.txt", Heading("To-dos", "5 open")},
        {"component_heading_no_count.txt", Heading("To sort")},
        {"component_project_dot.txt", ProjectDot("Kestrel")},
        {"component_empty.txt", Empty("Nothing open. Nice.")},
        {"component_not_yet.txt", NotYet()},
        {"component_pill.txt", Pill("in 5 min")},
        {"component_tick.txt", Tick()},
        {"component_divider.txt", Divider()},
    };
    for (const auto& c : cases) {
        // Names the golden file in a failure, since all the cases share one expectation.
        SCOPED_TRACE(c.file);
        expectGolden(c.file, dumpElement(c.element));
    }
}

TEST(Components, HeadingHoldsTheCountOnlyWhenGiven) {
    // Held in a named variable, because the stack looked at below is part of this element and must
    // not outlive it.
    const Element withoutCount = Heading("To-dos");
    const auto& without = withoutCount.as<HStack>();
    // Title, spacer and mark. The size is asserted, not just expected, because the indexing below
    // would otherwise run past the end.
    ASSERT_EQ(without.children.size(), 3u);
    EXPECT_EQ(without.children[0].as<Text>().source.shown(), "TO-DOS");
    EXPECT_TRUE(without.children[1].is<Spacer>());
    EXPECT_EQ(without.children[2], Mark());

    const Element withCount = Heading("To-dos", "5 open");
    const auto& with = withCount.as<HStack>();
    ASSERT_EQ(with.children.size(), 4u);
    EXPECT_EQ(with.children[1].as<Text>().source.shown(), "5 OPEN");
    // The tracking of 0.5 belongs to the title alone and must not carry over to the count.
    EXPECT_EQ(with.children[1].as<Text>().tracking, 0);

    // An empty title still shows its mark.
    const Element emptyTitle = Heading("");
    const auto& empty = emptyTitle.as<HStack>();
    ASSERT_EQ(empty.children.size(), 3u);
    EXPECT_EQ(empty.children[0].as<Text>().source.shown(), "");
    EXPECT_EQ(empty.children[2], Mark());
}

// The letter over a project dot, and the dot's colour.
struct DotParts {
    std::string letter;
    Colour colour;
};

// Takes a dot apart along the path ProjectDot builds: an overlay whose content is a frame around
// the square and whose overlay is the letter. The 11 by 11 size is checked on the way, so it holds
// for every name tried.
DotParts dotParts(std::string_view name) {
    const Element dot = ProjectDot(name);
    const auto& o = dot.as<Overlay>();
    const auto& square = o.content->as<Frame>();
    EXPECT_EQ(square.width, 11);
    EXPECT_EQ(square.height, 11);
    // Returns copies, as the element they come from ends with this function.
    return {o.overlay->as<Text>().source.shown(), square.content->as<Shape>().colour};
}

TEST(Components, ProjectDotShowsTheFirstCharacterUpperCased) {
    struct Case {
        std::string name;
        std::string letter;
        int palette;
    };
    // "ßeta" grows to two letters when upper-cased, and "e" with a combining accent stays one
    // character. Names outside ASCII take their palette entry from projectColourIndex, so for them
    // the test checks that the dot uses that function, not which entry it picks. An empty name
    // gives an empty letter and entry 0.
    const Case cases[] = {
        {"Kestrel", "K", 2},
        {"lantern", "L", 0}, // 'l' is 32 more than 'L': 756, still entry 0
        {"ßeta", "SS", projectColourIndex("ßeta")},
        {"\U0001F680 Launch", "\U0001F680", projectColourIndex("\U0001F680 Launch")},
        {"e\u0301lan", "E\u0301", projectColourIndex("e\u0301lan")},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DotParts parts = dotParts(c.name);
        EXPECT_EQ(parts.letter, c.letter);
        EXPECT_EQ(parts.colour, Colour::palette(c.palette));
    }
}

TEST(Components, NotYetCarriesItsLocalisableTextAndNoWidgetUrl) {
    const WidgetTree tree = NotYetWidget();
    EXPECT_EQ(tree.widgetURL, std::nullopt);
    EXPECT_EQ(tree.body, NotYet());
    const Element notYet = NotYet();
    // Child 0 is the mark and child 1 the text.
    const auto& text = notYet.as<Frame>().content->as<VStack>().children.at(1).as<Text>();
    EXPECT_TRUE(text.source.localizable);
    EXPECT_EQ(text.source.value, "Open Tavlin to see this");
    // Seven characters are "widget" and the line break, so nothing, a URL included, follows the
    // word on the first line.
    EXPECT_EQ(dumpWidgetTree(tree).substr(0, 7), "widget\n");
}

} // namespace
} // namespace views
