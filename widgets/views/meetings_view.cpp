/*
 * Builds the element tree of the meetings widget from a timeline entry. MeetingsView selects the
 * meetings once and hands that selection to the small or medium layout, so the header, the count
 * and the rows agree with each other. The selection holds indices, so it must be used with the
 * snapshot it was made from. Wording comes from the meetings label functions, while fonts,
 * colours, line limits and spacing are decided here. Time is judged by the entry's date
 * throughout.
 */
#include "widgets/views/meetings_view.h"

#include "widgets/views/components.h"
#include "widgets/views/meetings_labels.h"

#include <utility>
#include <vector>

namespace views {

using meetings::Meeting;
using meetings::Selection;

namespace {

Colour barColour(const Meeting& m) {
    return m.project ? projectColour(*m.project) : Colour(ColourToken::inkFaint);
}

// Takes and returns the text by value, so a limit can be set in the middle of a child list.
Text limited(Text t, int lines) {
    t.lineLimit = lines;
    return t;
}

// A thin upright bar in the meeting's project colour, as tall as its row.
Element bar(const Meeting& m) {
    return frame(filled(ShapeKind::roundedRectangle, barColour(m), 1.5), 3, std::nullopt);
}

// The weekday is red only while today still has a meeting that has not ended; after that it fades
// to the faint ink.
Element dateHeader(platform::Instant now, bool todayEmpty) {
    return vstack(HorizontalAlignment::leading, 0,
                  {
                      text(meetings::headerWeekday(now), FontToken::fontLabel,
                           todayEmpty ? ColourToken::inkFaint : ColourToken::red),
                      text(meetings::headerDay(now), FontToken::fontDisplay, ColourToken::ink),
                  });
}

// The title, the person's own text when names are on.
Text title(const Meeting& m, bool names, int lines) {
    Text t = text(meetings::titleText(m, names), FontToken::fontTitleStrong, ColourToken::ink);
    // Only a real title is the person's own text. The generic word shown with names off is the
    // widget's, so its origin stays as `text` set it.
    if (names) {
        t.origin = TextOrigin::person;
    }
    return limited(std::move(t), lines);
}

// The caller chooses `label`: the time range for a meeting of today, the day and start for a later
// one.
Element smallRow(const Meeting& m, bool names, std::string_view label) {
    Element details =
        vstack(HorizontalAlignment::leading, 2,
               {
                   title(m, names, 2),
                   limited(text(label, FontToken::fontCaption, ColourToken::inkMuted), 1),
               });
    return fixedSize(hstack(VerticalAlignment::center, 7, {bar(m), std::move(details)}), false,
                     true);
}

Element smallLayout(const model::WidgetSnapshot& snap, const Selection& selection,
                    platform::Instant now) {
    std::vector<Element> children;
    children.push_back(dateHeader(now, selection.todayEmpty()));
    if (!selection.todayEmpty()) {
        // A today count above zero means at least one stored index, because the first meeting
        // counted is below the cap. So front() is valid here.
        const Meeting& m = snap.meetings[selection.today.front()];
        children.push_back(
            padding(smallRow(m, snap.names, meetings::timeRangeLabel(m)), edgeTop, 8));
        // Most of the day there is no pill: a meeting 61 min ahead has no countdown, one 60 min
        // ahead reads "in 60 min".
        if (std::optional<std::string> countdown = meetings::countdownText(m, now)) {
            children.push_back(padding(Pill(*countdown), edgeTop, 6));
        }
    } else {
        children.push_back(padding(localizedText(meetings::kNoMoreMeetingsTodayKey, {},
                                                 FontToken::fontNote, ColourToken::inkFaint),
                                   edgeTop, 2));
        // The note above stands alone when no later meeting exists either, and then front() must
        // not be called.
        if (!selection.upcoming.empty()) {
            const Meeting& m = snap.meetings[selection.upcoming.front()];
            children.push_back(
                padding(smallRow(m, snap.names, meetings::nextDayLabel(m, now)), edgeTop, 8));
        }
    }
    children.push_back(spacer(0));
    // Full width and pinned to the leading edge, as the other small widgets are, so the
    // left edge does not move with the title's length.
    return maxFrame(vstack(HorizontalAlignment::leading, 0, std::move(children)), true, true,
                    Alignment::topLeading());
}

Text countLine(std::size_t todayCount) {
    if (todayCount == 0) {
        return localizedText(meetings::kNoMoreTodayKey, {}, FontToken::fontCaption,
                             ColourToken::inkFaint);
    }
    // The arguments follow the order of the placeholders in the key, first the number and then the
    // noun, which is singular only for 1.
    return localizedText(meetings::kCountLineKey,
                         {static_cast<std::int64_t>(todayCount),
                          std::string(todayCount == 1 ? "meeting" : "meetings")},
                         FontToken::fontCaption, ColourToken::inkFaint);
}

Element mediumRow(const Meeting& m, bool names, bool todayEmpty) {
    std::vector<Element> times;
    times.push_back(
        text(meetings::rowTimeLabel(m, todayEmpty), FontToken::fontMetaDigits, ColourToken::ink));
    // durationLabel has a value exactly when the meeting has an end, so this test is what makes
    // the dereference below valid. All-day meetings are left out so that no "24 hr" appears under
    // their label.
    if (m.end && !m.allDay) {
        times.push_back(
            text(*meetings::durationLabel(m), FontToken::fontSmall, ColourToken::inkFaint));
    }
    // The fixed width lines up the bars and titles of all rows, whether the label is "Thu" or a
    // full clock time.
    Element timeColumn = frame(vstack(HorizontalAlignment::leading, 0, std::move(times)), 58,
                               std::nullopt, Alignment::leading());

    std::vector<Element> details;
    details.push_back(title(m, names, 1));
    // The proposal pill is added only inside this branch. That works because subLineText returns a
    // value for every proposal, if need be an empty one. Were it to return nothing there, the pill
    // would vanish with the line.
    if (std::optional<std::string> sub = meetings::subLineText(m, names)) {
        std::vector<Element> line;
        if (m.proposed) {
            line.push_back(Pill("proposed"));
        }
        line.push_back(limited(text(*sub, FontToken::fontCaption, ColourToken::inkFaint), 1));
        details.push_back(hstack(VerticalAlignment::center, 4, std::move(line)));
    }

    return fixedSize(hstack(VerticalAlignment::top, 8,
                            {std::move(timeColumn), bar(m),
                             vstack(HorizontalAlignment::leading, 1, std::move(details))}),
                     false, true);
}

Element mediumLayout(const model::WidgetSnapshot& snap, const Selection& selection,
                     platform::Instant now) {
    Element dateColumn =
        frame(vstack(HorizontalAlignment::leading, 2,
                     {dateHeader(now, selection.todayEmpty()), countLine(selection.todayCount)}),
              62, std::nullopt, Alignment::leading());

    std::vector<Element> rows;
    // A reference into `selection`, which belongs to the caller and outlives this function.
    const std::vector<std::size_t>& shown = selection.shown();
    // The shown list is empty only if nothing is upcoming at all, since it falls back to later
    // days when today is empty.
    if (shown.empty()) {
        rows.push_back(padding(Empty("Nothing in the next 7 days."), edgeTop, 4));
    }
    for (std::size_t index : shown) {
        // Passing todayEmpty switches every row's time column together: clock times for today,
        // weekdays for later days.
        rows.push_back(mediumRow(snap.meetings[index], snap.names, selection.todayEmpty()));
    }

    return maxFrame(hstack(VerticalAlignment::top, 14,
                           {std::move(dateColumn),
                            vstack(HorizontalAlignment::leading, 7, std::move(rows)), spacer(0)}),
                    false, true, Alignment::top());
}

} // namespace

WidgetTree MeetingsView(const timeline::Entry& entry, WidgetFamily family) {
    // Returns before the link is set, so the placeholder tree carries no link of this widget.
    if (!entry.snap) {
        return NotYetWidget();
    }
    const model::WidgetSnapshot& snap = *entry.snap;
    const Selection selection = meetings::selectMeetings(snap.meetings, entry.date);
    WidgetTree tree;
    tree.body = family == WidgetFamily::systemSmall ? smallLayout(snap, selection, entry.date)
                                                    : mediumLayout(snap, selection, entry.date);
    tree.widgetURL = std::string(kMeetingsURL);
    return tree;
}

} // namespace views
