#pragma once

#include "widgets/elements/element.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The shared components of the widgets. Texts they receive are shown verbatim.
//
// Casing: a component, a piece of a widget with a look of its own that views place whole
// (these, and the three widget views TodosView, MeetingsView and SortView), is named like the
// view type it stands for, in upper camel case; a builder, which makes or modifies an element
// from what it is given (vstack, padding, frame in element.h, and each view's own private
// pieces such as smallLayout or row), is named like any other function, in lower camel case.
namespace views {

// The localisable text of NotYet.
inline constexpr std::string_view kNotYetKey = "Open Tavlin to see this";

// The brand mark: a 16 by 16 disc in markBody with a 4-point markDot dot centred at
// (11.5, 5.5) from its top-left corner.
Element Mark();

// A widget's heading row: the title upper-cased (fontLabel, tracking 0.5, inkFaint), the
// count upper-cased when present (fontCaptionStrong, inkMuted), a flexible space of at least
// 4 points, and the Mark; spacing 6, centred vertically.
Element Heading(std::string_view title, std::optional<std::string_view> count = std::nullopt);

// An 11 by 11 rounded square (radius 3) in the project's colour with the first character of
// the name upper-cased in white (fontDot) over it.
Element ProjectDot(std::string_view name);

// A list's empty state: the text alone, fontBody, inkFaint.
Element Empty(std::string_view text);

// What every widget shows before there is a snapshot: the Mark over "Open Tavlin to see this"
// (fontTitle, inkMuted), in a leading stack with spacing 6, pinned top-leading in a frame
// that takes all the space. Views show it with no widget URL.
Element NotYet();
// NotYet as a whole widget, without a widget URL.
WidgetTree NotYetWidget();

// A badge: the text in fontBadge and amber, padded 6 on the sides and 1.5 above and below,
// on a capsule in amberTint.
Element Pill(std::string_view text);

// The ring a to-do's done button shows: a 16 by 16 circle stroked inkFaint at 1.5 inside its
// edge, the circle being its hit shape.
Element Tick();

// A list divider: a rectangle in inkLine, 1 point high, as wide as offered.
Element Divider();

// A count as the widgets show it: one below 0 (a snapshot may carry one) is 0, as a tap
// already leaves it.
constexpr std::int64_t shownCount(std::int64_t count) {
    return count < 0 ? 0 : count;
}

// How far a count shrinks before a shorter form of it is shown.
inline constexpr double kBigCountShrink = 0.5;
// How far a count's last form shrinks: as far as the element tree lets a text, so that a
// number is never cut (a cut number is a wrong number).
inline constexpr double kNeverCutScale = 0.01;

// The big count of a small layout, on one line in fontHero and ink: `count` (as shownCount
// gives it) through the key "%lld"; offered too little width it shrinks, down to half its size;
// past that the count in the locale's short compact form ("1.2M") is shown instead, shrinking as
// far as it must. The two forms are the alternatives of a ViewThatFits; a count with no shorter
// form ("999") is its one text, shrinking as far as it must. A number never breaks or is cut inside
// itself.
Element BigCount(std::int64_t count);

} // namespace views
