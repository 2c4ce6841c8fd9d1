/*
 * Pins the dump format with one large tree and uses the same tree to check how elements copy and
 * compare. everyKind builds the tree anew at each call, so a test may change its own copy and
 * still compare with a fresh one.
 */
#include "widgets/elements/element_dump.h"

#include "widgets/views/components.h"
#include "widgets/views/golden_test_support.h"

#include <gtest/gtest.h>

namespace views {
namespace {

// One of every element kind and every optional attribute, so the golden file pins the format.
WidgetTree everyKind() {
    // The arguments fill the key in order, 3 for %lld and "meetings" for %@. The line break is
    // there to be escaped, as a dump has one element per line.
    Text t = localizedText("%lld %@\ntoday", {std::int64_t{3}, std::string("meetings")},
                           FontToken::fontCaption, ColourToken::inkFaint);
    t.lineLimit = 2;
    t.fixedSize = true;
    t.weight = FontWeight::semibold;
    t.multilineAlignment = TextAlignment::center;
    t.minimumScaleFactor = 0.5;
    t.origin = TextOrigin::person;
    Shape bar = filled(ShapeKind::roundedRectangle, projectColour("Lantern"), 1.5);
    // The order of these children matters beyond the golden file: the copy test below reaches for
    // the frame at index 1.
    return {hstack(VerticalAlignment::firstTextBaseline, std::nullopt,
                   {t, frame(bar, 3, std::nullopt),
                    zstack(Alignment::topLeading(),
                           {filled(ShapeKind::capsule, Colour(ColourToken::red).withOpacity(0.3))}),
                    vstack(HorizontalAlignment::center, 2, {spacer(), spacer(4)}),
                    maxFrame(Opacity{Spacer{}, 0.5}, true, false, Alignment::leading()),
                    fixedSize(padding(text("tab\tend", FontToken::fontMeta, ColourToken::ink),
                                      edgeAll, 4),
                              false, true),
                    overlay(Empty("a"), Empty("b"),
                            {HorizontalAlignment::trailing, VerticalAlignment::bottom}),
                    hitShape(Empty("c"), ShapeKind::roundedRectangle, 2),
                    link(Empty("\"quoted\""), "tavlin://widget/sort"),
                    intentButton(Empty("file"), IntentRef::file("c1", "p1"),
                                 TextSource::localized("File into %@", {std::string("Kestrel")})),
                    intentButton(Tick(), IntentRef::done("t1")),
                    viewThatFits(Axes::horizontal,
                                 {Empty("\u2068Ana\u2069, \u2068Ben\u2069 and 3\u00a0more"),
                                  Empty("3\u00a0more")})}),
            "tavlin://widget/meetings"};
}

TEST(ElementDump, EveryKindGolden) {
    testing::expectGolden("dump_every_kind.txt", dumpWidgetTree(everyKind()));
}

TEST(ElementDump, CopiesAreDeepAndCompareByValue) {
    WidgetTree a = everyKind();
    WidgetTree b = a;
    EXPECT_EQ(a, b);
    // Changing a grandchild of the copy leaves the original alone.
    auto& stack = std::get<HStack>(b.body.node);
    // Goes through the frame at index 1 to the bar inside it, two levels below the root. A copy
    // that shared its children would change both trees here.
    std::get<Frame>(stack.children[1].node).content = Empty("changed");
    EXPECT_NE(a, b);
    // Compares with a newly built tree, so a change that had leaked from b into a would show.
    EXPECT_EQ(dumpWidgetTree(a), dumpWidgetTree(everyKind()));
}

} // namespace
} // namespace views
