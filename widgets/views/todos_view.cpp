#include "widgets/views/todos_view.h"

#include "widgets/views/components.h"
#include "widgets/views/composed_text.h"
#include "widgets/views/todos_labels.h"

#include <algorithm>

namespace views {

namespace {

using todos::Todo;

// Leaving out `lines` clears the limit, since the empty optional is assigned over whatever text()
// set.
Text verbatim(std::string_view s, FontToken font, Colour colour, std::optional<int> lines = {}) {
    Text t = text(s, font, colour);
    t.lineLimit = lines;
    return t;
}

// A to-do's title: the person's own text.
Text title(std::string_view s, FontToken font, int lines) {
    Text t = personText(s, font, ColourToken::ink);
    t.lineLimit = lines;
    return t;
}

// The intent carries the id as it is, unlike the link: "a-1" stays "a-1" here and becomes "a%2D1"
// in rowURL.
Element tickButton(const Todo& t) {
    return intentButton(Tick(), IntentRef::done(t.id));
}

// Late is tested before soon, so red would win if both flags were set; dueLabel sets at most one
// of them.
Element dueText(const todos::DueLabel& label) {
    Text t =
        text(label.text,
             (label.late || label.soon) ? FontToken::fontCaptionStrong : FontToken::fontCaption,
             label.late   ? ColourToken::red
             : label.soon ? ColourToken::amber
                          : ColourToken::inkFaint);
    t.lineLimit = 1;
    t.fixedSize = true;
    return t;
}

Element smallLayout(const model::WidgetSnapshot& snap, platform::Instant now) {
    VStack stack{HorizontalAlignment::leading, 0, {}};
    stack.children.push_back(Heading("To-dos"));
    stack.children.push_back(
        padding(HStack{VerticalAlignment::firstTextBaseline,
                       4,
                       {BigCount(snap.todosOpen),
                        localizedText("open", {}, FontToken::fontLead, ColourToken::inkMuted)}},
                edgeTop, 6));
    if (!snap.todos.empty()) {
        const Todo& first = snap.todos.front();
        VStack lines{HorizontalAlignment::leading, 2, {}};
        lines.children.push_back(snap.names
                                     ? title(first.title, FontToken::fontBodyMedium, 2)
                                     : verbatim(todos::lateSummary(snap.todos, now),
                                                FontToken::fontBodyMedium, ColourToken::ink, 2));
        // The due label speaks of the first to-do alone, so it is drawn only beside that to-do's
        // title, not beside the summary of the whole list.
        if (snap.names) {
            if (const auto label = todos::dueLabel(first, now)) {
                lines.children.push_back(dueText(*label));
            }
        }
        stack.children.push_back(padding(
            HStack{VerticalAlignment::top, 7, {tickButton(first), std::move(lines)}}, edgeTop, 8));
    }
    stack.children.push_back(Spacer{0});
    return stack;
}

// The project and, in the large family, the source, joined by " · ", blank ones left out,
// each isolated.
std::string subText(const Todo& t, bool large) {
    // The views borrow their characters from `t`, which outlives the join.
    std::vector<std::string_view> parts;
    if (t.project) {
        parts.push_back(*t.project);
    }
    if (large) {
        parts.push_back(t.from);
    }
    return joinedIsolated(parts, " \u00b7 ");
}

Element row(const Todo& t, bool names, bool large, platform::Instant now) {
    VStack lines{HorizontalAlignment::leading, 1, {}};
    lines.children.push_back(names ? title(t.title, FontToken::fontTitle, 1)
                                   : verbatim("To-do", FontToken::fontTitle, ColourToken::ink, 1));
    // With names on, a large row has a sub line even if its text is empty; a medium row has one
    // only when a project is set.
    if (names && (large || t.project)) {
        HStack sub{VerticalAlignment::center, 4, {}};
        if (t.project) {
            sub.children.push_back(ProjectDot(*t.project));
        }
        sub.children.push_back(
            verbatim(subText(t, large), FontToken::fontCaption, ColourToken::inkFaint, 1));
        lines.children.push_back(std::move(sub));
    }
    HStack label{VerticalAlignment::center, 8, {}};
    label.children.push_back(std::move(lines));
    label.children.push_back(Spacer{4});
    // Unlike the small layout, a row keeps its due label with names off.
    if (const auto due = todos::dueLabel(t, now)) {
        label.children.push_back(dueText(*due));
    }

    // The tick stands beside the link, not inside it, so that marking done and opening the to-do
    // stay separate taps.
    return padding(HStack{VerticalAlignment::center,
                          8,
                          {tickButton(t), link(std::move(label), todos::rowURL(t.id))}},
                   edgeVertical, large ? 5 : 3);
}

Element listLayout(const model::WidgetSnapshot& snap, bool large, platform::Instant now) {
    const std::size_t limit = large ? todos::kLargeLimit : todos::kListLimit;
    VStack stack{HorizontalAlignment::leading, 0, {}};
    stack.children.push_back(
        padding(Heading("To-dos", todos::countLine(snap.todosOpen)), edgeBottom, 4));
    if (snap.todos.empty()) {
        stack.children.push_back(padding(Empty("Nothing open. Nice."), edgeTop, 6));
    }
    const std::size_t shown = std::min(limit, snap.todos.size());
    for (std::size_t i = 0; i < shown; ++i) {
        stack.children.push_back(row(snap.todos[i], snap.names, large, now));
        if (i + 1 < shown) {
            stack.children.push_back(Divider());
        }
    }
    stack.children.push_back(Spacer{0});
    if (large && static_cast<std::int64_t>(limit) < snap.todosOpen) {
        Text more = localizedText("%lld more in Tavlin",
                                  {snap.todosOpen - static_cast<std::int64_t>(limit)},
                                  FontToken::fontCaptionStrong, ColourToken::inkFaint);
        stack.children.push_back(HStack{
            VerticalAlignment::center,
            std::nullopt,
            {localizedText("Tick to mark done", {}, FontToken::fontCaption, ColourToken::inkFaint),
             Spacer{}, std::move(more)}});
    }
    return stack;
}

} // namespace

WidgetTree TodosView(const timeline::Entry& entry, WidgetFamily family) {
    if (!entry.snap) {
        return NotYetWidget();
    }
    const model::WidgetSnapshot& snap = *entry.snap;
    // A family that is neither small nor large gets the list of three rows.
    Element body = family == WidgetFamily::systemSmall
                       ? smallLayout(snap, entry.date)
                       : listLayout(snap, family == WidgetFamily::systemLarge, entry.date);
    return WidgetTree{std::move(body), std::string(kTodosURL)};
}

} // namespace views
