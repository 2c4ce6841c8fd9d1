/*
 * Builds the sort widget's element tree from one timeline entry. SortView returns the not-yet tree
 * when the entry has no snapshot; otherwise it picks the small or medium layout and attaches the
 * sort URL to the whole widget. The wording, row limits and divider rules come from sortview,
 * while the helpers here decide fonts, colours and what happens when space runs out. The
 * snapshot's names flag is passed down to the rows, where it hides a chat's label and initials but
 * leaves its place and suggested project visible.
 */
#include "widgets/views/sort_view.h"

#include "platform/text_numbers.h"
#include "widgets/views/components.h"
#include "widgets/views/composed_text.h"
#include "widgets/views/sort_labels.h"

namespace views {

namespace {

using sortview::Row;

Text oneLine(std::string_view s, FontToken font, Colour colour) {
    Text t = text(s, font, colour);
    t.lineLimit = 1;
    return t;
}

// One line of the person's own text (a chat's name, where it lives, a project's name).
Text personLine(std::string_view s, FontToken font, Colour colour) {
    Text t = oneLine(s, font, colour);
    t.origin = TextOrigin::person;
    return t;
}

// A capsule outline in inkLine around a 22-point-high label.
Element outlinedCapsule(Element label) {
    // Only the height is fixed; the width is left open so that the capsule follows its label.
    return overlay(frame(std::move(label), std::nullopt, 22),
                   Element(stroked(ShapeKind::capsule, ColourToken::inkLine, 1)));
}

Text messageText(std::string_view s, int lines) {
    Text t = text(s, FontToken::fontMeta, ColourToken::inkMuted);
    t.lineLimit = lines;
    return t;
}

// The tail of the names line on a line of its own: with the count in full when it fits, else
// in its compact form, shrinking as far as it must.
Element namesTail(std::int64_t more, const std::string& compact) {
    Text full = messageText(sortview::NamesLine::tail(std::to_string(more)), 1);
    Text shortened = messageText(sortview::NamesLine::tail(compact), 1);
    shortened.minimumScaleFactor = kNeverCutScale;
    // When the compact form has the same digits as the full one, both candidates would read alike,
    // so the shrinking one is enough by itself.
    if (compact == std::to_string(more)) {
        return shortened;
    }
    return viewThatFits(Axes::horizontal, {std::move(full), std::move(shortened)});
}

// The names line, on at most two lines, its count never cut: the line as it is when it fits;
// else with the count in the locale's compact form; else the names on one line (cut as they
// must be) over the tail on a line of its own.
Element namesMessage(const sortview::NamesLine& names) {
    // Below 1 the line has no tail, so there is no count to protect from being cut and no need for
    // alternatives. This also covers a negative count, from a snapshot with more labels than its
    // total.
    if (names.more < 1) {
        return messageText(names.names, 2);
    }
    const std::string compact = platform::compactCount(names.more);
    std::vector<Element> alternatives;
    // The order is the order of preference: full count, compact count, then the split form. Moving
    // the split form forward would cut names that could have been shown whole.
    alternatives.push_back(messageText(names.line(), 2));
    // Skipped when compacting changes nothing, since the candidate would repeat the one before it.
    if (compact != std::to_string(names.more)) {
        alternatives.push_back(messageText(names.line(compact), 2));
    }
    alternatives.push_back(vstack(HorizontalAlignment::leading, 0,
                                  {messageText(names.names, 1), namesTail(names.more, compact)}));
    return viewThatFits(Axes::horizontal, std::move(alternatives));
}

Element smallLayout(const model::WidgetSnapshot& snap) {
    const std::int64_t total = snap.sort.total;
    VStack stack{HorizontalAlignment::leading, 0, {}};
    stack.children.push_back(Heading("To sort"));
    stack.children.push_back(
        padding(HStack{VerticalAlignment::firstTextBaseline,
                       4,
                       {BigCount(total),
                        localizedText("waiting", {}, FontToken::fontLead, ColourToken::inkMuted)}},
                edgeTop, 6));
    // No message means that the names line is wanted. smallMessage has by then established that
    // something waits, that names are on and that at least one label is not blank, so namesMessage
    // is not handed an empty list of names.
    const std::optional<std::string> message = sortview::smallMessage(snap);
    stack.children.push_back(
        padding(message ? messageText(*message, 2) : namesMessage(sortview::namesLine(snap.sort)),
                edgeTop, 4));
    stack.children.push_back(Spacer{0});
    // Agrees with smallMessage: a total of 0 or less reads "All sorted." and gets no button. The
    // tap target is then just the URL of the whole widget.
    if (total >= 1) {
        Frame bar{
            localizedText("Sort now", {}, FontToken::fontBodyStrong, ColourToken::windowBackground),
            std::nullopt,
            26,
            true,
            false,
            Alignment::center()};
        stack.children.push_back(link(
            background(std::move(bar), filled(ShapeKind::capsule, ColourToken::ink)), kSortURL));
    }
    return stack;
}

Element avatar(const Row& row, bool names) {
    // The colour is derived from the label, so it would still hint at which chat this is. With
    // names off, one fixed faint colour and an empty text replace both colour and initials.
    const Colour colour = names ? projectColour(row.label) : Colour(ColourToken::inkFaint);
    return overlay(frame(Element(filled(ShapeKind::circle, colour)), 22, 22),
                   personText(names ? sortview::initials(row.label) : std::string(),
                              FontToken::fontAvatar, ColourToken::white));
}

Element fileButton(const Row& row, const model::WidgetSnapshot::Sort::Project& suggest) {
    Element label =
        HStack{VerticalAlignment::center,
               4,
               {ProjectDot(suggest.name),
                personLine(suggest.name, FontToken::fontCaptionStrong, ColourToken::ink)}};
    Padding padded{std::move(label), 0, 4, 0, 8};
    // The intent carries the row's key and the project's id rather than any displayed text, so
    // filing works the same with names on or off. The project name is isolated in the help text so
    // that a right-to-left name does not reorder the words around it.
    return intentButton(outlinedCapsule(std::move(padded)), IntentRef::file(row.key, suggest.id),
                        TextSource::localized("File into %@", {isolated(suggest.name)}));
}

// Takes no row, because the link opens the general sort page and not a particular chat.
Element dotsLink() {
    return link(background(frame(localizedText("\u00b7\u00b7\u00b7", {}, FontToken::fontSmallBold,
                                               ColourToken::inkMuted),
                                 22, 22),
                           filled(ShapeKind::circle, ColourToken::inkWash)),
                kSortURL);
}

Element row(const Row& r, bool names) {
    HStack stack{VerticalAlignment::center, 8, {}};
    stack.children.push_back(avatar(r, names));
    stack.children.push_back(
        VStack{HorizontalAlignment::leading,
               1,
               {names ? personLine(r.label, FontToken::fontTitle, ColourToken::ink)
                      : oneLine("A chat", FontToken::fontTitle, ColourToken::ink),
                personLine(r.place, FontToken::fontCaption, ColourToken::inkFaint)}});
    // Takes up the slack between the texts and the controls, so it has to come before the file
    // button and the dots.
    stack.children.push_back(Spacer{4});
    if (r.suggest) {
        stack.children.push_back(fileButton(r, *r.suggest));
    }
    stack.children.push_back(dotsLink());
    return padding(std::move(stack), edgeVertical, 4);
}

// Expects a count of at least 1, which mediumLayout checks before calling. The %lld in the text
// matches the 64-bit argument.
Element moreLine(std::int64_t remaining) {
    Element sortNow = outlinedCapsule(
        padding(localizedText("Sort now", {}, FontToken::fontMetaStrong, ColourToken::ink),
                edgeHorizontal, 10));
    return HStack{VerticalAlignment::center,
                  std::nullopt,
                  {localizedText("%lld more waiting", {remaining}, FontToken::fontBodyMedium,
                                 ColourToken::inkMuted),
                   Spacer{}, link(std::move(sortNow), kSortURL)}};
}

Element mediumLayout(const model::WidgetSnapshot& snap) {
    const model::WidgetSnapshot::Sort& sort = snap.sort;
    VStack stack{HorizontalAlignment::leading, 0, {}};
    stack.children.push_back(
        padding(Heading("To sort", sortview::countLine(sort.total)), edgeBottom, 4));
    // This resolves to views::shownCount, which takes the total. The function of the same name in
    // sortview, called below, takes the whole Sort and gives the number of rows to list.
    if (shownCount(sort.total) == 0) {
        stack.children.push_back(padding(Empty("All sorted."), edgeTop, 6));
    }
    const std::size_t shown = sortview::shownCount(sort);
    for (std::size_t i = 0; i < shown; ++i) {
        stack.children.push_back(row(sort.rows[i], snap.names));
        if (sortview::dividerAfter(sort, i)) {
            stack.children.push_back(Divider());
        }
    }
    const std::int64_t remaining = sortview::remaining(sort);
    // The difference can be 0 or negative when the snapshot carries as many rows as its total or
    // more; dividerAfter uses the same threshold, so the last divider and this line appear
    // together.
    if (remaining >= 1) {
        stack.children.push_back(padding(moreLine(remaining), edgeTop, 5));
    }
    // Placed last so that it absorbs the leftover height and keeps the content at the top.
    stack.children.push_back(Spacer{0});
    return stack;
}

} // namespace

WidgetTree SortView(const timeline::Entry& entry, WidgetFamily family) {
    // Must come first, as both layouts dereference the snapshot.
    if (!entry.snap) {
        return NotYetWidget();
    }
    // Every family other than systemSmall gets the medium layout.
    Element body =
        family == WidgetFamily::systemSmall ? smallLayout(*entry.snap) : mediumLayout(*entry.snap);
    return WidgetTree{std::move(body), std::string(kSortURL)};
}

} // namespace views
