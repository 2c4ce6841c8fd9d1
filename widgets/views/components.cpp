/*
 * Builds the small elements that the widgets share, each a fresh tree made with the builders of
 * element.h and holding no shared state. Heading and NotYet place Mark inside themselves. BigCount
 * alone chooses its structure by its input, giving either a single text or two alternatives of
 * different length.
 */
#include "widgets/views/components.h"

#include "platform/text.h"
#include "platform/text_numbers.h"

namespace views {

Element Mark() {
    // The dot's 4-point frame is centred in the 16-point square; the offset puts its centre at
    // (11.5, 5.5).
    return frame(
        zstack(Alignment::center(),
               {filled(ShapeKind::circle, ColourToken::markBody),
                offset(frame(filled(ShapeKind::circle, ColourToken::markDot), 4, 4), 3.5, -2.5)}),
        16, 16);
}

Element Heading(std::string_view title, std::optional<std::string_view> count) {
    // The children keep their order in the row: title, count if given, spacer, mark. That makes
    // four with a count and three without.
    std::vector<Element> children;
    Text titleText = text(platform::uppercased(title), FontToken::fontLabel, ColourToken::inkFaint);
    titleText.tracking = 0.5;
    children.emplace_back(std::move(titleText));
    // Asks whether a count was given, not whether it is empty: an empty string passed as the count
    // still adds a text.
    if (count) {
        children.emplace_back(text(platform::uppercased(*count), FontToken::fontCaptionStrong,
                                   ColourToken::inkMuted));
    }
    children.push_back(spacer(4));
    children.push_back(Mark());
    return hstack(VerticalAlignment::center, 6, std::move(children));
}

Element ProjectDot(std::string_view name) {
    // The grapheme is taken before upper-casing, so "ß" gives the two letters "SS". personText
    // marks the letter as the person's own text.
    return overlay(frame(filled(ShapeKind::roundedRectangle, projectColour(name), 3), 11, 11),
                   personText(platform::uppercased(platform::firstGrapheme(name)),
                              FontToken::fontDot, ColourToken::white));
}

Element Empty(std::string_view s) {
    return text(s, FontToken::fontBody, ColourToken::inkFaint);
}

Element NotYet() {
    return maxFrame(vstack(HorizontalAlignment::leading, 6,
                           {Mark(), localizedText(kNotYetKey, {}, FontToken::fontTitle,
                                                  ColourToken::inkMuted)}),
                    true, true, Alignment::topLeading());
}

WidgetTree NotYetWidget() {
    return {NotYet(), std::nullopt};
}

Element Pill(std::string_view s) {
    // The paddings are nested, sides inside and top and bottom outside, and the JSON test pins
    // that order.
    return background(
        padding(padding(text(s, FontToken::fontBadge, ColourToken::amber), edgeHorizontal, 6),
                edgeVertical, 1.5),
        filled(ShapeKind::capsule, ColourToken::amberTint));
}

Element Tick() {
    return hitShape(frame(stroked(ShapeKind::circle, ColourToken::inkFaint, 1.5), 16, 16),
                    ShapeKind::circle);
}

Element Divider() {
    return frame(filled(ShapeKind::rectangle, ColourToken::inkLine), std::nullopt, 1);
}

Element BigCount(std::int64_t count) {
    // Clamped before either form is made, so both show the same number: -3 gives "0" in each.
    count = shownCount(count);
    Text full = localizedText("%lld", {count}, FontToken::fontHero, ColourToken::ink);
    full.lineLimit = 1;
    full.minimumScaleFactor = kBigCountShrink;
    const std::string compact = platform::compactCount(count);
    // For 4 both forms are "4", so one text is returned. For 1234567 they differ, and the full
    // form comes first, to be preferred while it fits.
    if (compact == full.source.shown()) {
        // Nothing shorter to show: the count alone shrinks as far as it must.
        full.minimumScaleFactor = kNeverCutScale;
        return full;
    }
    Text shortened = text(compact, FontToken::fontHero, ColourToken::ink);
    shortened.lineLimit = 1;
    shortened.minimumScaleFactor = kNeverCutScale;
    return viewThatFits(Axes::horizontal, {std::move(full), std::move(shortened)});
}

} // namespace views
