#pragma once

#include "widgets/elements/element.h"
#include "widgets/layout/geometry.h"
#include "widgets/layout/layout_tree.h"

#include <optional>
#include <string>
#include <variant>

// What a tap on a laid-out widget does. The innermost interactive element under the point
// takes it: an intent button (only inside its hit shape, when its label has one) runs its
// intent; a link opens its URL; anywhere else the widget URL applies, when there is one.
namespace host {

struct TapNothing {
    bool operator==(const TapNothing&) const = default;
};
struct TapOpen {
    std::string url;
    bool operator==(const TapOpen&) const = default;
};
struct TapIntent {
    views::IntentRef intent;
    bool operator==(const TapIntent&) const = default;
};
using TapResult = std::variant<TapNothing, TapOpen, TapIntent>;

// What a tap lands on: what it does, and the frame of the button or link that takes it (none
// when the widget's URL takes it, or nothing does).
struct TapTarget {
    TapResult result;
    std::optional<Rect> frame;
    bool operator==(const TapTarget&) const = default;
};

// `point` in widget points from the widget's top-left corner. A point outside the widget
// hits nothing.
TapTarget hitTest(const LayoutTree& tree, Point point);

// The one line `tap` prints: "intent done id=…", "intent file key=… project=…", "open URL"
// or "nothing".
std::string describeTap(const TapResult& result);

} // namespace host
