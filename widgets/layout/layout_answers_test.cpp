#include "widgets/layout/layout.h"
#include "widgets/layout/layout_answers.h"
#include "widgets/layout/layout_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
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

std::string laidOut(const Element& element, LayoutCaches& caches) {
    LayoutTree tree;
    tree.size = {170, 200};
    tree.contentRect = {0, 0, 170, 200};
    tree.root = layoutElement(element, {170, 200}, caches);
    return dumpLayout(tree);
}

// The layout caches keep the answers of their layouts, filed by what the elements hold: after the
// tree above, the same tree with any one field the layout reads changed must be laid out as
// fresh caches lay it out. (Each change moves something, or the case would show
// nothing.)
TEST(LayoutAnswersTest, KeptCachesLayOutAChangedTreeAsFreshOnesDo) {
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
    LayoutCaches base;
    const std::string before = laidOut(treeOf({}), base);
    for (const auto& [what, change] : changes) {
        Fields fields;
        change(fields);
        const Element changed = treeOf(fields);
        LayoutCaches fresh;
        const std::string expected = laidOut(changed, fresh);
        EXPECT_NE(expected, before) << what << " changes nothing";
        LayoutCaches kept;
        laidOut(treeOf({}), kept);
        EXPECT_EQ(laidOut(changed, kept), expected) << what;
    }
}

// The answers are found again: laying out the same tree again asks nothing new, and a tree
// with one part changed adds answers for that part and what holds it only. Caches kept
// for long starts afresh once it holds the most it keeps.
TEST(LayoutAnswersTest, AnswersAreFoundAgainAndStayBounded) {
    LayoutCaches kept;
    laidOut(treeOf({}), kept);
    const std::size_t first = kept.answers.size();
    laidOut(treeOf({}), kept);
    EXPECT_EQ(kept.answers.size(), first);
    Fields padded;
    padded.inset = 7;
    laidOut(treeOf(padded), kept);
    const std::size_t added = kept.answers.size() - first;
    EXPECT_GT(added, 0u);
    EXPECT_LT(added, first / 2);

    for (int i = 0; kept.answers.size() < detail::LayoutAnswers::kMaxAnswers; ++i) {
        Fields other;
        other.title = "To-do number " + std::to_string(i);
        laidOut(treeOf(other), kept);
    }
    laidOut(treeOf({}), kept);
    EXPECT_EQ(kept.answers.size(), first);
}

// One answer serves every proposal that differs only in parts its element does not read, so
// an element must take the same size whatever it is offered there. Each element is sized
// afresh (new caches share no answers) at every offer from nothing to infinity, in the
// stack axis of the case; and each case says what it reads, so that a change reading more
// than needed (and so asking more) shows too.
TEST(LayoutAnswersTest, AnElementTakesTheSameSizeWhereverItIsOfferedWhatItDoesNotRead) {
    using detail::StackAxis;
    const Element words =
        text("Send the launch checklist today", FontToken::fontBody, ColourToken::ink);
    Text fixedWords = text("Due yesterday", FontToken::fontMeta, ColourToken::ink);
    fixedWords.fixedSize = true;
    const Element box = filled(ShapeKind::rectangle, ColourToken::ink);
    struct Case {
        std::string_view what;
        Element element;
        StackAxis axis;
        bool width;
        bool height;
    };
    const Case cases[] = {
        {"a text", words, StackAxis::none, true, false},
        {"a text at its fixed size", fixedWords, StackAxis::vertical, false, false},
        {"a shape", box, StackAxis::none, true, true},
        {"a spacer in a row", spacer(4), StackAxis::horizontal, true, false},
        {"a spacer in a column", spacer(), StackAxis::vertical, false, true},
        {"a spacer alone", spacer(), StackAxis::none, false, false},
        {"a padded spacer in a row", padding(spacer(), edgeAll, 3), StackAxis::horizontal, true,
         false},
        {"a row of texts and a spacer",
         hstack(VerticalAlignment::center, 6, {words, spacer(), fixedWords}), StackAxis::vertical,
         true, false},
        {"a column of texts", vstack(HorizontalAlignment::leading, 2, {words, fixedWords}),
         StackAxis::none, true, false},
        {"a column with a spacer",
         vstack(HorizontalAlignment::leading, std::nullopt, {words, spacer(), fixedWords}),
         StackAxis::horizontal, true, true},
        {"a row holding a shape", hstack(VerticalAlignment::top, 4, {fixedWords, box}),
         StackAxis::none, true, true},
        {"a framed shape", frame(box, 40, 24), StackAxis::none, false, false},
        {"a shape framed across", frame(box, 40, std::nullopt), StackAxis::none, false, true},
        {"a text in a frame of all the width", maxFrame(words, true, false), StackAxis::none, true,
         false},
        {"a text in a frame of all the height", maxFrame(words, false, true), StackAxis::none, true,
         true},
        {"a shape at its ideal width", fixedSize(box, true, false), StackAxis::none, false, true},
        {"a text at its ideal size", fixedSize(words, true, true), StackAxis::none, false, false},
        {"a text under a shape", overlay(words, box), StackAxis::none, true, false},
        {"layers of a text and a framed shape",
         zstack(Alignment::center(), {words, frame(box, 90, 30)}), StackAxis::none, true, false},
        {"an offset text with a background",
         offset(background(words, filled(ShapeKind::capsule, ColourToken::ink)), 2, 3),
         StackAxis::none, true, false},
    };
    const std::optional<double> offers[] = {std::nullopt, 0.0, 30.0, 120.0,
                                            std::numeric_limits<double>::infinity()};
    auto sizeOf = [](const Element& element, ProposedSize proposal, StackAxis axis) {
        LayoutCaches caches;
        detail::LayoutEngine engine(caches);
        const detail::Measured m = engine.measure(element, proposal, axis);
        // Bit for bit: a shape offered infinity has no baseline (NaN), and its answer must
        // still be the same.
        return std::array<std::uint64_t, 3>{std::bit_cast<std::uint64_t>(m.size.width),
                                            std::bit_cast<std::uint64_t>(m.size.height),
                                            std::bit_cast<std::uint64_t>(m.baseline)};
    };
    for (const Case& c : cases) {
        const detail::ProposalReads reads = detail::ContentKeys().of(c.element).reads;
        EXPECT_EQ(reads.width(c.axis), c.width) << c.what;
        EXPECT_EQ(reads.height(c.axis), c.height) << c.what;
        for (const std::optional<double>& other : offers) {
            if (!reads.width(c.axis)) {
                const auto first = sizeOf(c.element, {offers[0], other}, c.axis);
                for (const std::optional<double>& width : offers) {
                    EXPECT_EQ(sizeOf(c.element, {width, other}, c.axis), first)
                        << c.what << " offered a width of " << width.value_or(-1);
                }
            }
            if (!reads.height(c.axis)) {
                const auto first = sizeOf(c.element, {other, offers[0]}, c.axis);
                for (const std::optional<double>& height : offers) {
                    EXPECT_EQ(sizeOf(c.element, {other, height}, c.axis), first)
                        << c.what << " offered a height of " << height.value_or(-1);
                }
            }
        }
    }
}

} // namespace
} // namespace host
