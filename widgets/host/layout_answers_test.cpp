#include "widgets/host/layout.h"
#include "widgets/host/layout_answers.h"
#include "widgets/host/layout_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace host {
namespace {

using namespace views;

// Every field the layout reads, of a tree that holds each kind of element that sizes
// something: a row of a mark, a title and a date apart, a padded line, a framed line, an
// overlay, a layered stack, a frame taking the whole width, an offset text.
struct Fields {
    std::string title = "Send the launch checklist";
    FontToken titleFont = FontToken::fontTitle;
    std::optional<int> titleLines = 2;
    double titleTracking = 0;
    std::optional<double> titleShrink;
    std::int64_t openCount = 4;
    std::optional<FontWeight> countWeight;
    bool dueFixed = true;
    std::optional<double> rowSpacing = 6;
    VerticalAlignment rowAlignment = VerticalAlignment::center;
    std::optional<double> columnSpacing = 4;
    HorizontalAlignment columnAlignment = HorizontalAlignment::leading;
    std::optional<double> gap = 8;
    std::optional<double> markWidth = 16;
    std::optional<double> markHeight = 16;
    Alignment markAlignment;
    double inset = 3;
    Alignment badgeAlignment{HorizontalAlignment::trailing, VerticalAlignment::bottom};
    bool badgeFixedAcross = true;
    Alignment layersAlignment = Alignment::topLeading();
    bool wide = true;
};

Element treeOf(const Fields& f) {
    Text title = text(f.title, f.titleFont, ColourToken::ink);
    title.lineLimit = f.titleLines;
    title.tracking = f.titleTracking;
    title.minimumScaleFactor = f.titleShrink;
    Text count = localizedText("%lld open", {f.openCount}, FontToken::fontMeta, ColourToken::ink);
    count.weight = f.countWeight;
    Text due = text("Due yesterday", FontToken::fontMeta, ColourToken::ink);
    due.fixedSize = f.dueFixed;
    const Element mark = frame(stroked(ShapeKind::circle, ColourToken::ink, 1.5), f.markWidth,
                               f.markHeight, f.markAlignment);
    Element wide = text("wide", FontToken::fontMeta, ColourToken::ink);
    if (f.wide) {
        wide = maxFrame(wide, true, false, Alignment::leading());
    }
    return vstack(
        f.columnAlignment, f.columnSpacing,
        {hstack(f.rowAlignment, f.rowSpacing,
                {mark, title, spacer(f.gap), text("Today", FontToken::fontMeta, ColourToken::ink)}),
         padding(count, edgeAll, f.inset), frame(due, 50, std::nullopt, Alignment::leading()),
         overlay(frame(filled(ShapeKind::rectangle, ColourToken::ink), 40, 24),
                 fixedSize(text("badge text", FontToken::fontMeta, ColourToken::ink),
                           f.badgeFixedAcross, true),
                 f.badgeAlignment),
         zstack(f.layersAlignment, {frame(filled(ShapeKind::rectangle, ColourToken::ink), 90, 30),
                                    text("layer", FontToken::fontMeta, ColourToken::ink)}),
         wide, offset(text("moved", FontToken::fontMeta, ColourToken::ink), 2, 3)});
}

std::string laidOut(const Element& element, TextShaper& shaper) {
    LayoutTree tree;
    tree.size = {170, 200};
    tree.contentRect = {0, 0, 170, 200};
    tree.root = layoutElement(element, {170, 200}, shaper);
    return dumpLayout(tree);
}

// A shaper keeps the answers of its layouts, filed by what the elements hold: after the
// tree above, the same tree with any one field the layout reads changed must be laid out as
// a fresh shaper lays it out. (Each change moves something, or the case would show
// nothing.)
TEST(LayoutAnswersTest, AKeptShaperLaysOutAChangedTreeAsAFreshOneDoes) {
    const std::pair<std::string_view, std::function<void(Fields&)>> changes[] = {
        {"title", [](Fields& f) { f.title = "Share the pricing draft"; }},
        {"title font", [](Fields& f) { f.titleFont = FontToken::fontLead; }},
        {"title line limit", [](Fields& f) { f.titleLines = 1; }},
        {"title tracking", [](Fields& f) { f.titleTracking = 1; }},
        {"title shrinks", [](Fields& f) { f.titleShrink = 0.5; }},
        {"argument of a key", [](Fields& f) { f.openCount = 12; }},
        {"weight", [](Fields& f) { f.countWeight = FontWeight::bold; }},
        {"due date wraps", [](Fields& f) { f.dueFixed = false; }},
        {"row spacing", [](Fields& f) { f.rowSpacing = 2; }},
        {"row alignment", [](Fields& f) { f.rowAlignment = VerticalAlignment::top; }},
        {"column spacing", [](Fields& f) { f.columnSpacing = std::nullopt; }},
        {"column alignment", [](Fields& f) { f.columnAlignment = HorizontalAlignment::center; }},
        {"spacer minimum", [](Fields& f) { f.gap = 30; }},
        {"frame width", [](Fields& f) { f.markWidth = 24; }},
        {"frame height", [](Fields& f) { f.markHeight = std::nullopt; }},
        {"frame alignment",
         [](Fields& f) {
             f.markWidth = std::nullopt;
             f.markHeight = 40;
             f.markAlignment = Alignment::top();
         }},
        {"padding", [](Fields& f) { f.inset = 7; }},
        {"overlay alignment", [](Fields& f) { f.badgeAlignment = Alignment::center(); }},
        {"fixed size across", [](Fields& f) { f.badgeFixedAcross = false; }},
        {"layered alignment", [](Fields& f) { f.layersAlignment = Alignment::center(); }},
        {"frame of the whole width", [](Fields& f) { f.wide = false; }},
    };
    TextShaper base;
    const std::string before = laidOut(treeOf({}), base);
    for (const auto& [what, change] : changes) {
        Fields fields;
        change(fields);
        const Element changed = treeOf(fields);
        TextShaper fresh;
        const std::string expected = laidOut(changed, fresh);
        EXPECT_NE(expected, before) << what << " changes nothing";
        TextShaper kept;
        laidOut(treeOf({}), kept);
        EXPECT_EQ(laidOut(changed, kept), expected) << what;
    }
}

// The answers are found again: laying out the same tree again asks nothing new, and a tree
// with one part changed adds answers for that part and what holds it only. A shaper kept
// for long starts afresh once it holds the most it keeps.
TEST(LayoutAnswersTest, AnswersAreFoundAgainAndStayBounded) {
    TextShaper kept;
    laidOut(treeOf({}), kept);
    const std::size_t first = kept.layoutAnswers().size();
    laidOut(treeOf({}), kept);
    EXPECT_EQ(kept.layoutAnswers().size(), first);
    Fields padded;
    padded.inset = 7;
    laidOut(treeOf(padded), kept);
    const std::size_t added = kept.layoutAnswers().size() - first;
    EXPECT_GT(added, 0u);
    EXPECT_LT(added, first / 2);

    for (int i = 0; kept.layoutAnswers().size() < detail::LayoutAnswers::kMaxAnswers; ++i) {
        Fields other;
        other.title = "To-do number " + std::to_string(i);
        laidOut(treeOf(other), kept);
    }
    laidOut(treeOf({}), kept);
    EXPECT_EQ(kept.layoutAnswers().size(), first);
}

} // namespace
} // namespace host
