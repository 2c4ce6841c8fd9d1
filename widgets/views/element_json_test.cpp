/*
 * Pins the JSON the writer gives, string for string, for trees built from the shared components
 * and a few builders. Because whole strings are compared, the order of the keys counts as well,
 * and it is alphabetical in every object here. A change to a component's look, such as a padding
 * of Pill, therefore fails these tests as surely as a change to the writer.
 */
#include "widgets/elements/element_json.h"

#include "widgets/views/components.h"

#include <gtest/gtest.h>

namespace views {
namespace {

TEST(ElementJson, SmallTreeWhole) {
    // 4 has no shorter form, so this is a single text with the scale 0.01 and not a ViewThatFits.
    const Element count = BigCount(4);
    Text title = text("Send \"it\"", FontToken::fontTitle, projectColour("Kestrel"));
    title.lineLimit = 1;
    // The children cover what a nested element can carry: a link, a button without help, one with
    // it, and a spacer. The spacer's minimum and the stack's spacing are both 0, and both must be
    // written, as neither means "not given".
    const WidgetTree tree{
        vstack(HorizontalAlignment::leading, 0,
               {count, link(title, "tavlin://widget/todos?id=a%2D1"),
                intentButton(Tick(), IntentRef::done("t1")),
                intentButton(text("K", FontToken::fontCaptionStrong,
                                  Colour(ColourToken::ink).withOpacity(0.5)),
                             IntentRef::file("c1", "p1"),
                             TextSource::localized("File into %@", {std::string("Kestrel")})),
                spacer(0)}),
        "tavlin://widget/todos"};
    // A palette colour is written as its index, 2 for "Kestrel", and a token as its name.
    // Localized texts carry the shown text beside the key and arguments, as in "File into Kestrel"
    // with its helpKey.
    EXPECT_EQ(
        widgetTreeJSON(tree),
        R"({"body":{"alignment":"leading","children":[)"
        R"({"arguments":[4],"colour":"ink","font":"fontHero","key":"%lld","kind":"text",)"
        R"("lineLimit":1,"minimumScaleFactor":0.01,"text":"4"},)"
        R"({"kind":"link","label":{"colour":2,"font":"fontTitle","kind":"text","lineLimit":1,)"
        R"("text":"Send \"it\""},"url":"tavlin://widget/todos?id=a%2D1"},)"
        R"({"intent":{"id":"t1","kind":"done"},"kind":"intentButton","label":{"content":)"
        R"({"alignment":"center","content":{"colour":"inkFaint","kind":"shape","shape":"circle",)"
        R"("strokeWidth":1.5},"height":16,"kind":"frame","width":16},"kind":"hitShape","shape":"circle"}},)"
        R"({"help":"File into Kestrel","helpArguments":["Kestrel"],"helpKey":"File into %@",)"
        R"("intent":{"key":"c1","kind":"file",)"
        R"("project":"p1"},"kind":"intentButton","label":{"colour":"ink","colourOpacity":0.5,)"
        R"("font":"fontCaptionStrong","kind":"text","text":"K"}},)"
        R"({"kind":"spacer","minLength":0}],"kind":"vstack","spacing":0},)"
        R"("kind":"widget","widgetURL":"tavlin://widget/todos"})");
}

TEST(ElementJson, RootWithoutWidgetUrlLeavesItOut) {
    // Without a URL the key is absent, not null.
    EXPECT_EQ(
        widgetTreeJSON({Empty("All sorted."), std::nullopt}),
        R"({"body":{"colour":"inkFaint","font":"fontBody","kind":"text","text":"All sorted."},)"
        R"("kind":"widget"})");
}

TEST(ElementJson, WrappersCarryTheirAttributes) {
    // The two paddings stay separate objects, each with only the edges it sets: leading and
    // trailing inside, top and bottom outside.
    EXPECT_EQ(
        elementJSON(Pill("now")),
        R"({"content":{"bottom":1.5,"content":{"content":{"colour":"amber","font":"fontBadge",)"
        R"("kind":"text","text":"now"},"kind":"padding","leading":6,"trailing":6},)"
        R"("kind":"padding","top":1.5},"kind":"background","shape":{"colour":"amberTint",)"
        R"("kind":"shape","shape":"capsule"}})");
    // An empty name still writes its letter as an empty "text", with the origin, and takes colour
    // 0.
    EXPECT_EQ(elementJSON(ProjectDot("")),
              R"({"alignment":"center","content":{"alignment":"center","content":{"colour":0,)"
              R"("cornerRadius":3,"kind":"shape","shape":"roundedRectangle"},"height":11,)"
              R"("kind":"frame","width":11},"kind":"overlay","overlay":{"colour":"white",)"
              R"("font":"fontDot","kind":"text","origin":"person","text":""}})");
    // The last wrapper applied is the outermost object. A Spacer without a minimum writes no
    // minLength, while fixedSize writes its false as well as its true.
    EXPECT_EQ(
        elementJSON(fixedSize(offset(Opacity{Spacer{}, 0.25}, -1, 2.5), false, true)),
        R"({"content":{"content":{"content":{"kind":"spacer"},"kind":"opacity","opacity":0.25},)"
        R"("dx":-1,"dy":2.5,"kind":"offset"},"horizontal":false,"kind":"fixedSize","vertical":true})");
}

// A person's own text says so; a ViewThatFits carries its axes and alternatives in order.
TEST(ElementJson, OriginsAndAlternatives) {
    EXPECT_EQ(elementJSON(personText("مراجعة", FontToken::fontTitle, ColourToken::ink)),
              R"({"colour":"ink","font":"fontTitle","kind":"text","origin":"person",)"
              R"("text":"مراجعة"})");
    EXPECT_EQ(elementJSON(viewThatFits(Axes::horizontal,
                                       {text("1234567", FontToken::fontHero, ColourToken::ink),
                                        text("1.2M", FontToken::fontHero, ColourToken::ink)})),
              R"({"axes":"horizontal","children":[)"
              R"({"colour":"ink","font":"fontHero","kind":"text","text":"1234567"},)"
              R"({"colour":"ink","font":"fontHero","kind":"text","text":"1.2M"}],)"
              R"("kind":"viewThatFits"})");
}

TEST(ElementJson, StringsAreEscaped) {
    EXPECT_EQ(elementJSON(text("a\\b\n\x01\xff", FontToken::fontBody, ColourToken::ink)),
              R"({"colour":"ink","font":"fontBody","kind":"text","text":"a\\b\n\u0001)"
              "\xEF\xBF\xBD"
              R"("})");
}

} // namespace
} // namespace views
