/*
 * Turns a laid-out tree into indented text, one line per node unless a text itself holds line
 * breaks. A header gives the widget's size and URL, then a depth-first walk writes each parent
 * before its children, in stored order.
 */
#include "widgets/layout/layout_tree.h"

#include <cmath>
#include <cstdio>

namespace host {
namespace {

std::string number(double value) {
    char buffer[32];
    double rounded = std::round(value * 100) / 100;
    if (rounded == 0) {
        rounded = 0; // no "-0"
    }
    std::snprintf(buffer, sizeof buffer, "%g", rounded);
    return buffer;
}

const char* kindName(const views::Element& element) {
    // Indexed by the variant's active alternative, so the order must match Node's; the assert
    // checks only the count, and two swapped names would still compile.
    static constexpr const char* names[] = {
        "text",     "shape",   "vstack", "hstack",       "zstack",      "spacer",
        "frame",    "padding", "offset", "overlay",      "background",  "fixedSize",
        "hitShape", "opacity", "link",   "intentButton", "viewThatFits"};
    static_assert(std::variant_size_v<views::Element::Node> == std::size(names));
    return names[element.node.index()];
}

void dumpNode(const LayoutNode& node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node.element ? kindName(*node.element) : "?";
    if (node.text) {
        out += " \"";
        out += node.text->style.text;
        out += '"';
    }
    // Frames are in the widget's coordinates, not relative to the parent.
    out += ' ' + number(node.frame.x) + ',' + number(node.frame.y) + ' ' +
           number(node.frame.width) + 'x' + number(node.frame.height);
    if (node.text) {
        out += " lines=" + std::to_string(node.text->metrics.lines);
        if (node.text->metrics.truncated) {
            out += " truncated";
        }
    }
    out += '\n';
    for (const LayoutNode& child : node.children) {
        dumpNode(child, depth + 1, out);
    }
}

} // namespace

std::string dumpLayout(const LayoutTree& tree) {
    std::string out = "widget " + number(tree.size.width) + 'x' + number(tree.size.height);
    if (tree.widgetURL) {
        out += " url=" + *tree.widgetURL;
    }
    out += '\n';
    dumpNode(tree.root, 1, out);
    return out;
}

} // namespace host
