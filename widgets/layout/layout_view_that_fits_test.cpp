#include "widgets/layout/layout.h"
#include "widgets/layout/layout_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

// A ViewThatFits laid out: the first alternative that fits the space offered along its axes,
// with the texts in it shrunk as they may be and none cut; the last when none does.
namespace host {
namespace {

using namespace views;

constexpr double kInf = std::numeric_limits<double>::infinity();

Text count(std::string_view s, double minimumScale) {
    Text t = text(s, FontToken::fontHero, ColourToken::ink);
    t.lineLimit = 1;
    t.minimumScaleFactor = minimumScale;
    return t;
}

class ViewThatFitsTest : public ::testing::Test {
protected:
    const LayoutNode& lay(Element element, ProposedSize proposal) {
        kept_.push_back(std::move(element));
        nodes_.push_back(layoutElement(kept_.back(), proposal, caches_));
        return nodes_.back();
    }
    double idealWidth(const Text& t) {
        TextStyle style;
        style.text = t.source.shown();
        style.font = fontSpec(t.font);
        return caches_.shaper.measure(style, std::nullopt).width;
    }

private:
    LayoutCaches caches_;
    std::deque<Element> kept_;
    std::deque<LayoutNode> nodes_;
};

// The one child of a ViewThatFits node: the alternative it chose.
const LayoutNode& chosen(const LayoutNode& fits) {
    EXPECT_EQ(fits.children.size(), 1u);
    return fits.children.front();
}

// The full count while it fits at down to half its size, then the compact one, which shrinks
// as far as it must; offered no limit, the first. Only the chosen alternative is placed.
TEST_F(ViewThatFitsTest, TheFirstAlternativeThatFitsShrunkAndUncut) {
    const Text full = count("1234567890", 0.5);
    const Text compact = count("1.2B", 0.01);
    const double fullWidth = idealWidth(full);
    const double compactWidth = idealWidth(compact);
    ASSERT_GT(fullWidth * 0.45, compactWidth);
    struct Case {
        const char* what;
        std::optional<double> width;
        const char* shows;
        bool shrunk;
    };
    const Case cases[] = {
        {"room for the full count", fullWidth + 1, "1234567890", false},
        {"room for it at 60%", fullWidth * 0.6, "1234567890", true},
        {"less than half its width", fullWidth * 0.45, "1.2B", false},
        {"less than the compact count", compactWidth * 0.5, "1.2B", true},
        {"no limit", std::nullopt, "1234567890", false},
        {"an infinite width", kInf, "1234567890", false},
    };
    for (const Case& c : cases) {
        const LayoutNode& node =
            lay(viewThatFits(Axes::horizontal, {full, compact}), {c.width, 50});
        const LayoutNode& text = chosen(node);
        ASSERT_TRUE(text.text) << c.what;
        EXPECT_EQ(text.text->style.text, c.shows) << c.what;
        EXPECT_FALSE(text.text->metrics.truncated) << c.what;
        EXPECT_EQ(text.text->style.font.size < 32, c.shrunk) << c.what;
        EXPECT_EQ(node.frame, text.frame) << c.what;
        if (c.width && std::isfinite(*c.width)) {
            EXPECT_LE(node.frame.width, *c.width + 0.01) << c.what;
        }
    }
}

// Along an axis it does not try, the space offered does not count; with nothing that fits, the
// last is used; with none, nothing is taken. What does not fit need not be a text.
TEST_F(ViewThatFitsTest, AxesTheLastAlternativeAndShapes) {
    const Element wide = frame(filled(ShapeKind::rectangle, ColourToken::ink), 120, 10);
    const Element tall = frame(filled(ShapeKind::rectangle, ColourToken::ink), 40, 90);
    const Element small = frame(filled(ShapeKind::rectangle, ColourToken::ink), 40, 10);
    struct Case {
        Axes axes;
        ProposedSize proposal;
        std::vector<Element> alternatives;
        Rect frame;
    };
    const Case cases[] = {
        {Axes::horizontal, {100, 50}, {wide, tall, small}, {0, 0, 40, 90}},
        {Axes::vertical, {100, 50}, {wide, tall, small}, {0, 0, 120, 10}},
        {Axes::both, {100, 50}, {wide, tall, small}, {0, 0, 40, 10}},
        {Axes::both, {30, 5}, {wide, tall, small}, {0, 0, 40, 10}}, // none fits: the last
        {Axes::both, {std::nullopt, 50}, {wide, tall, small}, {0, 0, 120, 10}},
        {Axes::both, {100, 50}, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const LayoutNode& node = lay(viewThatFits(c.axes, c.alternatives), c.proposal);
        EXPECT_EQ(node.frame, c.frame) << static_cast<int>(c.axes);
        EXPECT_EQ(node.children.size(), c.alternatives.empty() ? 0u : 1u);
    }
}

// A two-line text fits while it wraps onto its lines uncut; cut, the next alternative is
// tried.
TEST_F(ViewThatFitsTest, AWrappedTextFitsUntilItIsCut) {
    Text line = text("Ana, Ben and 3\u00a0more", FontToken::fontMeta, ColourToken::inkMuted);
    line.lineLimit = 2;
    Text fallback = text("3\u00a0more", FontToken::fontMeta, ColourToken::inkMuted);
    const double width = idealWidth(line);
    const LayoutNode& wrapped =
        lay(viewThatFits(Axes::horizontal, {line, fallback}), {width * 0.6, kInf});
    EXPECT_EQ(chosen(wrapped).text->style.text, line.source.shown());
    EXPECT_EQ(chosen(wrapped).text->metrics.lines, 2);
    const LayoutNode& cut =
        lay(viewThatFits(Axes::horizontal, {line, fallback}), {width * 0.3, kInf});
    EXPECT_EQ(chosen(cut).text->style.text, fallback.source.shown());
}

// Alternatives may hold alternatives: a tree as deep as the element reader lets one be, each
// level's first alternative fitting and holding the level below, is laid out once per level
// (trying an alternative lays it out; were the choices below made afresh each time, the work
// would double with every level).
TEST_F(ViewThatFitsTest, NestedAlternativesAreChosenOnce) {
    Element nest = text("deep", FontToken::fontBody, ColourToken::ink);
    constexpr int kLevels = 95;
    for (int i = 0; i < kLevels; ++i) {
        nest = viewThatFits(Axes::horizontal,
                            {padding(std::move(nest), edgeLeading, 0.5),
                             text("shallow", FontToken::fontBody, ColourToken::ink)});
    }
    const LayoutNode* node = &lay(std::move(nest), {200, 50});
    int depth = 0;
    while (!node->text) {
        ASSERT_EQ(node->children.size(), 1u);
        node = &node->children.front();
        ++depth;
    }
    EXPECT_EQ(node->text->style.text, "deep");
    EXPECT_EQ(depth, 2 * kLevels);
    EXPECT_DOUBLE_EQ(node->frame.x, 0.5 * kLevels);
}

} // namespace
} // namespace host
