// The element JSON read back: every tree the views make survives writing and reading whole,
// and what the writer could never have written is refused with the place named.

#include "widgets/elements/element_json.h"
#include "widgets/elements/element_json_reader.h"
#include "widgets/timeline/provider.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/components.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace views {
namespace {

// Reads a tree back from its JSON and checks it twice: the tree must equal the one written, and
// writing it again must give the same string, so the written form is stable too. `what` names the
// tree in a failure.
void expectRoundTrip(const WidgetTree& tree, const std::string& what) {
    const std::string json = widgetTreeJSON(tree);
    auto read = parseWidgetTreeJSON(json);
    // A failed read leaves only this helper, before value() is used; the calling test goes on with
    // its next tree.
    ASSERT_TRUE(read) << what << ": " << read.error();
    EXPECT_EQ(read.value(), tree) << what;
    EXPECT_EQ(widgetTreeJSON(read.value()), json) << what;
}

TEST(ElementJsonReader, EveryViewOfTheSampleReadsBackWhole) {
    // Each entry of the sample's timeline through the day (names shown and hidden), and an
    // entry without a snapshot, for every kind in every family it offers.
    const platform::Instant now = platform::instantFromSeconds(1798711200); // 10:00 UTC
    for (bool names : {true, false}) {
        model::WidgetSnapshot sample = timeline::sampleSnapshot(now);
        // Set before the provider is made, because its lambda takes a copy of the sample; a later
        // change would not reach it.
        sample.names = names;
        timeline::Provider provider([now] { return now; }, [sample] { return sample; });
        timeline::Timeline timeline;
        provider.getTimeline({}, [&](const timeline::Timeline& t) { timeline = t; });
        // Also catches a callback that has not run by now: the timeline would still be empty, and
        // the loops below would see only the entry without a snapshot.
        ASSERT_GE(timeline.entries.size(), 2u);
        // No snapshot in this entry, so the views are also asked for what they show before there
        // is one.
        timeline.entries.push_back(timeline::Entry{now, std::nullopt});
        int views = 0;
        for (const WidgetDescription& widget : TavlinWidgetBundle()) {
            for (WidgetFamily family : widget.families) {
                for (const timeline::Entry& entry : timeline.entries) {
                    expectRoundTrip(widget.view(entry, family),
                                    std::string(widget.kind) + " " +
                                        std::string(familyName(family)));
                    ++views;
                }
            }
        }
        // Guards against loops that pass because they hardly ran. At least two timeline entries
        // and the added one make three, for at least seven pairs of widget and family. The count
        // starts again for each setting of names.
        EXPECT_GE(views, 7 * 3);
    }
}

// Builds by hand what the sample's views need not use, so that a reader that drops or mixes up an
// attribute fails here.
TEST(ElementJsonReader, EveryKindAndAttributeReadsBack) {
    Text limited = text("Wrapped\ttext \xE2\x80\x94 \"quoted\"", FontToken::fontNote,
                        Colour::palette(3).withOpacity(0.25));
    limited.lineLimit = 2;
    limited.fixedSize = true;
    // Negative, while the components use only 0.5 or the default 0, so the sign has to survive as
    // well.
    limited.tracking = -0.5;
    limited.minimumScaleFactor = 0.5;
    limited.weight = FontWeight::light;
    limited.multilineAlignment = TextAlignment::trailing;
    limited.origin = TextOrigin::person;
    // Filled field by field to combine a fixed height with an unlimited width. The height of 0
    // must come back as a given height, not as none.
    Frame frame;
    frame.content = Shape{ShapeKind::capsule, 0, ColourToken::windowBackground, 2};
    frame.maxWidthInfinity = true;
    frame.height = 0;
    frame.alignment = {HorizontalAlignment::trailing, VerticalAlignment::bottom};
    // Some values sit at the edges: a spacer without a minimum length, an argument of -3, an
    // escaped URL that must stay as it is, and a list of alternatives with nothing in it.
    // BigCount(1234567) puts one ViewThatFits inside another.
    const WidgetTree tree{
        zstack(Alignment::topLeading(),
               {hstack(VerticalAlignment::firstTextBaseline, std::nullopt,
                       {limited, spacer(), Element(frame)}),
                overlay(padding(Element(Opacity{Mark(), 0.5}), edgeHorizontal, 6.25),
                        offset(fixedSize(Tick(), true, false), 3.5, -2.5), Alignment::top()),
                background(Heading("To-dos", "5 open"),
                           filled(ShapeKind::roundedRectangle, ColourToken::inkWash, 4)),
                hitShape(Pill("now"), ShapeKind::roundedRectangle, 7),
                intentButton(ProjectDot("Kestrel"), IntentRef::file("k", "p"),
                             TextSource::localized("File into %@", {std::string("Kestrel")})),
                link(localizedText("%lld open", {std::int64_t{-3}}, FontToken::fontLead,
                                   ColourToken::red),
                     "tavlin://widget/todos?id=a%2D1"),
                viewThatFits(Axes::vertical, {BigCount(1234567), Empty("none")}),
                viewThatFits(Axes::both, {})}),
        std::nullopt};
    expectRoundTrip(tree, "every kind");
    for (Axes axes : {Axes::horizontal, Axes::vertical, Axes::both}) {
        expectRoundTrip({viewThatFits(axes, {Empty("a")}), std::nullopt}, "axes");
    }
    // The other trees here have no widget URL, so this one covers it.
    expectRoundTrip({NotYet(), "tavlin://widget/sort"}, "not yet");
}

// The unknown "later" holds an array with an object inside, so passing over it means skipping a
// whole nested value. The text "Hallo" is not what the key "Hello" would show; it is kept as
// verbatim text and the key is dropped, whereas the localized texts of the round trips come back
// localized.
TEST(ElementJsonReader, KeysItDoesNotKnowArePassedOverAndAForeignTextIsShownAsItStands) {
    auto read = parseWidgetTreeJSON(
        R"({"kind":"widget","later":[1,{"x":2}],"body":{"kind":"text","text":"Hallo",)"
        R"("key":"Hello","font":"fontBody","colour":"ink","badge":true}})");
    ASSERT_TRUE(read) << read.error();
    const Text& t = read.value().body.as<Text>();
    EXPECT_EQ(t.source, TextSource::verbatim("Hallo"));
}

TEST(ElementJsonReader, WhatTheWriterCouldNeverWriteIsRefusedWithItsPlace) {
    // The attributes of a valid text without their braces, so that a case can add one faulty
    // attribute and close the object itself.
    const std::string text = R"("colour":"ink","font":"fontBody","kind":"text","text":"a")";
    auto in = [](const std::string& body) { return R"({"kind":"widget","body":)" + body + "}"; };
    // Wraps the text in `levels` paddings, so the body is levels + 1 elements deep and holds as
    // many elements: deep(2) is two paddings and a text, three in all.
    auto deep = [&](int levels) {
        std::string json = "{" + text + "}";
        for (int i = 0; i < levels; ++i) {
            json = R"({"kind":"padding","top":1,"content":)" + json + "}";
        }
        return in(json);
    };
    struct Case {
        std::string json;
        std::string says; // part of the one-line message
    };
    // The cases run from broken syntax through the root and the body to single attributes and
    // depth. The expected path shows where the reader was, with list positions counted from 0, as
    // in body.children[1].minLength. The child {"kind":"text"} lacks its text, font and colour,
    // and the message names the text, so the order of the reader's checks matters there.
    const std::vector<Case> cases = {
        {"", "not JSON"},
        {R"({"kind":"widget","body":)", "not JSON"},
        {"[]", "must be an object"},
        {R"({"body":{)" + text + "}}", "needs \"kind\":\"widget\""},
        {R"({"kind":"widget"})", "needs a \"body\""},
        {in(R"({"kind":"marquee"})"), "body: unknown element kind 'marquee'"},
        {in(R"({"text":"a"})"), "body: an element needs a \"kind\""},
        {in(R"({"kind":"text","text":"a","font":"fontBody"})"), "body: needs \"colour\""},
        {in(R"({"colour":"ink","font":"fontHuge","kind":"text","text":"a"})"),
         "body.font: unknown font"},
        {in(R"({"colour":4,"font":"fontBody","kind":"text","text":"a"})"),
         "body.colour: a palette index must be 0 to 3"},
        {in(R"({"colour":"ink","colourOpacity":1.5,"font":"fontBody","kind":"text","text":"a"})"),
         "body.colourOpacity: must lie within 0 and 1"},
        {in(R"({"colour":"ink","font":"fontBody","kind":"text","text":7})"),
         "body.text: must be a string"},
        {in("{" + text + R"(,"lineLimit":0})"), "body.lineLimit"},
        {in("{" + text + R"(,"minimumScaleFactor":0})"), "body.minimumScaleFactor"},
        {in("{" + text + R"(,"arguments":[1]})"), "\"arguments\" belong to a \"key\""},
        {in(R"({"kind":"vstack","children":[{)" + text +
            R"(},{"kind":"spacer","minLength":1e300}]})"),
         "body.children[1].minLength: must lie within"},
        {in(R"({"kind":"frame","width":-1,"content":{)" + text + "}}"), "body.width"},
        {in(R"({"kind":"frame","alignment":"middle","content":{)" + text + "}}"),
         "body.alignment: unknown alignment 'middle'"},
        {in(R"({"kind":"hstack","alignment":"firstTextBaseline","children":{}})"),
         "body.children: must be an array"},
        {in(R"({"kind":"intentButton","intent":{"kind":"done"},"label":{)" + text + "}}"),
         "body.intent"},
        {in(R"({"kind":"intentButton","intent":{"id":"x","kind":"file"},"label":{)" + text + "}}"),
         "body.intent"},
        {in(R"({"kind":"link","label":{)" + text + "}}"), "body: needs \"url\""},
        {in("{" + text + R"(,"origin":"reader"})"), "body.origin: unknown name 'reader'"},
        {in("{" + text + R"(,"origin":1})"), "body.origin: must be a string"},
        {in(R"({"kind":"viewThatFits","axes":"diagonal","children":[]})"),
         "body.axes: unknown name 'diagonal'"},
        {in(R"({"kind":"viewThatFits","axes":"both"})"), "body: needs \"children\""},
        {in(R"({"kind":"viewThatFits","axes":"both","children":[{"kind":"text"}]})"),
         "body.children[0]: needs \"text\""},
        {in(R"({"kind":"background","content":{)" + text +
            R"(},"shape":{"shape":"star","colour":"ink"}})"),
         "body.shape.shape: unknown name 'star'"},
        {deep(100), "nested deeper than 100"},
    };
    for (const Case& c : cases) {
        auto read = parseWidgetTreeJSON(c.json);
        // Stops the test at the first case that is accepted, since there would be no error to look
        // at below.
        ASSERT_FALSE(read) << c.json;
        // Looks for a part of the message only, so the rest of its wording can change without
        // touching the cases.
        EXPECT_NE(read.error().find(c.says), std::string::npos) << c.json << "\n" << read.error();
        EXPECT_EQ(read.error().find('\n'), std::string::npos) << read.error();
    }
    // Just inside the limits.
    EXPECT_TRUE(parseWidgetTreeJSON(deep(99)));
    // With a limit of three, deep(2) has exactly three elements and is read, while deep(3) has
    // four and is refused. The same holds for depth: deep(99) is 100 elements deep and passes,
    // deep(100) is one more and fails.
    ElementReadLimits few;
    few.maxElements = 3;
    EXPECT_TRUE(parseWidgetTreeJSON(deep(2), few));
    auto many = parseWidgetTreeJSON(deep(3), few);
    ASSERT_FALSE(many);
    EXPECT_NE(many.error().find("more than 3 elements"), std::string::npos) << many.error();
}

} // namespace
} // namespace views
