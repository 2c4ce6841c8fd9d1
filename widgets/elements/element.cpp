/*
 * Builds the nodes of the element tree from plain arguments. A builder default-constructs one node
 * struct, sets the members it has parameters for and leaves the rest at the struct's defaults; on
 * return the struct becomes an Element through Element's converting constructors. Children and
 * contents are taken by value and moved in, so a caller that passes temporaries pays for no deep
 * copy of a subtree. Numbers and lists go in as given.
 */
#include "widgets/elements/element.h"

namespace views {

// The dump and the JSON both write this name, so changing it changes both formats. A kind other
// than `file` is named "done", so a new kind needs its own branch here.
std::string_view intentKindName(IntentRef::Kind kind) {
    return kind == IntentRef::Kind::file ? "file" : "done";
}

Text text(std::string_view s, FontToken font, Colour colour) {
    Text t;
    t.source = TextSource::verbatim(s);
    t.font = font;
    t.colour = colour;
    return t;
}

Text personText(std::string_view s, FontToken font, Colour colour) {
    Text t = text(s, font, colour);
    // The one difference from text(). Both output formats write an origin just when it is not
    // `interface`, so this is also what makes it appear there.
    t.origin = TextOrigin::person;
    return t;
}

Text localizedText(std::string_view key, std::vector<TextArgument> arguments, FontToken font,
                   Colour colour) {
    Text t;
    // The origin stays `interface`: the filled-in template runs in the interface's direction, even
    // when an argument is a person's name.
    t.source = TextSource::localized(key, std::move(arguments));
    t.font = font;
    t.colour = colour;
    return t;
}

Element vstack(HorizontalAlignment alignment, std::optional<double> spacing,
               std::vector<Element> children) {
    VStack s;
    s.alignment = alignment;
    // An unset spacing is stored unset, not replaced by 8 points, so the outputs can tell the
    // default gap from an explicit 8.
    s.spacing = spacing;
    s.children = std::move(children);
    return s;
}

Element hstack(VerticalAlignment alignment, std::optional<double> spacing,
               std::vector<Element> children) {
    HStack s;
    s.alignment = alignment;
    s.spacing = spacing;
    s.children = std::move(children);
    return s;
}

Element zstack(Alignment alignment, std::vector<Element> children) {
    ZStack s;
    s.alignment = alignment;
    s.children = std::move(children);
    return s;
}

Element spacer(std::optional<double> minLength) {
    Spacer s;
    s.minLength = minLength;
    return s;
}

Element viewThatFits(Axes axes, std::vector<Element> alternatives) {
    ViewThatFits v;
    v.axes = axes;
    // Order carries meaning: the first alternative that fits wins and the last is the fallback, so
    // put the preferred one first.
    v.children = std::move(alternatives);
    return v;
}

Element padding(Element content, unsigned edges, double length) {
    Padding p;
    p.content = std::move(content);
    // Each edge bit is tested by itself, so a set may combine them: edgeHorizontal is 4 | 8 = 12,
    // which sets leading and trailing and leaves top and bottom at 0.
    if (edges & edgeTop) {
        p.top = length;
    }
    if (edges & edgeLeading) {
        p.leading = length;
    }
    if (edges & edgeBottom) {
        p.bottom = length;
    }
    if (edges & edgeTrailing) {
        p.trailing = length;
    }
    return p;
}

Element frame(Element content, std::optional<double> width, std::optional<double> height,
              Alignment alignment) {
    Frame f;
    f.content = std::move(content);
    f.width = width;
    f.height = height;
    f.alignment = alignment;
    return f;
}

Element maxFrame(Element content, bool maxWidth, bool maxHeight, Alignment alignment) {
    Frame f;
    f.content = std::move(content);
    f.maxWidthInfinity = maxWidth;
    f.maxHeightInfinity = maxHeight;
    f.alignment = alignment;
    return f;
}

Element offset(Element content, double dx, double dy) {
    Offset o;
    o.content = std::move(content);
    o.dx = dx;
    o.dy = dy;
    return o;
}

Element overlay(Element content, Element over, Alignment alignment) {
    Overlay o;
    o.content = std::move(content);
    o.overlay = std::move(over);
    o.alignment = alignment;
    return o;
}

Element background(Element content, Shape shape) {
    Background b;
    b.content = std::move(content);
    b.shape = std::move(shape);
    return b;
}

Element fixedSize(Element content, bool horizontal, bool vertical) {
    FixedSize f;
    f.content = std::move(content);
    f.horizontal = horizontal;
    f.vertical = vertical;
    return f;
}

Element hitShape(Element content, ShapeKind kind, double cornerRadius) {
    HitShape h;
    h.content = std::move(content);
    h.kind = kind;
    h.cornerRadius = cornerRadius;
    return h;
}

Element link(Element label, std::string_view url) {
    Link l;
    l.label = std::move(label);
    // Link owns its URL, so the caller's view need not outlive this call.
    l.url = std::string(url);
    return l;
}

Element intentButton(Element label, IntentRef intent, std::optional<TextSource> help) {
    IntentButton b;
    b.label = std::move(label);
    b.intent = std::move(intent);
    b.help = std::move(help);
    return b;
}

Shape filled(ShapeKind kind, Colour colour, double cornerRadius) {
    Shape s;
    s.kind = kind;
    s.colour = colour;
    s.cornerRadius = cornerRadius;
    return s;
}

Shape stroked(ShapeKind kind, Colour colour, double lineWidth, double cornerRadius) {
    Shape s = filled(kind, colour, cornerRadius);
    // Setting the width at all turns the fill into a stroke, even when it is 0.
    s.strokeWidth = lineWidth;
    return s;
}

} // namespace views
