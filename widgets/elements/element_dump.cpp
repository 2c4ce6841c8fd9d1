/*
 * Turns an element tree into indented text, one line per element. Dumper walks the tree depth
 * first: a visit overload writes its node's line and then recurses into what the node holds at a
 * greater depth, all appending to one string that take() hands over at the end. The free functions
 * above it format the values inside a line. Golden files hold this text, so a change to an
 * attribute's name, order or condition for being shown changes them.
 */
#include "widgets/elements/element_dump.h"

#include "widgets/elements/element_names.h"

#include <cstdio>

namespace views {
namespace {

// The invisible characters a line is composed with, shown by their code points: the
// isolates around a text put in, the no-break space that keeps "3 more" together, the
// directional marks.
struct Invisible {
    // The UTF-8 bytes to look for; `shown` is the escape written in their place.
    std::string_view character;
    std::string_view shown;
};
// In UTF-8 these take two or three bytes, and the lowest first byte among them is 0xC2 (U+00A0 is
// C2 A0). quoted() relies on that bound, so a character with a lower first byte would never be
// looked up.
constexpr Invisible kInvisibles[] = {
    {"\u00a0", "\\u00A0"}, {"\u061c", "\\u061C"}, {"\u200e", "\\u200E"}, {"\u200f", "\\u200F"},
    {"\u2066", "\\u2066"}, {"\u2067", "\\u2067"}, {"\u2068", "\\u2068"}, {"\u2069", "\\u2069"}};

// The invisible character `rest` starts with, if any.
const Invisible* invisibleAt(std::string_view rest) {
    // No entry is a prefix of another, so the order of the table does not affect the result.
    for (const Invisible& invisible : kInvisibles) {
        if (rest.starts_with(invisible.character)) {
            return &invisible;
        }
    }
    return nullptr;
}

// Works byte by byte and leaves ordinary UTF-8 text readable. Since quotes and backslashes in the
// input are escaped, a string cannot be mistaken for the attributes around it, and a newline
// cannot break the rule of one line per element.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // char may be signed, which would make UTF-8 bytes negative and send them into the `<
        // 0x20` branch below.
        const auto byte = static_cast<unsigned char>(c);
        // The bound spares ASCII and continuation bytes (0x80 to 0xBF) the table search.
        if (const Invisible* invisible = byte >= 0xC2 ? invisibleAt(s.substr(i)) : nullptr) {
            out += invisible->shown;
            // The loop's own ++i steps over one byte, so this skips the others: for U+2068, three
            // bytes long, i grows by 2 here and by 1 there.
            i += invisible->character.size() - 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char buffer[8];
            // Four characters and the terminator, such as \x1B, fit in the 8 bytes.
            std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
            out += buffer;
        } else {
            // Bytes of other multi-byte characters pass through one at a time and so come out
            // unchanged.
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string colourText(const Colour& colour) {
    // A project index wins over the token, which is then not shown: index 2 gives project[2]. An
    // opacity follows after "@".
    std::string out = colour.project ? "project[" + std::to_string(*colour.project) + "]"
                                     : std::string(colourTokenName(colour.token));
    if (colour.opacity) {
        out += "@" + formatNumber(*colour.opacity);
    }
    return out;
}

// Integers are bare and strings quoted, so the number 3 and the string "3" stay distinct.
std::string argumentsText(const std::vector<TextArgument>& arguments) {
    std::string out = "[";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        if (const auto* n = std::get_if<std::int64_t>(&arguments[i])) {
            out += std::to_string(*n);
        } else {
            out += quoted(std::get<std::string>(arguments[i]));
        }
    }
    return out + "]";
}

// The same colour is labelled stroke or fill depending on whether a stroke width is set. The
// radius is shown for rounded rectangles alone, the one kind it applies to.
std::string shapeText(const Shape& shape) {
    std::string out(shapeKindName(shape.kind));
    if (shape.kind == ShapeKind::roundedRectangle) {
        out += " cornerRadius=" + formatNumber(shape.cornerRadius);
    }
    if (shape.strokeWidth) {
        out += " stroke=" + colourText(shape.colour) +
               " lineWidth=" + formatNumber(*shape.strokeWidth);
    } else {
        out += " fill=" + colourText(shape.colour);
    }
    return out;
}

// Collects the lines of one dump. A node's line is written before those of its content, so a
// parent stands above its children.
class Dumper {
public:
    // Moves the text out, so call it once, after the last element().
    std::string take() { return std::move(out_); }

    void element(const Element& e, int depth) {
        // The generic lambda picks the visit overload by node type; a type added to Element::Node
        // does not compile until it has one.
        std::visit([&](const auto& node) { visit(node, depth); }, e.node);
    }

private:
    void line(int depth, std::string_view content) {
        // Two spaces per level: depth 3 gives six. The cast needs a depth that is not negative,
        // which holds because dumps start at 0 or 1 and depth grows from there.
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
        out_.append(content);
        out_ += '\n';
    }

    // Writes the list at exactly this depth; callers pass their own depth plus one.
    void children(const std::vector<Element>& list, int depth) {
        for (const auto& child : list) {
            element(child, depth);
        }
    }

    void visit(const Text& t, int depth) {
        std::string s = "text " + quoted(t.source.shown());
        // The shown text comes first, then the key and arguments it was made from, so a changed
        // translation source and a changed result are both visible.
        if (t.source.localizable) {
            s += " key=" + quoted(t.source.value);
            if (!t.source.arguments.empty()) {
                s += " args=" + argumentsText(t.source.arguments);
            }
        }
        s += " font=" + std::string(fontTokenName(t.font));
        if (t.weight) {
            s += " weight=" + std::string(fontWeightName(*t.weight));
        }
        s += " colour=" + colourText(t.colour);
        if (t.lineLimit) {
            s += " lineLimit=" + std::to_string(*t.lineLimit);
        }
        if (t.fixedSize) {
            s += " fixedSize";
        }
        // Tracking is a plain number with no unset state, so its default of 0 counts as unset. The
        // alignment and origin below are treated the same way.
        if (t.tracking != 0) {
            s += " tracking=" + formatNumber(t.tracking);
        }
        if (t.minimumScaleFactor) {
            s += " minimumScaleFactor=" + formatNumber(*t.minimumScaleFactor);
        }
        if (t.multilineAlignment != TextAlignment::leading) {
            s += " multilineAlignment=" + std::string(textAlignmentName(t.multilineAlignment));
        }
        if (t.origin != TextOrigin::interface) {
            s += " origin=" + std::string(textOriginName(t.origin));
        }
        line(depth, s);
    }

    void visit(const Shape& shape, int depth) { line(depth, "shape " + shapeText(shape)); }

    static std::string spacingText(const std::optional<double>& spacing) {
        return spacing ? " spacing=" + formatNumber(*spacing) : std::string(" spacing=default");
    }

    void visit(const VStack& s, int depth) {
        line(depth, "vstack alignment=" + std::string(horizontalAlignmentName(s.alignment)) +
                        spacingText(s.spacing));
        children(s.children, depth + 1);
    }

    void visit(const HStack& s, int depth) {
        line(depth, "hstack alignment=" + std::string(verticalAlignmentName(s.alignment)) +
                        spacingText(s.spacing));
        children(s.children, depth + 1);
    }

    void visit(const ZStack& s, int depth) {
        line(depth, "zstack alignment=" + alignmentName(s.alignment));
        children(s.children, depth + 1);
    }

    void visit(const Spacer& s, int depth) {
        line(depth, s.minLength ? "spacer minLength=" + formatNumber(*s.minLength)
                                : std::string("spacer minLength=default"));
    }

    void visit(const Frame& f, int depth) {
        std::string s = "frame";
        if (f.width) {
            s += " width=" + formatNumber(*f.width);
        }
        if (f.height) {
            s += " height=" + formatNumber(*f.height);
        }
        if (f.maxWidthInfinity) {
            s += " maxWidth=infinity";
        }
        if (f.maxHeightInfinity) {
            s += " maxHeight=infinity";
        }
        s += " alignment=" + alignmentName(f.alignment);
        line(depth, s);
        element(*f.content, depth + 1);
    }

    void visit(const Padding& p, int depth) {
        std::string s = "padding";
        const std::pair<const char*, double> edges[] = {
            {"top", p.top}, {"leading", p.leading}, {"bottom", p.bottom}, {"trailing", p.trailing}};
        for (const auto& [name, length] : edges) {
            // Zero edges are left out, so a padding of zero on all sides is the bare word
            // "padding".
            if (length != 0) {
                s += std::string(" ") + name + "=" + formatNumber(length);
            }
        }
        line(depth, s);
        element(*p.content, depth + 1);
    }

    void visit(const Offset& o, int depth) {
        line(depth, "offset dx=" + formatNumber(o.dx) + " dy=" + formatNumber(o.dy));
        element(*o.content, depth + 1);
    }

    void visit(const Overlay& o, int depth) {
        line(depth, "overlay alignment=" + alignmentName(o.alignment));
        element(*o.content, depth + 1);
        // The marker sits level with the content and the overlay one step deeper. For an overlay
        // at depth 1, the content and "over:" are indented by four spaces and what is drawn over
        // it by six.
        line(depth + 1, "over:");
        element(*o.overlay, depth + 2);
    }

    void visit(const Background& b, int depth) {
        line(depth, "background " + shapeText(b.shape));
        element(*b.content, depth + 1);
    }

    void visit(const FixedSize& f, int depth) {
        std::string s = "fixedSize";
        // With both axes off, the line is just "fixedSize", which is not the same as the struct's
        // default of both on.
        if (f.horizontal) {
            s += " horizontal";
        }
        if (f.vertical) {
            s += " vertical";
        }
        line(depth, s);
        element(*f.content, depth + 1);
    }

    void visit(const HitShape& h, int depth) {
        std::string s = "hitShape " + std::string(shapeKindName(h.kind));
        if (h.kind == ShapeKind::roundedRectangle) {
            s += " cornerRadius=" + formatNumber(h.cornerRadius);
        }
        line(depth, s);
        element(*h.content, depth + 1);
    }

    void visit(const Opacity& o, int depth) {
        line(depth, "opacity " + formatNumber(o.opacity));
        element(*o.content, depth + 1);
    }

    void visit(const Link& l, int depth) {
        line(depth, "link url=" + quoted(l.url));
        element(*l.label, depth + 1);
    }

    void visit(const IntentButton& b, int depth) {
        std::string s = "intentButton intent=" + std::string(intentKindName(b.intent.kind));
        // Shows the fields that belong to the intent's kind; the other kind's fields are never
        // printed.
        if (b.intent.kind == IntentRef::Kind::done) {
            s += " id=" + quoted(b.intent.id);
        } else {
            s += " key=" + quoted(b.intent.key) + " project=" + quoted(b.intent.project);
        }
        if (b.help) {
            s += " help=" + quoted(b.help->shown());
            if (b.help->localizable) {
                s += " helpKey=" + quoted(b.help->value);
            }
        }
        line(depth, s);
        element(*b.label, depth + 1);
    }

    void visit(const ViewThatFits& v, int depth) {
        line(depth, "viewThatFits axes=" + std::string(axesName(v.axes)));
        children(v.children, depth + 1);
    }

    std::string out_;
};

} // namespace

std::string dumpElement(const Element& element) {
    Dumper dumper;
    dumper.element(element, 0);
    return dumper.take();
}

std::string dumpWidgetTree(const WidgetTree& tree) {
    Dumper dumper;
    std::string head = tree.widgetURL ? "widget url=" + quoted(*tree.widgetURL) : "widget";
    // The body starts at depth 1 because the widget line, built separately and put in front, takes
    // depth 0.
    dumper.element(tree.body, 1);
    return head + "\n" + dumper.take();
}

} // namespace views
