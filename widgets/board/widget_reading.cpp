/*
 * Turns a laid-out widget into a spoken label and a list of keyboard targets by walking its layout
 * tree. For the label, widgetLabel picks the outermost stack, read gathers its texts into parts,
 * and the first part becomes the title. For the targets, collectTargets visits the nodes in
 * reading order and describe names each button or link. readWidget then puts every candidate to
 * host::hitTest and keeps those whose tap and frame agree. Nodes are passed around as pointers
 * into the layout, which must stay alive during the call.
 */
#include "widgets/board/widget_reading.h"

#include "platform/text.h"

#include <algorithm>

namespace board {

namespace {

using host::LayoutNode;

// A node may have no element, hence the null test. describe relies on this check having passed and
// uses the element directly.
bool isTarget(const LayoutNode& node) {
    return node.element &&
           (node.element->is<views::IntentButton>() || node.element->is<views::Link>());
}

// Line breaks and runs of white space read as one space.
std::string spoken(std::string_view shown) {
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string_view rest = shown.substr(i);
        std::size_t blank = 0;
        if (shown[i] == ' ' || shown[i] == '\n' || shown[i] == '\t' || shown[i] == '\r') {
            blank = 1;
        } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029") ||
                   rest.starts_with("\u0085")) {
            // Lengths in UTF-8 bytes: U+0085 takes two, U+2028 and U+2029 take three.
            blank = rest.starts_with("\u0085") ? 2 : 3;
        }
        if (blank) {
            space = !out.empty();
            // The loop's own increment steps over the last byte of the blank.
            i += blank - 1;
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += shown[i];
    }
    return out;
}

bool hasLetterOrDigit(std::string_view text) {
    // Decoded first, because a single byte of a UTF-8 sequence cannot be told to be a letter.
    const std::vector<char32_t> scalars = platform::unicodeScalars(text);
    return std::any_of(scalars.begin(), scalars.end(),
                       [](char32_t c) { return platform::isLetter(c) || platform::isNumber(c); });
}

// What a text element says aloud; empty when it only decorates.
std::string textReading(const views::Text& text) {
    if (text.font == views::FontToken::fontDot || text.font == views::FontToken::fontAvatar) {
        return {};
    }
    std::string said = spoken(text.source.shown());
    return hasLetterOrDigit(said) ? said : std::string();
}

struct Reading {
    std::vector<std::string> parts;
    // Chooses the separator in joined, so that parts holding commas of their own stay apart: "A,
    // B" and "C, D" read as "A, B; C, D".
    bool compound = false; // some part is itself several parts

    bool empty() const { return parts.empty(); }
    std::string joined() const {
        std::string out;
        for (const std::string& part : parts) {
            if (!out.empty()) {
                out += compound ? "; " : ", ";
            }
            out += part;
        }
        return out;
    }
};

bool onOneBaseline(const views::Element& element) {
    const auto* row = element.getIf<views::HStack>();
    return row && row->alignment == views::VerticalAlignment::firstTextBaseline;
}

bool isStack(const views::Element& element) {
    return element.is<views::VStack>() || element.is<views::HStack>() ||
           element.is<views::ZStack>();
}

// The node's texts as parts; `skip` (a target's node) is left out with everything below it.
Reading read(const LayoutNode& node, const LayoutNode* skip = nullptr) {
    Reading reading;
    if (&node == skip) {
        return reading;
    }
    if (node.element) {
        if (const auto* text = node.element->getIf<views::Text>()) {
            if (std::string said = textReading(*text); !said.empty()) {
                reading.parts.push_back(std::move(said));
            }
            return reading;
        }
    }
    // Children that say nothing are dropped before the grouping is chosen, so an avatar or an
    // empty text neither counts as a part nor leaves a stray comma.
    std::vector<Reading> children;
    for (const LayoutNode& child : node.children) {
        Reading part = read(child, skip);
        if (!part.empty()) {
            children.push_back(std::move(part));
        }
    }
    // A sole speaking child passes its parts up unchanged, so frames and other wrappers add no
    // level of grouping.
    if (children.size() == 1) {
        return children.front();
    }
    if (node.element && onOneBaseline(*node.element)) {
        std::string line;
        for (const Reading& child : children) {
            // Texts on one baseline become a single part: "4" and "open" give "4 open".
            line += (line.empty() ? "" : " ") + child.joined();
        }
        reading.parts.push_back(std::move(line));
        return reading;
    }
    const auto several = [](const Reading& child) { return child.parts.size() > 1; };
    const auto compound = [](const Reading& child) { return child.compound; };
    // A row with a compound child is not flattened, as its list would run into its neighbours; it
    // is grouped below instead.
    if (node.element && node.element->is<views::HStack>() &&
        std::none_of(children.begin(), children.end(), compound)) {
        // One line of parts: a row's texts read on, whatever groups them.
        for (Reading& child : children) {
            for (std::string& part : child.parts) {
                reading.parts.push_back(std::move(part));
            }
        }
        return reading;
    }
    // Groups: each child one part; a list when two or more of them are several parts.
    const auto multiple = std::count_if(children.begin(), children.end(), several);
    // Two children with several parts each make a list, as do rows "Send, Kestrel" and "Share,
    // Lantern". One such child beside plain texts keeps the commas, unless some child is compound
    // already.
    reading.compound = multiple >= 2 || std::any_of(children.begin(), children.end(), compound);
    for (const Reading& child : children) {
        reading.parts.push_back(child.joined());
    }
    return reading;
}

// Searches depth first and passes over texts with an empty reading, so initials in a dot never
// become a row's title.
std::string firstText(const LayoutNode& node, const LayoutNode* skip) {
    if (&node == skip) {
        return {};
    }
    if (node.element) {
        if (const auto* text = node.element->getIf<views::Text>()) {
            return textReading(*text);
        }
    }
    for (const LayoutNode& child : node.children) {
        if (std::string found = firstText(child, skip); !found.empty()) {
            return found;
        }
    }
    return {};
}

// The text that tells a target's row apart: the first text of the nearest enclosing element
// that has one outside the target ("Send the launch checklist" for its tick).
std::string rowTitle(const std::vector<const LayoutNode*>& ancestors, const LayoutNode& target) {
    // The ancestors run from the root down to the parent, so walking them backwards tries the
    // nearest one first.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (std::string title = firstText(**it, &target); !title.empty()) {
            return title;
        }
    }
    return {};
}

const LayoutNode* findHitShape(const LayoutNode& node) {
    if (node.element && node.element->is<views::HitShape>()) {
        return &node;
    }
    for (const LayoutNode& child : node.children) {
        // A target nested inside this one keeps its hit shape to itself. The starting node is not
        // tested, since describe passes in a target.
        if (isTarget(child)) {
            continue;
        }
        if (const LayoutNode* found = findHitShape(child)) {
            return found;
        }
    }
    return nullptr;
}

host::Point centre(const host::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

ReachableTarget describe(const LayoutNode& node, const std::vector<const LayoutNode*>& ancestors) {
    ReachableTarget target;
    target.frame = node.frame;
    const LayoutNode* shape = findHitShape(node);
    // Only the click point moves to the hit shape; the frame remains the node's own. readWidget
    // checks later that a click at this point really gives that frame.
    target.point = centre(shape ? shape->frame : node.frame);
    const std::string own = read(node).joined();
    const std::string row = rowTitle(ancestors, node);
    if (const auto* button = node.element->getIf<views::IntentButton>()) {
        target.tap = host::TapIntent{button->intent};
        // With the row title "Send the launch checklist" this gives "Mark Send the launch
        // checklist done". Without a row title the help text or the button's own words are used.
        if (button->intent.kind == views::IntentRef::Kind::done && !row.empty()) {
            target.name = "Mark " + row + " done";
        } else if (button->help) {
            target.name = spoken(button->help->shown());
            // Help text says what the button does but not to which row, so the row's title goes
            // into the description.
            target.description = row;
        } else {
            target.name = !own.empty() ? own : row;
        }
    } else {
        const auto& link = node.element->as<views::Link>();
        target.tap = host::TapOpen{link.url};
        // A link's own words come first; one showing only "···" in the row "A chat" becomes "Open
        // A chat", and with no row title just "Open".
        target.name = !own.empty() ? own : row.empty() ? "Open" : "Open " + row;
    }
    // Otherwise the same words would be read out twice.
    if (target.description == target.name) {
        target.description.clear();
    }
    return target;
}

void collectTargets(const LayoutNode& node, std::vector<const LayoutNode*>& ancestors,
                    std::vector<ReachableTarget>& out) {
    if (isTarget(node)) {
        out.push_back(describe(node, ancestors));
    }
    // Pushed after the node has been described, so the list holds only what encloses a target, and
    // popped again before returning to the parent.
    ancestors.push_back(&node);
    for (const LayoutNode& child : node.children) {
        collectTargets(child, ancestors, out);
    }
    ancestors.pop_back();
}

// The outermost stack with more than one part to read: the widget's title and body.
const LayoutNode* outermostStack(const LayoutNode& node) {
    if (node.element && isStack(*node.element) && read(node).parts.size() > 1) {
        return &node;
    }
    // Goes down only while there is a single child. At a branch the search gives up, and
    // widgetLabel reads from the root instead.
    if (node.children.size() == 1) {
        return outermostStack(node.children.front());
    }
    return nullptr;
}

std::string widgetLabel(const host::LayoutTree& layout, std::string_view widgetName) {
    const LayoutNode* stack = outermostStack(layout.root);
    Reading reading = read(stack ? *stack : layout.root);
    std::string title;
    if (!reading.empty() && !(stack && stack->element && onOneBaseline(*stack->element))) {
        title = reading.parts.front();
        // Taken out so that the title is not repeated in the body; a reading of one part leaves
        // the body empty.
        reading.parts.erase(reading.parts.begin());
    }
    const std::string name(widgetName);
    if (!name.empty()) {
        const std::string shout = platform::uppercased(name);
        // For the name "To-dos", the title "TO-DOS, 4 OPEN" becomes "To-dos, 4 OPEN". The comma is
        // required so that a longer word that merely begins the same does not match; any other
        // title is put after the name.
        if (title == shout || title.starts_with(shout + ", ")) {
            title = name + title.substr(shout.size());
        } else {
            title = title.empty() ? name : name + ", " + title;
        }
    }
    const std::string body = reading.joined();
    // The colon needs both sides; with one of them empty, the sum is simply the other.
    if (title.empty() || body.empty()) {
        return title + body;
    }
    return title + ": " + body;
}

} // namespace

WidgetReading readWidget(const host::LayoutTree& layout, std::string_view widgetName) {
    WidgetReading reading;
    reading.label = widgetLabel(layout, widgetName);

    std::vector<ReachableTarget> found;
    if (layout.widgetURL) {
        ReachableTarget widget;
        widget.tap = host::TapOpen{*layout.widgetURL};
        widget.frame = {0, 0, layout.size.width, layout.size.height};
        // Inside the leading margin, halfway down: no button or link reaches there.
        widget.point = {layout.contentRect.x / 2, layout.size.height / 2};
        widget.name = widgetName.empty() ? std::string("Open") : "Open " + std::string(widgetName);
        // Also tells the check below to expect no frame from hit testing.
        widget.showsPressed = false;
        found.push_back(std::move(widget));
    }
    std::vector<const LayoutNode*> ancestors;
    collectTargets(layout.root, ancestors, found);
    for (ReachableTarget& target : found) {
        // The same tap and the same frame a click there gets (the background has none).
        const host::TapTarget hit = host::hitTest(layout, target.point);
        const std::optional<host::Rect> frame =
            target.showsPressed ? std::optional<host::Rect>(target.frame) : std::nullopt;
        // Drops a target whose point is covered by another one or gives a different frame, so the
        // keyboard offers nothing that a click there would not do.
        if (hit.result == target.tap && hit.frame == frame) {
            reading.targets.push_back(std::move(target));
        }
    }
    return reading;
}

} // namespace board
