/*
 * Finds what a tap on a laid-out widget does and words the answer as one line. hitTest checks the
 * widget's bounds, then walks the layout tree depth first through hit, and falls back to the
 * widget's URL when no button or link accepts the point. A button or link accepts by its frame, or
 * by the hit shape found below it. describeTap works on the result alone and needs no tree.
 */
#include "widgets/paint/hit_testing.h"

#include <algorithm>
#include <optional>

namespace host {
namespace {

// The hit shape a button's or link's label declares, searched below the label but not
// inside another interactive element.
const LayoutNode* findHitShape(const LayoutNode& node) {
    if (node.element && node.element->is<views::HitShape>()) {
        return &node;
    }
    for (const LayoutNode& child : node.children) {
        // Only children are checked for being interactive, not the starting node: takesTap passes
        // in the button or link itself, whose own label must still be searched. Without the skip,
        // an outer link would take on the shape of a button nested in it.
        if (child.element &&
            (child.element->is<views::IntentButton>() || child.element->is<views::Link>())) {
            continue;
        }
        if (const LayoutNode* found = findHitShape(child)) {
            return found;
        }
    }
    return nullptr;
}

bool insideShape(views::ShapeKind kind, double cornerRadius, const Rect& r, Point p) {
    if (!r.contains(p)) {
        return false;
    }
    const double cx = r.x + r.width / 2;
    const double cy = r.y + r.height / 2;
    double radius = 0;
    switch (kind) {
    case views::ShapeKind::rectangle:
        return true;
    case views::ShapeKind::circle: {
        radius = std::min(r.width, r.height) / 2;
        const double dx = p.x - cx, dy = p.y - cy;
        // Comparing squares avoids a square root, and a point exactly on the edge counts as
        // inside.
        return dx * dx + dy * dy <= radius * radius;
    }
    case views::ShapeKind::capsule:
        radius = std::min(r.width, r.height) / 2;
        break;
    case views::ShapeKind::roundedRectangle:
        // Capping the radius at half of each side keeps the clamp bounds below in order: a 20 by
        // 10 rectangle asking for 8 gets 5.
        radius = std::min({cornerRadius, r.width / 2, r.height / 2});
        break;
    }
    // Outside the rounded corners only: find the corner's centre and measure.
    const double ix = std::clamp(p.x, r.x + radius, r.maxX() - radius);
    const double iy = std::clamp(p.y, r.y + radius, r.maxY() - radius);
    // Away from the corners the clamp leaves one or both offsets at zero. For a 40 by 20 capsule
    // at the origin the radius is 10: the point (2, 3) clamps to (10, 10), and 64 + 49 = 113
    // exceeds 100, so it misses; (20, 1) clamps to (20, 10), and 81 is within 100, so it hits.
    const double dx = p.x - ix, dy = p.y - iy;
    return dx * dx + dy * dy <= radius * radius;
}

// A declared shape replaces the button's or link's frame altogether, and is measured against the
// frame of the shape's own node, which may differ from the button's.
bool takesTap(const LayoutNode& node, Point p) {
    if (const LayoutNode* shape = findHitShape(node)) {
        const auto& hit = shape->element->as<views::HitShape>();
        return insideShape(hit.kind, hit.cornerRadius, shape->frame, p);
    }
    return node.frame.contains(p);
}

// Children are asked before the node itself, so the innermost button or link wins. One that
// refuses the point ends nothing: the search goes on to earlier siblings and then to the
// ancestors. A parent's frame is not checked on the way down, so a child reaching beyond its
// parent can still be hit.
std::optional<TapTarget> hit(const LayoutNode& node, Point p) {
    // Later children are drawn over earlier ones and see the tap first.
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        if (auto result = hit(*child, p)) {
            return result;
        }
    }
    if (!node.element) {
        return std::nullopt;
    }
    if (const auto* button = node.element->getIf<views::IntentButton>()) {
        if (takesTap(node, p)) {
            // The whole frame is reported even when a smaller hit shape decided the tap.
            return TapTarget{TapIntent{button->intent}, node.frame};
        }
    } else if (const auto* link = node.element->getIf<views::Link>()) {
        if (takesTap(node, p)) {
            return TapTarget{TapOpen{link->url}, node.frame};
        }
    }
    return std::nullopt;
}

} // namespace

TapTarget hitTest(const LayoutTree& tree, Point point) {
    // Tested before anything else, so neither a child that overflows the widget nor the widget's
    // URL can answer for a point outside it.
    const Rect bounds{0, 0, tree.size.width, tree.size.height};
    if (!bounds.contains(point)) {
        return {TapNothing{}, std::nullopt};
    }
    if (auto target = hit(tree.root, point)) {
        return *target;
    }
    if (tree.widgetURL) {
        return {TapOpen{*tree.widgetURL}, std::nullopt};
    }
    return {TapNothing{}, std::nullopt};
}

namespace {

// A value as one line of text: a line break or other control character inside an id must not
// read as a second line of the answer. Control characters, the Unicode line separators and
// the backslash itself are written as escapes.
std::string oneLine(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::pair<std::string_view, std::string_view> kSeparators[] = {
        {"\u0085", "\\u0085"}, {"\u2028", "\\u2028"}, {"\u2029", "\\u2029"}};
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up; those would then
        // pass the control character test below and break up UTF-8 text.
        const auto byte = static_cast<unsigned char>(value[i]);
        const std::string_view rest = value.substr(i);
        // Escaping the backslash keeps the output unambiguous: a real line break gives \n, while a
        // backslash followed by the letter n gives \\n.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // The high four bits come first, then the low four: byte 0x1b is written as \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else if (auto separator =
                       std::find_if(std::begin(kSeparators), std::end(kSeparators),
                                    [&](const auto& s) { return rest.starts_with(s.first); });
                   separator != std::end(kSeparators)) {
            out += separator->second;
            // Skips the rest of the separator's bytes, leaving one for the loop's own increment:
            // U+2028 takes three bytes in UTF-8, so i moves by two here and one there.
            i += separator->first.size() - 1;
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace

std::string describeTap(const TapResult& result) {
    if (const auto* intent = std::get_if<TapIntent>(&result)) {
        const views::IntentRef& ref = intent->intent;
        if (ref.kind == views::IntentRef::Kind::done) {
            return "intent done id=" + oneLine(ref.id);
        }
        // Reached for every kind other than done.
        return "intent file key=" + oneLine(ref.key) + " project=" + oneLine(ref.project);
    }
    if (const auto* open = std::get_if<TapOpen>(&result)) {
        return "open " + oneLine(open->url);
    }
    return "nothing";
}

} // namespace host
