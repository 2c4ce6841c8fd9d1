#pragma once

#include "widgets/elements/element.h"
#include "widgets/layout/geometry.h"
#include "widgets/layout/text_style.h"

#include <optional>
#include <string>
#include <vector>

// The computed layout of a widget: a frame for every element, kept apart from the element
// tree that holds the style. Nodes point into the element tree they were laid out from, so
// that tree must outlive its layout.
namespace host {

// How a text node was set: the style it was measured with and the wrap width it was given
// (none: never wrapped).
struct TextPlacement {
    TextStyle style;
    std::optional<double> wrapWidth;
    TextMetrics metrics;
    bool operator==(const TextPlacement&) const = default;
};

struct LayoutNode {
    const views::Element* element = nullptr;
    // In widget points from the widget's top-left corner; offsets already applied.
    Rect frame;
    std::optional<TextPlacement> text; // text elements only
    // Children in drawing order. A background or an overlay element keeps its content first
    // and its overlay second; its own shape is drawn from the node's frame.
    std::vector<LayoutNode> children;
};

struct LayoutTree {
    Size size;        // the widget's size in points
    Rect contentRect; // inside the content margins
    LayoutNode root;  // the body
    std::optional<std::string> widgetURL;
};

// A stable text form for golden tests: one node per line, kind, frame and, for a text, its
// string and how it was set; children indented by two spaces.
std::string dumpLayout(const LayoutTree& tree);

} // namespace host
