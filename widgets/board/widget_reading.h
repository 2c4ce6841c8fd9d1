#pragma once

#include "widgets/layout/geometry.h"
#include "widgets/layout/layout_tree.h"
#include "widgets/paint/hit_testing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A laid-out widget as a screen reader reads it: one label with its texts in reading order,
// and the targets a person can reach with the keyboard, each named after what it does.
//
// Reading order is the tree's: stacks top to bottom and leading to trailing, a background or
// overlay after its content. Texts that only decorate are left out: the initials drawn in a
// project dot or an avatar (the name stands beside them) and texts with no letter or digit
// ("···"). Parts are joined with ", ": the texts of a row read on as one line ("Send the
// launch checklist, Kestrel, Yesterday"), texts on one baseline as one phrase ("4 open"), and
// a column whose entries are several parts each is a list joined with "; " (the rows).
// The widget's outermost stack reads its first part as a title: "TO-DOS, 4 OPEN: Send the
// launch checklist, Kestrel, Yesterday; …".
//
// The targets are the widget's intent buttons and links in reading order, and first of all
// the widget itself when a tap on its background opens its URL. A target is listed only where
// hit testing gives it its tap and its frame: what can be reached is exactly what can be
// clicked.
namespace board {

struct ReachableTarget {
    host::TapResult tap;
    // The frame drawn pressed and ringed when focused (the widget's bounds for its URL).
    host::Rect frame;
    // Where a click lands on it.
    host::Point point;
    // What it does ("Mark Send the launch checklist done", "Sort now", "Open To-dos").
    std::string name;
    // Where it acts, when the name does not say ("A chat" for "File into Kestrel").
    std::string description;
    // Buttons and links show a pressed state; the widget's background does not.
    bool showsPressed = true;
    bool operator==(const ReachableTarget&) const = default;
};

struct WidgetReading {
    std::string label;
    std::vector<ReachableTarget> targets;
    bool operator==(const WidgetReading&) const = default;
};

// `widgetName` is the name the extension gives the widget ("To-dos"); empty when not known.
// It stands for the widget's title when that is the same words ("TO-DOS"), and comes before
// the texts otherwise.
WidgetReading readWidget(const host::LayoutTree& layout, std::string_view widgetName);

} // namespace board
