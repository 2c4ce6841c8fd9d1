/*
 * Takes one sample element of each kind, changes one field at a time, and checks two things: that
 * the key changes exactly when the layout reads the field, and that caches filled by the sample
 * still give the right layout for the changed element. kindCases() is the table of samples and
 * changes; the test at the end runs through it. The first check guards the key alone, the second
 * the layouts that rely on it.
 */
#include "widgets/layout/content_keys.h"

#include "widgets/layout/layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace host {
namespace {

using detail::ContentKeys;
using views::Element;

// The layout tree as text: every frame, and each text's string as set.
std::string laidOut(const Element& element, LayoutCaches& caches) {
    LayoutTree tree;
    tree.size = {170, 200};
    // The caches outlive the call, so passing the same ones for a second element offers it the
    // answers kept for the first.
    tree.root = layoutElement(element, {170, 200}, caches);
    return dumpLayout(tree);
}

// The content of most samples. The limit of 2 leaves room for a change to 1 in the Text case.
views::Text someText() {
    views::Text t = views::text("Send the launch checklist", views::FontToken::fontBody,
                                views::ColourToken::ink);
    t.lineLimit = 2;
    return t;
}

// Stands in for a text when a case replaces its content: the kind itself goes into a key, so
// swapping text for shape must change it.
Element filler() {
    return Element(views::filled(views::ShapeKind::rectangle, views::ColourToken::inkWash));
}

// One field of one kind changed: whether the layout reads it.
struct Change {
    std::string field;
    // Gets a copy of the sample and must leave it unequal to the sample, or the test stops.
    std::function<void(Element&)> apply;
    // True: the key must change. False: it must stay the same, so a field marked wrongly fails
    // either way.
    bool readByLayout;
};

struct KindCase {
    // Collected into a set to show that each kind has a case. It can differ from the kind `base`
    // holds, as for the spacer.
    std::size_t index; // of the kind in the element variant
    std::string kind;
    Element base;
    std::vector<Change> changes;
};

// Builds a default value of the kind just to read its place in the variant, so each kind must be
// default constructible and appear there once.
template <typename Kind> std::size_t indexOf() {
    return Element::Node(std::in_place_type<Kind>).index();
}

// Wraps a change to one kind as a change to an element. The kind cannot be deduced from a lambda,
// so callers name it; std::get throws if the sample holds another kind.
template <typename Kind> std::function<void(Element&)> on(std::function<void(Kind&)> change) {
    return [change](Element& e) { change(std::get<Kind>(e.node)); };
}

// A new kind needs an entry here, which the test enforces by counting. It counts kinds and not
// fields, so a new field needs its own line added by hand, with a value that differs from the
// sample's.
std::vector<KindCase> kindCases() {
    using namespace views;
    std::vector<KindCase> cases;
    // The colour is the one field of a text marked as only drawn; alignment, origin and scale
    // factor count as read.
    cases.push_back(
        {indexOf<Text>(),
         "Text",
         Element(someText()),
         {
             {"source", on<Text>([](Text& t) { t.source.value = "Send the launch check"; }), true},
             {"source.localizable", on<Text>([](Text& t) { t.source.localizable = true; }), true},
             {"source.arguments",
              on<Text>([](Text& t) { t.source.arguments.push_back(std::int64_t{3}); }), true},
             {"font", on<Text>([](Text& t) { t.font = FontToken::fontTitle; }), true},
             {"weight", on<Text>([](Text& t) { t.weight = FontWeight::bold; }), true},
             {"lineLimit", on<Text>([](Text& t) { t.lineLimit = 1; }), true},
             {"fixedSize", on<Text>([](Text& t) { t.fixedSize = true; }), true},
             {"tracking", on<Text>([](Text& t) { t.tracking = 0.5; }), true},
             {"minimumScaleFactor", on<Text>([](Text& t) { t.minimumScaleFactor = 0.5; }), true},
             {"multilineAlignment",
              on<Text>([](Text& t) { t.multilineAlignment = TextAlignment::center; }), true},
             {"origin", on<Text>([](Text& t) { t.origin = TextOrigin::person; }), true},
             {"colour", on<Text>([](Text& t) { t.colour = ColourToken::red; }), false},
         }});
    // A shape's own fields are all marked as only drawn, so a rectangle and a capsule share one
    // key and one kept answer.
    cases.push_back(
        {indexOf<Shape>(),
         "Shape",
         filler(),
         {
             {"kind", on<Shape>([](Shape& s) { s.kind = ShapeKind::capsule; }), false},
             {"cornerRadius", on<Shape>([](Shape& s) { s.cornerRadius = 4; }), false},
             {"colour", on<Shape>([](Shape& s) { s.colour = ColourToken::red; }), false},
             {"strokeWidth", on<Shape>([](Shape& s) { s.strokeWidth = 1; }), false},
         }});
    // The order matters to the cases below: the text stays at index 0, where some changes reach
    // for it with std::get<Text>, and pop_back() takes the spacer away.
    auto stackChildren = [] {
        return std::vector<Element>{Element(someText()), Element(Spacer{})};
    };
    // The last change touches no field of the stack itself, only the tracking of its first child,
    // and shows that a child's key is part of its parent's.
    cases.push_back(
        {indexOf<VStack>(),
         "VStack",
         Element(VStack{HorizontalAlignment::leading, std::nullopt, stackChildren()}),
         {
             {"alignment",
              on<VStack>([](VStack& s) { s.alignment = HorizontalAlignment::trailing; }), true},
             {"spacing", on<VStack>([](VStack& s) { s.spacing = 2; }), true},
             {"children", on<VStack>([](VStack& s) { s.children.pop_back(); }), true},
             {"children[0]",
              on<VStack>([](VStack& s) { std::get<Text>(s.children[0].node).tracking = 1; }), true},
         }});
    // Here the list grows from two children to three, where the vertical stack's shrinks to one.
    cases.push_back(
        {indexOf<HStack>(),
         "HStack",
         Element(HStack{VerticalAlignment::center, std::nullopt, stackChildren()}),
         {
             {"alignment", on<HStack>([](HStack& s) { s.alignment = VerticalAlignment::top; }),
              true},
             {"spacing", on<HStack>([](HStack& s) { s.spacing = 2; }), true},
             {"children", on<HStack>([](HStack& s) { s.children.push_back(filler()); }), true},
         }});
    cases.push_back(
        {indexOf<ZStack>(),
         "ZStack",
         Element(ZStack{Alignment::center(), stackChildren()}),
         {
             {"alignment", on<ZStack>([](ZStack& s) { s.alignment = Alignment::topLeading(); }),
              true},
             {"children", on<ZStack>([](ZStack& s) { s.children.pop_back(); }), true},
         }});
    // The spacer is tested inside a stack because its growth depends on the axis it stands on. The
    // element is then a VStack, so the change reaches into the child directly: on<Spacer> would
    // look for a spacer at the top and throw.
    cases.push_back(
        {indexOf<Spacer>(),
         "Spacer",
         Element(VStack{HorizontalAlignment::center, 0, {Element(Spacer{})}}),
         {
             {"minLength",
              [](Element& e) {
                  std::get<Spacer>(std::get<VStack>(e.node).children[0].node).minLength = 30;
              },
              true},
         }});
    // The sample has a width and no height, so the changes cover both a value replaced (120 to 90)
    // and a value appearing (none to 40).
    cases.push_back(
        {indexOf<Frame>(),
         "Frame",
         Element(
             Frame{Element(someText()), 120.0, std::nullopt, false, false, Alignment::center()}),
         {
             {"content", on<Frame>([](Frame& f) { f.content = filler(); }), true},
             {"width", on<Frame>([](Frame& f) { f.width = 90; }), true},
             {"height", on<Frame>([](Frame& f) { f.height = 40; }), true},
             {"maxWidthInfinity", on<Frame>([](Frame& f) { f.maxWidthInfinity = true; }), true},
             {"maxHeightInfinity", on<Frame>([](Frame& f) { f.maxHeightInfinity = true; }), true},
             {"alignment", on<Frame>([](Frame& f) { f.alignment = Alignment::leading(); }), true},
         }});
    // The value 5 differs from all four edges of the sample, so it can serve for each change.
    cases.push_back({indexOf<Padding>(),
                     "Padding",
                     Element(Padding{Element(someText()), 1, 2, 3, 4}),
                     {
                         {"content", on<Padding>([](Padding& p) { p.content = filler(); }), true},
                         {"top", on<Padding>([](Padding& p) { p.top = 5; }), true},
                         {"leading", on<Padding>([](Padding& p) { p.leading = 5; }), true},
                         {"bottom", on<Padding>([](Padding& p) { p.bottom = 5; }), true},
                         {"trailing", on<Padding>([](Padding& p) { p.trailing = 5; }), true},
                     }});
    cases.push_back({indexOf<Offset>(),
                     "Offset",
                     Element(Offset{Element(someText()), 1, 2}),
                     {
                         {"content", on<Offset>([](Offset& o) { o.content = filler(); }), true},
                         {"dx", on<Offset>([](Offset& o) { o.dx = 5; }), true},
                         {"dy", on<Offset>([](Offset& o) { o.dy = 5; }), true},
                     }});
    // Content and overlay start as different kinds, so replacing either with the other's kind
    // changes the key.
    cases.push_back(
        {indexOf<Overlay>(),
         "Overlay",
         Element(Overlay{Element(someText()), filler(), Alignment::center()}),
         {
             {"content", on<Overlay>([](Overlay& o) { o.content = filler(); }), true},
             {"overlay", on<Overlay>([](Overlay& o) { o.overlay = Element(someText()); }), true},
             {"alignment", on<Overlay>([](Overlay& o) { o.alignment = Alignment::top(); }), true},
         }});
    // Both flags start true and each change clears one, which tests the two directions apart.
    cases.push_back(
        {indexOf<FixedSize>(),
         "FixedSize",
         Element(FixedSize{Element(someText()), true, true}),
         {
             {"content", on<FixedSize>([](FixedSize& f) { f.content = filler(); }), true},
             {"horizontal", on<FixedSize>([](FixedSize& f) { f.horizontal = false; }), true},
             {"vertical", on<FixedSize>([](FixedSize& f) { f.vertical = false; }), true},
         }});
    // The sample's shape has a radius of 4; moving it to 9 alters how the background is drawn and
    // must keep the key.
    cases.push_back(
        {indexOf<Background>(),
         "Background",
         Element(Background{Element(someText()),
                            filled(ShapeKind::roundedRectangle, ColourToken::inkWash, 4)}),
         {
             {"content", on<Background>([](Background& b) { b.content = filler(); }), true},
             {"shape", on<Background>([](Background& b) { b.shape.cornerRadius = 9; }), false},
         }});
    cases.push_back(
        {indexOf<HitShape>(),
         "HitShape",
         Element(HitShape{Element(someText()), ShapeKind::rectangle, 0}),
         {
             {"content", on<HitShape>([](HitShape& h) { h.content = filler(); }), true},
             {"kind", on<HitShape>([](HitShape& h) { h.kind = ShapeKind::circle; }), false},
             {"cornerRadius", on<HitShape>([](HitShape& h) { h.cornerRadius = 3; }), false},
         }});
    cases.push_back({indexOf<Opacity>(),
                     "Opacity",
                     Element(Opacity{Element(someText()), 1}),
                     {
                         {"content", on<Opacity>([](Opacity& o) { o.content = filler(); }), true},
                         {"opacity", on<Opacity>([](Opacity& o) { o.opacity = 0.5; }), false},
                     }});
    cases.push_back({indexOf<Link>(),
                     "Link",
                     Element(Link{Element(someText()), "tavlin://widget/todos"}),
                     {
                         {"label", on<Link>([](Link& l) { l.label = filler(); }), true},
                         {"url", on<Link>([](Link& l) { l.url = "tavlin://widget/sort"; }), false},
                     }});
    // An empty help text is still a change, because the optional goes from absent to present. Like
    // the intent, it must leave the key alone.
    cases.push_back(
        {indexOf<IntentButton>(),
         "IntentButton",
         Element(IntentButton{Element(someText()), IntentRef::done("1"), std::nullopt}),
         {
             {"label", on<IntentButton>([](IntentButton& b) { b.label = filler(); }), true},
             {"intent", on<IntentButton>([](IntentButton& b) { b.intent = IntentRef::done("2"); }),
              false},
             {"help", on<IntentButton>([](IntentButton& b) { b.help = TextSource{}; }), false},
         }});
    // Children are candidates here, and a field of the first one counts as much as the list: its
    // scale factor changes the key of the whole.
    cases.push_back(
        {indexOf<ViewThatFits>(),
         "ViewThatFits",
         Element(ViewThatFits{Axes::horizontal, stackChildren()}),
         {
             {"axes", on<ViewThatFits>([](ViewThatFits& v) { v.axes = Axes::vertical; }), true},
             {"children", on<ViewThatFits>([](ViewThatFits& v) { v.children.pop_back(); }), true},
             {"children[0]", on<ViewThatFits>([](ViewThatFits& v) {
                  std::get<Text>(v.children[0].node).minimumScaleFactor = 0.5;
              }),
              true},
         }});
    return cases;
}

// Every field the layout of a kind reads is part of that kind's key: changed, the element's
// key changes, so no answer kept for the element before is used for it, and kept caches lay
// the changed element out as fresh ones do. A field that is only drawn (a colour, a URL)
// leaves the key as it was, so the answers kept serve the element still.
TEST(ContentKeysTest, EveryFieldTheLayoutReadsChangesTheKey) {
    const std::vector<KindCase> cases = kindCases();
    std::set<std::size_t> kinds;
    for (const KindCase& c : cases) {
        kinds.insert(c.index);
    }
    // Each index enters the set once however often it is used, so the sizes match only when no
    // kind lacks a case.
    EXPECT_EQ(kinds.size(), std::variant_size_v<views::Element::Node>) << "a kind has no case";
    for (const KindCase& c : cases) {
        // One table serves the sample for all its changes, since c.base neither moves nor changes
        // meanwhile.
        ContentKeys baseKeys;
        const detail::Content base = baseKeys.of(c.base);
        for (const Change& change : c.changes) {
            Element changed = c.base;
            change.apply(changed);
            // Without this, a change that did nothing would pass unnoticed for a field marked as
            // not read, as equal elements have equal keys.
            ASSERT_NE(changed, c.base) << c.kind << "." << change.field << " changed nothing";
            // A new table for each change: contents are kept by address, and `changed` may sit at
            // the same address in each round, so a shared table could answer with the previous
            // round's key.
            ContentKeys keys;
            const detail::Content after = keys.of(changed);
            // Compares two truths, so it fails both for a read field missing from the key and for
            // a drawn one that got into it.
            EXPECT_EQ(after.key != base.key, change.readByLayout) << c.kind << "." << change.field;

            LayoutCaches kept;
            // Only fills the caches with the sample's answers; the text it returns is not needed.
            laidOut(c.base, kept);
            LayoutCaches fresh;
            // `fresh` has never seen the sample, so it gives the layout worked out from nothing. A
            // difference would mean that an answer kept for the sample was used where it does not
            // hold.
            EXPECT_EQ(laidOut(changed, kept), laidOut(changed, fresh))
                << c.kind << "." << change.field;
        }
    }
}

} // namespace
} // namespace host
