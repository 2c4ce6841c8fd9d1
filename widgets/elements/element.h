#pragma once

#include "widgets/elements/localized_text.h"
#include "widgets/elements/tokens.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// The element tree: what a widget view produces and the host lays out and draws. Every
// element is a plain value; children are held by value. Lengths are in points; x grows to the
// right (trailing) and y downward.
namespace views {

struct Element;

// A heap-held single child with value semantics (deep copy, compared by value).
template <typename T> class Indirect {
public:
    Indirect() : ptr_(std::make_unique<T>()) {}
    // From anything a T can be made of (an Element from any of its alternatives).
    template <typename U>
    requires(!std::is_same_v<std::decay_t<U>, Indirect> && std::is_constructible_v<T, U&&>)
        Indirect(U&& value)
        : ptr_(std::make_unique<T>(std::forward<U>(value))) {}
    Indirect(const Indirect& other) : ptr_(std::make_unique<T>(*other.ptr_)) {}
    Indirect(Indirect&&) noexcept = default;
    Indirect& operator=(const Indirect& other) {
        if (this != &other) {
            ptr_ = std::make_unique<T>(*other.ptr_);
        }
        return *this;
    }
    Indirect& operator=(Indirect&&) noexcept = default;

    const T& operator*() const { return *ptr_; }
    T& operator*() { return *ptr_; }
    const T* operator->() const { return ptr_.get(); }
    T* operator->() { return ptr_.get(); }

    bool operator==(const Indirect& other) const { return *ptr_ == *other.ptr_; }

private:
    // Never null: a moved-from Indirect is only ever assigned to or destroyed.
    std::unique_ptr<T> ptr_;
};

enum class HorizontalAlignment { leading, center, trailing };
// `firstTextBaseline` aligns the first text baseline of each child (horizontal stacks only).
enum class VerticalAlignment { top, center, bottom, firstTextBaseline };

// A two-dimensional alignment (frames, layered stacks, overlays); `vertical` is never
// firstTextBaseline.
struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;
    bool operator==(const Alignment&) const = default;

    static constexpr Alignment center() { return {}; }
    static constexpr Alignment leading() { return {HorizontalAlignment::leading}; }
    static constexpr Alignment topLeading() {
        return {HorizontalAlignment::leading, VerticalAlignment::top};
    }
    static constexpr Alignment top() {
        return {HorizontalAlignment::center, VerticalAlignment::top};
    }
};

// How lines of a wrapped text align against each other.
enum class TextAlignment { leading, center, trailing };

// Where a text comes from, which decides the direction its paragraphs run in. Either way its
// lines align to the widget's leading edge.
enum class TextOrigin {
    // The widget's own words, or a line it composes from a template with other texts put in
    // ("Ana, Ben and 3 more"): runs in the interface's direction; each text put in is isolated
    // (U+2068 … U+2069) so that it keeps its own direction without reordering the template.
    interface,
    // The person's own text (a title, a label, a name): each paragraph takes the direction of
    // its first strong letter.
    person,
};

// A run of text in one font and colour.
struct Text {
    TextSource source;                    // verbatim or a localisable key; source.shown() is drawn
    FontToken font = FontToken::fontBody; // size, weight and digit style
    Colour colour = ColourToken::ink;
    std::optional<FontWeight> weight; // overrides the font token's weight when set
    std::optional<int> lineLimit;     // at most this many lines, truncated at the tail
    bool fixedSize = false;           // drawn at its ideal size: never wrapped or truncated
    double tracking = 0;              // extra space after each character
    // Set: offered too little width to fit on its lines, the text is drawn smaller, down to
    // this fraction of its size, before it wraps or is cut.
    std::optional<double> minimumScaleFactor;
    TextAlignment multilineAlignment = TextAlignment::leading;
    TextOrigin origin = TextOrigin::interface;
    bool operator==(const Text&) const = default;
};

enum class ShapeKind { circle, rectangle, roundedRectangle, capsule };

// A shape takes all the space offered to it unless framed. A circle is the largest circle
// centred in that space. Rounded rectangles and capsules have continuous corners.
struct Shape {
    ShapeKind kind = ShapeKind::rectangle;
    double cornerRadius = 0; // rounded rectangles only
    Colour colour = ColourToken::ink;
    // None: filled with `colour`. Set: stroked with `colour` at this line width, the stroke
    // lying wholly inside the shape's edge (butt caps, miter joins, miter limit 10, no dash).
    std::optional<double> strokeWidth;
    bool operator==(const Shape&) const = default;
};

// Children top to bottom. No spacing: the platform's default gap (8 points).
struct VStack {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing;
    std::vector<Element> children;
    bool operator==(const VStack&) const = default;
};

// Children leading to trailing. No spacing: the platform's default gap (8 points).
struct HStack {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing;
    std::vector<Element> children;
    bool operator==(const HStack&) const = default;
};

// Children drawn over one another, later over earlier, each aligned in the stack's bounds
// (the union of the children's sizes).
struct ZStack {
    Alignment alignment;
    std::vector<Element> children;
    bool operator==(const ZStack&) const = default;
};

// Takes the free length along its stack's axis, never less than `minLength` (none: the
// platform default, 8 points). Outside a stack it takes no space.
struct Spacer {
    std::optional<double> minLength;
    bool operator==(const Spacer&) const = default;
};

// Proposes a fixed width and/or height to its content and takes that size; or, with
// maxWidthInfinity/maxHeightInfinity, takes all the width/height offered. The content sits
// inside the frame at `alignment`.
struct Frame {
    Indirect<Element> content;
    std::optional<double> width;
    std::optional<double> height;
    bool maxWidthInfinity = false;
    bool maxHeightInfinity = false;
    Alignment alignment;
    bool operator==(const Frame&) const = default;
};

// Extra space around the content on each edge.
struct Padding {
    Indirect<Element> content;
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    bool operator==(const Padding&) const = default;
};

// Moves the drawing of the content (and where it receives taps) without changing layout.
struct Offset {
    Indirect<Element> content;
    double dx = 0; // positive: to the right
    double dy = 0; // positive: downward
    bool operator==(const Offset&) const = default;
};

// `overlay` drawn over `content`, offered exactly the content's size, placed at `alignment`.
// The pair takes the content's size.
struct Overlay {
    Indirect<Element> content;
    Indirect<Element> overlay;
    Alignment alignment;
    bool operator==(const Overlay&) const = default;
};

// A shape drawn behind the content, exactly the content's size (paddings included).
struct Background {
    Indirect<Element> content;
    Shape shape;
    bool operator==(const Background&) const = default;
};

// The content at its ideal size along the chosen axes (free along the others).
struct FixedSize {
    Indirect<Element> content;
    bool horizontal = true;
    bool vertical = true;
    bool operator==(const FixedSize&) const = default;
};

// The shape within the content's bounds that receives taps for a button's or link's label.
struct HitShape {
    Indirect<Element> content;
    ShapeKind kind = ShapeKind::rectangle;
    double cornerRadius = 0;
    bool operator==(const HitShape&) const = default;
};

// The content drawn at this opacity (0 to 1), multiplied into every colour it draws.
struct Opacity {
    Indirect<Element> content;
    double opacity = 1;
    bool operator==(const Opacity&) const = default;
};

// A tap on the label opens `url` in the application.
struct Link {
    Indirect<Element> label;
    std::string url;
    bool operator==(const Link&) const = default;
};

// Which app intent a button runs: "done" with the to-do's `id`, or "file" with the chat's
// `key` and the project `project`. Fields of the other kind stay empty.
struct IntentRef {
    enum class Kind { done, file };
    Kind kind = Kind::done;
    std::string id;
    std::string key;
    std::string project;

    static IntentRef done(std::string_view id) { return {Kind::done, std::string(id), {}, {}}; }
    static IntentRef file(std::string_view key, std::string_view project) {
        return {Kind::file, {}, std::string(key), std::string(project)};
    }
    bool operator==(const IntentRef&) const = default;
};

// "done" or "file".
std::string_view intentKindName(IntentRef::Kind kind);

// A plain-style button: the label drawn unchanged; a tap runs the intent in place.
struct IntentButton {
    Indirect<Element> label;
    IntentRef intent;
    std::optional<TextSource> help; // the pointer tooltip, when there is one
    bool operator==(const IntentButton&) const = default;
};

// The axes along which a ViewThatFits tries its alternatives against the space offered.
enum class Axes { horizontal, vertical, both };

// The first of `children`, alternatives in order of preference, that fits the space offered
// along `axes`, laid out in that space; the last when none does. An alternative fits when,
// offered that space, it takes no more of it along those axes and none of its texts is cut
// short (a text that may shrink counts as fitting when it fits shrunk). Along an axis offered
// no limit every alternative fits, so the first one gives the ideal size.
struct ViewThatFits {
    Axes axes = Axes::both;
    std::vector<Element> children;
    bool operator==(const ViewThatFits&) const = default;
};

// One element of the tree.
struct Element {
    using Node =
        std::variant<Text, Shape, VStack, HStack, ZStack, Spacer, Frame, Padding, Offset, Overlay,
                     Background, FixedSize, HitShape, Opacity, Link, IntentButton, ViewThatFits>;
    Node node;

    // A default element is a spacer with the default minimum length.
    Element() : node(Spacer{}) {}
    Element(Text value) : node(std::move(value)) {}
    Element(Shape value) : node(std::move(value)) {}
    Element(VStack value) : node(std::move(value)) {}
    Element(HStack value) : node(std::move(value)) {}
    Element(ZStack value) : node(std::move(value)) {}
    Element(Spacer value) : node(std::move(value)) {}
    Element(Frame value) : node(std::move(value)) {}
    Element(Padding value) : node(std::move(value)) {}
    Element(Offset value) : node(std::move(value)) {}
    Element(Overlay value) : node(std::move(value)) {}
    Element(Background value) : node(std::move(value)) {}
    Element(FixedSize value) : node(std::move(value)) {}
    Element(HitShape value) : node(std::move(value)) {}
    Element(Opacity value) : node(std::move(value)) {}
    Element(Link value) : node(std::move(value)) {}
    Element(IntentButton value) : node(std::move(value)) {}
    Element(ViewThatFits value) : node(std::move(value)) {}

    // as<T>() and getIf<T>() point into this element: keep it alive while using them (not
    // `Heading("x").as<HStack>()` bound to a reference).
    template <typename T> bool is() const { return std::holds_alternative<T>(node); }
    template <typename T> const T& as() const { return std::get<T>(node); }
    template <typename T> const T* getIf() const { return std::get_if<T>(&node); }

    bool operator==(const Element&) const = default;
};

// A whole widget: its body and, when set, the URL a tap outside every link and button opens.
struct WidgetTree {
    Element body;
    std::optional<std::string> widgetURL;
    bool operator==(const WidgetTree&) const = default;
};

// Builders for the common cases. (GCC 12 warns about members left out of designated
// initialisers under -Wextra, so prefer these, or set members one by one.)

// A verbatim text.
Text text(std::string_view s, FontToken font, Colour colour);
// A verbatim text that is the person's own (a title, a label, a name): it takes its own
// direction.
Text personText(std::string_view s, FontToken font, Colour colour);
// A localisable key, shown as its literal filled in with the arguments.
Text localizedText(std::string_view key, std::vector<TextArgument> arguments, FontToken font,
                   Colour colour);

// Edge sets for padding.
enum Edge : unsigned {
    edgeTop = 1,
    edgeBottom = 2,
    edgeLeading = 4,
    edgeTrailing = 8,
    edgeHorizontal = edgeLeading | edgeTrailing,
    edgeVertical = edgeTop | edgeBottom,
    edgeAll = edgeHorizontal | edgeVertical,
};

Element vstack(HorizontalAlignment alignment, std::optional<double> spacing,
               std::vector<Element> children);
Element hstack(VerticalAlignment alignment, std::optional<double> spacing,
               std::vector<Element> children);
Element zstack(Alignment alignment, std::vector<Element> children);
Element spacer(std::optional<double> minLength = std::nullopt);
// The first of the alternatives that fits along `axes` (ViewThatFits).
Element viewThatFits(Axes axes, std::vector<Element> alternatives);

Element padding(Element content, unsigned edges, double length);
// A frame of fixed size; either side may be left free.
Element frame(Element content, std::optional<double> width, std::optional<double> height,
              Alignment alignment = {});
// A frame that takes all the width and/or height offered.
Element maxFrame(Element content, bool maxWidth, bool maxHeight, Alignment alignment = {});
Element offset(Element content, double dx, double dy);
Element overlay(Element content, Element over, Alignment alignment = {});
Element background(Element content, Shape shape);
Element fixedSize(Element content, bool horizontal, bool vertical);
Element hitShape(Element content, ShapeKind kind, double cornerRadius = 0);
Element link(Element label, std::string_view url);
Element intentButton(Element label, IntentRef intent, std::optional<TextSource> help = {});

Shape filled(ShapeKind kind, Colour colour, double cornerRadius = 0);
Shape stroked(ShapeKind kind, Colour colour, double lineWidth, double cornerRadius = 0);

} // namespace views
