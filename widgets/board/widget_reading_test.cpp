/*
 * Checks readWidget against the bundled widgets, filled from a sample snapshot at a fixed time,
 * and against one tree built by hand. The helper laid makes a view, lays it out and keeps both, so
 * tests can hold references to the result. Two tests compare exact labels, names and taps. Another
 * gathers the buttons and links with a walk of its own and expects the reader to reach the same
 * ones in the same order.
 */
#include "widgets/board/widget_reading.h"

#include "widgets/layout/layout.h"
#include "widgets/layout/layout_caches.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using board::ReachableTarget;
using board::readWidget;
using board::WidgetReading;

// 2026-05-06T08:20:00Z, when the sample's first meeting is 40 minutes away.
const platform::Instant kNow = platform::instantFromSeconds(1778055600);

// The layout's nodes point into the tree beside it, so the two are kept and freed together.
struct Laid {
    views::WidgetTree tree;
    host::LayoutTree layout;
};

// Kept alive for the layouts that point into them.
const Laid& laid(std::string_view kind, WidgetFamily family, const model::WidgetSnapshot& snap) {
    // Holds pointers, so growing the vector does not move the Laid objects, and references handed
    // out earlier stay valid until the program ends.
    static std::vector<std::unique_ptr<Laid>> kept;
    static host::LayoutCaches shaper;
    auto made = std::make_unique<Laid>();
    // The tree is stored in its final place before it is laid out; laying out a local and moving
    // it in afterwards could leave the nodes pointing at the old one.
    made->tree = views::widgetOfKind(kind)->view(timeline::Entry{kNow, snap}, family);
    made->layout = host::layoutWidget(made->tree, family, shaper);
    kept.push_back(std::move(made));
    return *kept.back();
}

// The snapshot and the entry share kNow, so texts such as "in 40 min" do not depend on the clock.
const Laid& sample(std::string_view kind, WidgetFamily family) {
    return laid(kind, family, timeline::sampleSnapshot(kNow));
}

// Keeps the order of the targets, so comparing the result checks reading order as well as the
// names.
std::vector<std::string> names(const WidgetReading& reading) {
    std::vector<std::string> out;
    for (const ReachableTarget& target : reading.targets) {
        out.push_back(target.name);
    }
    return out;
}

TEST(WidgetReading, LabelsReadTheTextsInReadingOrder) {
    struct Case {
        std::string_view kind;
        WidgetFamily family;
        std::string_view name;
        std::string label;
    };
    // The escapes are part of what is expected: U+2068 and U+2069 isolate the direction of an
    // inserted name, and U+00A0 and U+202F are no-break spaces. The reader folds only ordinary
    // blanks and line breaks, so all four come through unchanged.
    const Case cases[] = {
        {"app.tavlin.todos", WidgetFamily::systemSmall, "To-dos",
         "To-dos: 4 open, Send the launch checklist, Yesterday"},
        {"app.tavlin.todos", WidgetFamily::systemMedium, "To-dos",
         "To-dos, 4 OPEN: Send the launch checklist, \u2068Kestrel\u2069, Yesterday; Share the "
         "pricing draft, \u2068Lantern\u2069, Today; Reply about the contract"},
        {"app.tavlin.meetings", WidgetFamily::systemSmall, "Next meeting",
         "Next meeting, WED, 6: Pricing follow-up, 9:00\u202fAM – 9:30\u202fAM; in 40 min"},
        {"app.tavlin.sort", WidgetFamily::systemSmall, "To sort",
         "To sort: 3 waiting, \u2068A chat\u2069 and 2\u00a0more, Sort now"},
        {"app.tavlin.sort", WidgetFamily::systemMedium, "To sort",
         "To sort, 3 WAITING: A chat, WhatsApp; 2 more waiting, Sort now"},
        // Without the extension's name for it, the widget's own title leads.
        {"app.tavlin.sort", WidgetFamily::systemSmall, "",
         "TO SORT: 3 waiting, \u2068A chat\u2069 and 2\u00a0more, Sort now"},
    };
    for (const Case& c : cases) {
        const Laid& widget = sample(c.kind, c.family);
        EXPECT_EQ(readWidget(widget.layout, c.name).label, c.label) << c.kind;
    }
}

TEST(WidgetReading, TargetsAreTheButtonsAndLinksNamedForWhatTheyDo) {
    const WidgetReading todos =
        readWidget(sample("app.tavlin.todos", WidgetFamily::systemMedium).layout, "To-dos");
    EXPECT_EQ(names(todos), (std::vector<std::string>{
                                "Open To-dos", "Mark Send the launch checklist done",
                                "Send the launch checklist, \u2068Kestrel\u2069, Yesterday",
                                "Mark Share the pricing draft done",
                                "Share the pricing draft, \u2068Lantern\u2069, Today",
                                "Mark Reply about the contract done", "Reply about the contract"}));
    // An ASSERT, not an EXPECT: the lines below index into the list, and a shorter one has to end
    // the test here.
    ASSERT_EQ(todos.targets.size(), 7u);
    // Index 0 is the widget's own background, so index 1 is the tick of the first row, which
    // carries the intent to mark item "1" done.
    EXPECT_EQ(todos.targets[1].tap, host::TapResult(host::TapIntent{views::IntentRef::done("1")}));
    EXPECT_TRUE(todos.targets[1].showsPressed);
    // The background's tap opens the widget's URL and has no pressed look.
    EXPECT_FALSE(todos.targets[0].showsPressed);
    EXPECT_EQ(todos.targets[0].tap, host::TapResult(host::TapOpen{"tavlin://widget/todos"}));

    const WidgetReading sortSmall =
        readWidget(sample("app.tavlin.sort", WidgetFamily::systemSmall).layout, "To sort");
    // The waiting count and the chat's name are plain text in the small size, so only the
    // background and the one button are reachable.
    EXPECT_EQ(names(sortSmall), (std::vector<std::string>{"Open To sort", "Sort now"}));

    // A link that shows no words ("···") is named after its row.
    const WidgetReading sortMedium =
        readWidget(sample("app.tavlin.sort", WidgetFamily::systemMedium).layout, "To sort");
    EXPECT_EQ(names(sortMedium),
              (std::vector<std::string>{"Open To sort", "Open A chat", "Sort now"}));

    // A file button says where it files, and the chat it files is its description.
    model::WidgetSnapshot snap = timeline::sampleSnapshot(kNow);
    // Only this local snapshot is changed. Label and project differ from the sample's, so the name
    // and the description below can be traced to the fields they came from.
    snap.sort.rows.front().label = "Ana Lopez";
    snap.sort.rows.front().suggest = model::WidgetSnapshot::Sort::Project{"p-7", "Kestrel"};
    const WidgetReading suggested =
        readWidget(laid("app.tavlin.sort", WidgetFamily::systemMedium, snap).layout, "To sort");
    // Guards the indexing below, without fixing how many targets follow the first three.
    ASSERT_GE(suggested.targets.size(), 3u);
    EXPECT_EQ(suggested.targets[1].name, "File into \u2068Kestrel\u2069");
    EXPECT_EQ(suggested.targets[1].description, "Ana Lopez");
    EXPECT_EQ(suggested.targets[1].tap, host::TapResult(host::TapIntent{views::IntentRef::file(
                                            snap.sort.rows.front().key, "p-7")}));
    // The link after the file button shows no words, so it still takes its name from the row.
    EXPECT_EQ(suggested.targets[2].name, "Open Ana Lopez");
}

// What can be reached is what can be clicked: every button and link of every widget is a
// target, in reading order, and a click at its point runs its tap.
TEST(WidgetReading, EveryButtonAndLinkIsReachableWhereItIsClicked) {
    const std::string_view kinds[] = {"app.tavlin.todos", "app.tavlin.meetings", "app.tavlin.sort"};
    model::WidgetSnapshot suggested = timeline::sampleSnapshot(kNow);
    for (auto& row : suggested.sort.rows) {
        // The project id is built from the row's key, so rows with different keys get different
        // taps and a mix-up between them would show in the comparison.
        row.suggest = model::WidgetSnapshot::Sort::Project{"p-" + row.key, "Orbit"};
    }
    model::WidgetSnapshot namesOff = timeline::sampleSnapshot(kNow);
    namesOff.names = false;
    // Three variants of the data: the plain sample, one with a suggestion on every sort row, and
    // one with names turned off.
    for (const model::WidgetSnapshot& snap :
         {timeline::sampleSnapshot(kNow), suggested, namesOff}) {
        for (std::string_view kind : kinds) {
            for (WidgetFamily family : views::widgetOfKind(kind)->families) {
                const Laid& widget = laid(kind, family, snap);
                // The expected taps, with the widget's URL first and then the tree in order,
                // parent before children, which is the order readWidget promises.
                std::vector<host::TapResult> interactive;
                if (widget.layout.widgetURL) {
                    interactive.push_back(host::TapOpen{*widget.layout.widgetURL});
                }
                // A std::function, because the lambda has to call itself by name.
                std::function<void(const host::LayoutNode&)> walk =
                    [&](const host::LayoutNode& node) {
                        if (const auto* b = node.element->getIf<views::IntentButton>()) {
                            interactive.push_back(host::TapIntent{b->intent});
                        } else if (const auto* l = node.element->getIf<views::Link>()) {
                            interactive.push_back(host::TapOpen{l->url});
                        }
                        for (const host::LayoutNode& child : node.children) {
                            walk(child);
                        }
                    };
                walk(widget.layout.root);
                const WidgetReading reading = readWidget(widget.layout, "W");
                std::vector<host::TapResult> reached;
                for (const ReachableTarget& target : reading.targets) {
                    reached.push_back(target.tap);
                    const host::TapTarget hit = host::hitTest(widget.layout, target.point);
                    EXPECT_EQ(hit.result, target.tap) << kind << " " << target.name;
                    // The background is left out here because a hit on it reports no frame.
                    if (target.showsPressed) {
                        EXPECT_EQ(hit.frame, target.frame) << kind << " " << target.name;
                    }
                    EXPECT_FALSE(target.name.empty()) << kind;
                }
                // Compares order and number too, so a button that readWidget drops because its
                // point hits something else fails the test here.
                EXPECT_EQ(reached, interactive) << kind << " " << familyName(family);
            }
        }
    }
}

TEST(WidgetReading, DecorationsAndBlanksAreNotRead) {
    using namespace views;
    // Declared before the layout, whose nodes point into it, and so destroyed after it.
    WidgetTree tree;
    // In the row, the initials, the three dots and the empty text all read as nothing. One text is
    // left, so the row passes up a single part and the column has three: the title, that text and
    // the last line.
    tree.body =
        vstack(HorizontalAlignment::leading, 0,
               {text("Title", FontToken::fontLabel, ColourToken::ink),
                hstack(VerticalAlignment::center, 4,
                       {overlay(frame(Element(filled(ShapeKind::circle, ColourToken::ink)), 22, 22),
                                text("AB", FontToken::fontAvatar, ColourToken::white)),
                        text("Ann\nBell", FontToken::fontTitle, ColourToken::ink),
                        text("\u00b7\u00b7\u00b7", FontToken::fontSmall, ColourToken::ink),
                        text("", FontToken::fontSmall, ColourToken::ink)}),
                text("  two\u2028lines  ", FontToken::fontBody, ColourToken::ink)});
    host::LayoutCaches shaper;
    const host::LayoutTree layout = host::layoutWidget(tree, WidgetFamily::systemMedium, shaper);
    // With no widget name, the tree's first text has to become the title by itself.
    const WidgetReading reading = readWidget(layout, "");
    // Both the newline and U+2028 have become one space, and the blanks around the last text are
    // gone. The first part is followed by a colon, and the other two are joined with a comma.
    EXPECT_EQ(reading.label, "Title: Ann Bell, two lines");
    EXPECT_TRUE(reading.targets.empty()) << "no widget URL, no button, no link";
}

} // namespace
