/*
 * Maps attribute enums, element variants and doubles to short strings, keeping no state between
 * calls. Enum and kind names are views of string literals, so they stay valid for the whole run,
 * while alignment names and numbers are built per call and returned as owned strings. A two-axis
 * alignment name is assembled from the separate horizontal and vertical names, so respelling one
 * of those changes the combined form too.
 */
#include "widgets/elements/element_names.h"

#include "widgets/elements/overloaded.h"

#include <charconv>

namespace views {

std::string_view shapeKindName(ShapeKind kind) {
    switch (kind) {
    case ShapeKind::circle:
        return "circle";
    case ShapeKind::rectangle:
        return "rectangle";
    case ShapeKind::roundedRectangle:
        return "roundedRectangle";
    case ShapeKind::capsule:
        return "capsule";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new shape is added without a name.
    return "rectangle";
}

std::string_view horizontalAlignmentName(HorizontalAlignment alignment) {
    switch (alignment) {
    case HorizontalAlignment::leading:
        return "leading";
    case HorizontalAlignment::center:
        return "center";
    case HorizontalAlignment::trailing:
        return "trailing";
    }
    return "center";
}

std::string_view verticalAlignmentName(VerticalAlignment alignment) {
    switch (alignment) {
    case VerticalAlignment::top:
        return "top";
    case VerticalAlignment::center:
        return "center";
    case VerticalAlignment::bottom:
        return "bottom";
    case VerticalAlignment::firstTextBaseline:
        return "firstTextBaseline";
    }
    return "center";
}

// A centred axis is left out of the name, so top with center gives "top" and center with leading
// gives "leading"; only center on both axes gives "center". With neither axis centred the vertical
// name comes first: bottom with trailing gives "bottomTrailing".
std::string alignmentName(Alignment alignment) {
    const bool midH = alignment.horizontal == HorizontalAlignment::center;
    const bool midV = alignment.vertical == VerticalAlignment::center;
    if (midH && midV) {
        return "center";
    }
    if (midV) {
        return std::string(horizontalAlignmentName(alignment.horizontal));
    }
    std::string name(verticalAlignmentName(alignment.vertical));
    if (!midH) {
        std::string h(horizontalAlignmentName(alignment.horizontal));
        // Plain ASCII arithmetic, which holds because every horizontal name starts with a
        // lower-case letter: 'l' becomes 'L'.
        h[0] = static_cast<char>(h[0] - 'a' + 'A');
        name += h;
    }
    return name;
}

std::string_view textAlignmentName(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::leading:
        return "leading";
    case TextAlignment::center:
        return "center";
    case TextAlignment::trailing:
        return "trailing";
    }
    // Falls back to leading, unlike the horizontal and vertical alignments, which fall back to
    // center.
    return "leading";
}

std::string_view textOriginName(TextOrigin origin) {
    return origin == TextOrigin::person ? "person" : "interface";
}

std::string_view axesName(Axes axes) {
    switch (axes) {
    case Axes::horizontal:
        return "horizontal";
    case Axes::vertical:
        return "vertical";
    case Axes::both:
        return "both";
    }
    return "both";
}

// By the kind's type, not its place in the variant: a kind without a name does not compile,
// and reordering the variant keeps every name on the wire.
std::string_view elementKindName(const Element& element) {
    // The handlers look only at the type, so wrapper elements are named without visiting their
    // children. A variant left valueless by an exception would make std::visit throw.
    return std::visit(Overloaded{
                          [](const Text&) { return std::string_view("text"); },
                          [](const Shape&) { return std::string_view("shape"); },
                          [](const VStack&) { return std::string_view("vstack"); },
                          [](const HStack&) { return std::string_view("hstack"); },
                          [](const ZStack&) { return std::string_view("zstack"); },
                          [](const Spacer&) { return std::string_view("spacer"); },
                          [](const Frame&) { return std::string_view("frame"); },
                          [](const Padding&) { return std::string_view("padding"); },
                          [](const Offset&) { return std::string_view("offset"); },
                          [](const Overlay&) { return std::string_view("overlay"); },
                          [](const Background&) { return std::string_view("background"); },
                          [](const FixedSize&) { return std::string_view("fixedSize"); },
                          [](const HitShape&) { return std::string_view("hitShape"); },
                          [](const Opacity&) { return std::string_view("opacity"); },
                          [](const Link&) { return std::string_view("link"); },
                          [](const IntentButton&) { return std::string_view("intentButton"); },
                          [](const ViewThatFits&) { return std::string_view("viewThatFits"); },
                      },
                      element.node);
}

// Without a precision argument std::to_chars ignores the locale and picks the shorter of fixed and
// scientific notation, so 10000 gives "10000" but 100000 gives "1e+05".
std::string formatNumber(double value) {
    if (value == 0) {
        return "0"; // also for -0
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) {
        return "0";
    }
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, end);
}

} // namespace views
