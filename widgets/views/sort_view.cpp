#include "widgets/views/sort_view.h"

#include "widgets/views/components.h"
#include "widgets/views/sort_labels.h"

namespace views {

namespace {

using sortview::Row;

Text oneLine(std::string_view s, FontToken font, Colour colour) {
    Text t = text(s, font, colour);
    t.lineLimit = 1;
    return t;
}

// A capsule outline in inkLine around a 22-point-high label.
Element outlinedCapsule(Element label) {
    return overlay(frame(std::move(label), std::nullopt, 22),
                   Element(stroked(ShapeKind::capsule, ColourToken::inkLine, 1)));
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
    Text message = text(sortview::smallMessage(snap), FontToken::fontMeta, ColourToken::inkMuted);
    message.lineLimit = 2;
    stack.children.push_back(padding(std::move(message), edgeTop, 4));
    stack.children.push_back(Spacer{0});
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
    const Colour colour = names ? projectColour(row.label) : Colour(ColourToken::inkFaint);
    return overlay(frame(Element(filled(ShapeKind::circle, colour)), 22, 22),
                   text(names ? sortview::initials(row.label) : std::string(),
                        FontToken::fontAvatar, ColourToken::white));
}

Element fileButton(const Row& row, const model::WidgetSnapshot::Sort::Project& suggest) {
    Element label = HStack{VerticalAlignment::center,
                           4,
                           {ProjectDot(suggest.name),
                            oneLine(suggest.name, FontToken::fontCaptionStrong, ColourToken::ink)}};
    Padding padded{std::move(label), 0, 4, 0, 8};
    return intentButton(outlinedCapsule(std::move(padded)), IntentRef::file(row.key, suggest.id),
                        TextSource::localized("File into %@", {suggest.name}));
}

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
               {oneLine(names ? r.label : "A chat", FontToken::fontTitle, ColourToken::ink),
                oneLine(r.place, FontToken::fontCaption, ColourToken::inkFaint)}});
    stack.children.push_back(Spacer{4});
    if (r.suggest) {
        stack.children.push_back(fileButton(r, *r.suggest));
    }
    stack.children.push_back(dotsLink());
    return padding(std::move(stack), edgeVertical, 4);
}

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
    if (remaining >= 1) {
        stack.children.push_back(padding(moreLine(remaining), edgeTop, 5));
    }
    stack.children.push_back(Spacer{0});
    return stack;
}

} // namespace

WidgetTree SortView(const timeline::Entry& entry, WidgetFamily family) {
    if (!entry.snap) {
        return NotYetWidget();
    }
    Element body =
        family == WidgetFamily::systemSmall ? smallLayout(*entry.snap) : mediumLayout(*entry.snap);
    return WidgetTree{std::move(body), std::string(kSortURL)};
}

} // namespace views
