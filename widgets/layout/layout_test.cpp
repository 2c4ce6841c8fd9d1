#include "widgets/layout/layout.h"
#include "widgets/layout/layout_test_support.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/components.h"
#include "widgets/views/golden_test_support.h"
#include "widgets/views/todos_view.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

namespace host {
namespace {

using namespace views;
using test::nodesOf;
using test::textNode;

constexpr double kInf = std::numeric_limits<double>::infinity();

Element fixedBox(double width, double height) {
    return frame(filled(ShapeKind::rectangle, ColourToken::ink), width, height);
}

Text line(std::string_view s, std::optional<int> lineLimit = std::nullopt, bool fixed = false) {
    Text t = text(s, FontToken::fontTitle, ColourToken::ink);
    t.lineLimit = lineLimit;
    t.fixedSize = fixed;
    return t;
}

class LayoutTest : public test::FixedZone {
protected:
    // Lays `element` out, keeping it (and the result) alive as long as the test: layout
    // nodes point into the tree they were laid out from.
    const LayoutNode& lay(Element element, ProposedSize proposal) {
        kept_.push_back(std::move(element));
        nodes_.push_back(layoutElement(kept_.back(), proposal, caches));
        return nodes_.back();
    }

    LayoutCaches caches;
    TextShaper& shaper = caches.shaper;

private:
    std::deque<Element> kept_;
    std::deque<LayoutNode> nodes_;
};

TEST_F(LayoutTest, MarkAndTickAre16SquareWhateverTheyAreOffered) {
    const ProposedSize offers[] = {{0, 0}, {100, 40}, {}, {kInf, kInf}};
    for (const ProposedSize& offer : offers) {
        for (const Element& component : {Mark(), Tick()}) {
            const LayoutNode& node = lay(component, offer);
            EXPECT_EQ(node.frame, (Rect{0, 0, 16, 16}));
        }
    }
    // The dot of the Mark: 4 by 4 centred at (11.5, 5.5).
    // Nodes point into the element they were laid out from: keep it alive.
    const Element markElement = Mark();
    const LayoutNode& mark = lay(markElement, {50, 50});
    std::vector<Rect> circles;
    for (const LayoutNode* shape : nodesOf<Shape>(mark)) {
        circles.push_back(shape->frame);
    }
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0], (Rect{0, 0, 16, 16}));
    EXPECT_EQ(circles[1], (Rect{9.5, 3.5, 4, 4}));
}

TEST_F(LayoutTest, HeadingPutsItsMarkAtTheTrailingEnd) {
    for (double width : {150.0, 332.0}) {
        const Element headingElement = Heading("To-dos", "4 open");
        const LayoutNode& heading = lay(headingElement, {width, 100});
        EXPECT_EQ(heading.frame.width, width);
        const LayoutNode* mark = nodesOf<Frame>(heading).front();
        EXPECT_EQ(mark->frame.width, 16);
        EXPECT_EQ(mark->frame.maxX(), width);
        // Centred vertically beside the texts.
        const LayoutNode* title = textNode(heading, "TO-DOS");
        ASSERT_TRUE(title);
        EXPECT_NEAR(title->frame.y + title->frame.height / 2, mark->frame.y + 8, 0.01);
    }
}

TEST_F(LayoutTest, StacksHonourSpacingAndAlignment) {
    // Default spacing 8; explicit spacing; centre and leading alignment across the stack.
    const LayoutNode& column =
        lay(vstack(HorizontalAlignment::center, std::nullopt, {fixedBox(40, 10), fixedBox(20, 10)}),
            {100, 100});
    ASSERT_EQ(column.children.size(), 2u);
    EXPECT_EQ(column.frame, (Rect{0, 0, 40, 28}));
    EXPECT_EQ(column.children[1].frame, (Rect{10, 18, 20, 10}));

    const LayoutNode& row = lay(hstack(VerticalAlignment::bottom, 5,
                                       {fixedBox(10, 30), fixedBox(10, 10), fixedBox(10, 20)}),
                                {100, 100});
    EXPECT_EQ(row.frame, (Rect{0, 0, 40, 30}));
    EXPECT_EQ(row.children[1].frame, (Rect{15, 20, 10, 10}));
    EXPECT_EQ(row.children[2].frame, (Rect{30, 10, 10, 20}));
}

TEST_F(LayoutTest, SpacersTakeWhatIsLeftButKeepTheirMinimum) {
    struct Case {
        double offered;
        double spacerWidth;
        double lastX;
    };
    // 30 + 8 + spacer + 8 + 20 in the offered width; the spacer's minimum is 12.
    const Case cases[] = {{200, 134, 180}, {78, 12, 58}, {50, 12, 58}};
    for (const Case& c : cases) {
        const LayoutNode& row = lay(hstack(VerticalAlignment::center, std::nullopt,
                                           {fixedBox(30, 10), spacer(12), fixedBox(20, 10)}),
                                    {c.offered, 50});
        EXPECT_EQ(row.children[1].frame.width, c.spacerWidth) << c.offered;
        EXPECT_EQ(row.children[2].frame.x, c.lastX) << c.offered;
    }
    // Along a vertical stack a spacer pushes what follows to the bottom.
    const LayoutNode& column = lay(
        vstack(HorizontalAlignment::leading, 0, {fixedBox(10, 10), spacer(0), fixedBox(10, 10)}),
        {50, 100});
    EXPECT_EQ(column.frame.height, 100);
    EXPECT_EQ(column.children[2].frame.y, 90);
}

TEST_F(LayoutTest, LineLimitedTitleTruncatesBeforeItsFixedSizeDueLabel) {
    const std::string longTitle = "Send the launch checklist to everyone on the team before Friday";
    for (double width : {120.0, 200.0, 332.0}) {
        const LayoutNode& row =
            lay(hstack(VerticalAlignment::center, 8,
                       {line(longTitle, 1), spacer(4), line("3 days late", std::nullopt, true)}),
                {width, 50});
        const LayoutNode* title = textNode(row, longTitle);
        const LayoutNode* due = textNode(row, "3 days late");
        ASSERT_TRUE(title && due);
        const TextMetrics ideal = shaper.measure(due->text->style, std::nullopt);
        EXPECT_FALSE(due->text->metrics.truncated);
        EXPECT_EQ(due->text->metrics.lines, 1);
        EXPECT_NEAR(due->frame.width, ideal.width, 1e-9);
        EXPECT_NEAR(due->frame.maxX(), width, 1e-6) << width;
        EXPECT_TRUE(title->text->metrics.truncated) << width;
        EXPECT_EQ(title->text->metrics.lines, 1);
        EXPECT_LE(title->frame.maxX() + 8 + 4, due->frame.x + 1e-6);
    }
    // Fixed size is never truncated or wrapped, even with no room at all.
    const LayoutNode& squeezed = lay(line("Tomorrow", 1, true), {5, 5});
    EXPECT_FALSE(squeezed.text->metrics.truncated);
    EXPECT_GT(squeezed.frame.width, 30);
}

TEST_F(LayoutTest, TextWrapsUpToItsLineLimit) {
    const std::string title = "Send the launch checklist to everyone on the team";
    const LayoutNode& two = lay(line(title, 2), {120, 200});
    EXPECT_EQ(two.text->metrics.lines, 2);
    EXPECT_TRUE(two.text->metrics.truncated);
    EXPECT_LE(two.frame.width, 120);
    const LayoutNode& free = lay(line(title), {120, 200});
    EXPECT_GT(free.text->metrics.lines, 2);
    EXPECT_FALSE(free.text->metrics.truncated);
    // Offered no width at all, a text shows nothing but keeps one line's height.
    const LayoutNode& none = lay(line(title, 1), {0, 200});
    EXPECT_EQ(none.frame.width, 0);
    EXPECT_NEAR(none.frame.height, two.frame.height / 2, 0.5);
    EXPECT_TRUE(none.text->metrics.truncated);
    EXPECT_EQ(shaper.drawingLayout(none.text->style, none.text->wrapWidth), nullptr);
}

// U+2028 and U+2029 break a title as line feeds do, and on a one-line title are spaces.
TEST_F(LayoutTest, LineAndParagraphSeparatorsBreakLines) {
    struct Case {
        std::optional<int> lineLimit;
        const char* set;
        int lines;
        bool truncated;
    };
    const Case cases[] = {
        {std::nullopt, "One\ntwo\nthree", 3, false},
        {2, "One\ntwo\nthree", 2, true},
        {1, "One two three", 1, false},
    };
    for (const Case& c : cases) {
        const LayoutNode& node = lay(line("One\u2028two\u2029three", c.lineLimit), {300, 200});
        ASSERT_TRUE(node.text);
        EXPECT_EQ(node.text->style.text, c.set);
        EXPECT_EQ(node.text->metrics.lines, c.lines);
        EXPECT_EQ(node.text->metrics.truncated, c.truncated);
    }
}

TEST_F(LayoutTest, StackOfferedItsIdealWidthSqueezesNothing) {
    // A sub line of a meeting row: the pill is the less flexible child, and an even split of
    // exactly the ideal width would have wrapped it.
    const Element subLine = hstack(
        VerticalAlignment::center, 4,
        {Pill("proposed"), text("No project", FontToken::fontCaption, ColourToken::inkFaint)});
    const LayoutNode& ideal = lay(subLine, {});
    for (double extra : {0.0, 0.004, 3.0}) {
        const LayoutNode& row =
            lay(vstack(HorizontalAlignment::leading, 1, {line("Lunch", 1), subLine}),
                {ideal.frame.width + extra, 100});
        for (const LayoutNode* text : nodesOf<Text>(row)) {
            EXPECT_EQ(text->text->metrics.lines, 1) << text->text->style.text << " +" << extra;
            EXPECT_FALSE(text->text->metrics.truncated) << text->text->style.text;
        }
    }
}

TEST_F(LayoutTest, FirstTextBaselineAlignsTextsOfDifferentSizes) {
    const LayoutNode& row = lay(hstack(VerticalAlignment::firstTextBaseline, 4,
                                       {text("4", FontToken::fontHero, ColourToken::ink),
                                        text("open", FontToken::fontLead, ColourToken::inkMuted)}),
                                {200, 100});
    const LayoutNode* big = textNode(row, "4");
    const LayoutNode* small = textNode(row, "open");
    ASSERT_TRUE(big && small);
    EXPECT_NEAR(big->frame.y + big->text->metrics.firstBaseline,
                small->frame.y + small->text->metrics.firstBaseline, 1e-9);
    EXPECT_GT(small->frame.y, big->frame.y);
}

TEST_F(LayoutTest, FramesAndModifiersPlaceTheirContent) {
    // A maximum frame takes all the offer and aligns its content; padding adds to the size;
    // an offset moves only the drawing; an overlay is sized by its base.
    const LayoutNode& framed =
        lay(maxFrame(fixedBox(10, 10), true, true, Alignment::topLeading()), {80, 60});
    EXPECT_EQ(framed.frame, (Rect{0, 0, 80, 60}));
    EXPECT_EQ(framed.children[0].frame, (Rect{0, 0, 10, 10}));

    const LayoutNode& padded = lay(padding(fixedBox(10, 10), edgeAll, 5), {80, 60});
    EXPECT_EQ(padded.frame, (Rect{0, 0, 20, 20}));
    EXPECT_EQ(padded.children[0].frame, (Rect{5, 5, 10, 10}));

    const LayoutNode& moved = lay(vstack(HorizontalAlignment::leading, 0,
                                         {offset(fixedBox(10, 10), 3, -2), fixedBox(10, 10)}),
                                  {80, 60});
    EXPECT_EQ(moved.frame.height, 20);
    EXPECT_EQ(moved.children[0].children[0].frame, (Rect{3, -2, 10, 10}));
    EXPECT_EQ(moved.children[1].frame.y, 10);

    const LayoutNode& covered =
        lay(overlay(fixedBox(30, 20), filled(ShapeKind::circle, ColourToken::red)), {80, 60});
    EXPECT_EQ(covered.frame, (Rect{0, 0, 30, 20}));
    EXPECT_EQ(covered.children[1].frame, (Rect{0, 0, 30, 20}));

    // Fixed size: the ideal height of a stack, and a bar that grows to the row's height.
    const Element rowElement = fixedSize(
        hstack(VerticalAlignment::center, 7,
               {frame(filled(ShapeKind::roundedRectangle, ColourToken::ink, 1.5), 3, std::nullopt),
                vstack(HorizontalAlignment::leading, 2, {line("Standup"), line("9:30 AM")})}),
        false, true);
    const LayoutNode& row = lay(rowElement, {200, 300});
    const LayoutNode* bar = nodesOf<Shape>(row).front();
    EXPECT_LT(row.frame.height, 60);
    EXPECT_EQ(bar->frame.height, row.frame.height);
}

TEST_F(LayoutTest, MediumTodosPutsRowsAndDividersWhereTheSpacingsSay) {
    const timeline::Entry entry{test::fixedNow(), timeline::sampleSnapshot(test::fixedNow())};
    const WidgetTree tree = TodosView(entry, WidgetFamily::systemMedium);
    const LayoutTree layout = layoutWidget(tree, WidgetFamily::systemMedium, caches);
    EXPECT_EQ(layout.size, (Size{364, 170}));
    EXPECT_EQ(layout.contentRect, (Rect{16, 16, 332, 138}));
    EXPECT_EQ(layout.root.frame, layout.contentRect);

    const auto buttons = nodesOf<IntentButton>(layout.root);
    ASSERT_EQ(buttons.size(), 3u);
    for (const LayoutNode* button : buttons) {
        EXPECT_EQ(button->frame.width, 16);
        EXPECT_EQ(button->frame.height, 16);
        EXPECT_EQ(button->frame.x, 16);
    }
    // Heading, then row, divider, row, divider, row: each divider is a full-width line 1 point
    // high straight below the row above it, and the next row starts straight below it.
    const auto& children = layout.root.children;
    ASSERT_GE(children.size(), 6u);
    for (std::size_t i : {2u, 4u}) {
        const Rect divider = children[i].frame;
        EXPECT_EQ(divider.height, 1);
        EXPECT_EQ(divider.width, 332);
        EXPECT_EQ(divider.y, children[i - 1].frame.maxY());
        EXPECT_EQ(children[i + 1].frame.y, divider.maxY());
    }
    // Rows are padded 3 points above and below their content.
    EXPECT_EQ(children[1].children[0].frame.y, children[1].frame.y + 3);
    // The heading's bottom padding of 4.
    EXPECT_EQ(children[1].frame.y, children[0].frame.maxY());
    EXPECT_EQ(children[0].children[0].frame.maxY() + 4, children[0].frame.maxY());

    EXPECT_TRUE(views::testing::matchesGoldenIn("widgets/layout/testdata", "todos_medium.layout",
                                                dumpLayout(layout)));
}

} // namespace
} // namespace host
