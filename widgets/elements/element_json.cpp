/*
 * Turns an element tree into compact JSON, one object per element with a "kind" member. encode()
 * makes a fresh Encoder for an element, lets std::visit add that node's members to its Object, and
 * recurses for children and contents, whose finished JSON is stored as a member's value. Object
 * sorts its members when written, so the output does not depend on the order in which the code
 * adds them. Optional attributes left unset are omitted.
 */
#include "widgets/elements/element_json.h"

#include "platform/json_writer.h"
#include "widgets/elements/element_names.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace views {
namespace {

std::string jsonString(std::string_view s) {
    std::string out;
    appendJsonString(out, s);
    return out;
}

// JSON has no infinity or NaN, so such a value becomes null and the document still parses.
std::string jsonNumber(double value) {
    return std::isfinite(value) ? formatNumber(value) : std::string("null");
}

std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

// The members of one object, written with their keys in code-point order (byte order of the
// UTF-8 keys) whatever order they were added in.
class Object {
public:
    // `encoded` must already be JSON, since it is written as it stands: pass strings through
    // jsonString(). The key is given raw and escaped in str(). A key added twice would be written
    // twice.
    Object& add(std::string_view key, std::string encoded) {
        members_.emplace_back(std::string(key), std::move(encoded));
        return *this;
    }
    std::string str() {
        // std::string compares as unsigned bytes, which for UTF-8 is code-point order. A key that
        // is a prefix of another comes first: "colour", then "colourOpacity".
        std::sort(members_.begin(), members_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out = "{";
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            appendJsonString(out, members_[i].first);
            out += ':';
            out += members_[i].second;
        }
        return out + "}";
    }

private:
    std::vector<std::pair<std::string, std::string>> members_;
};

// The JSON type tells the two sorts of colour apart: a project index is a number, a token name a
// string. The opacity gets its own key beside it.
void addColour(Object& o, const Colour& colour) {
    o.add("colour", colour.project ? std::to_string(*colour.project)
                                   : jsonString(colourTokenName(colour.token)));
    if (colour.opacity) {
        o.add("colourOpacity", jsonNumber(*colour.opacity));
    }
}

// Integers become JSON numbers and the other alternative strings, in list order, which must be
// kept because arguments are positional in the array.
std::string arguments(const std::vector<TextArgument>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        if (const auto* n = std::get_if<std::int64_t>(&list[i])) {
            out += std::to_string(*n);
        } else {
            out += jsonString(std::get<std::string>(list[i]));
        }
    }
    return out + "]";
}

// Serves a shape that is an element and a shape inside a Background, so both carry "kind":"shape".
std::string shapeJSON(const Shape& shape) {
    Object o;
    o.add("kind", jsonString("shape")).add("shape", jsonString(shapeKindName(shape.kind)));
    if (shape.kind == ShapeKind::roundedRectangle) {
        o.add("cornerRadius", jsonNumber(shape.cornerRadius));
    }
    addColour(o, shape.colour);
    // The presence of strokeWidth is what marks a stroke; without it the colour is a fill.
    if (shape.strokeWidth) {
        o.add("strokeWidth", jsonNumber(*shape.strokeWidth));
    }
    return o.str();
}

// Declared ahead because encodeList() and Encoder call it while its body needs Encoder: the three
// recurse through one another.
std::string encode(const Element& element);

// Array order is the children's order, which decides placement in stacks, drawing order in a
// ZStack and preference in a ViewThatFits. An empty list gives [].
std::string encodeList(const std::vector<Element>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += encode(list[i]);
    }
    return out + "]";
}

// Gathers the members of a single element in `o`; encode() adds "kind" before the visit. Each
// overload adds what its node type has, and a node type without an overload does not compile.
struct Encoder {
    Object o;

    void operator()(const Text& t) {
        // "text" is the string as drawn; a localisable text also carries its key, and its
        // arguments when there are any.
        o.add("text", jsonString(t.source.shown()));
        if (t.source.localizable) {
            o.add("key", jsonString(t.source.value));
            if (!t.source.arguments.empty()) {
                o.add("arguments", arguments(t.source.arguments));
            }
        }
        o.add("font", jsonString(fontTokenName(t.font)));
        addColour(o, t.colour);
        if (t.weight) {
            o.add("weight", jsonString(fontWeightName(*t.weight)));
        }
        if (t.lineLimit) {
            o.add("lineLimit", std::to_string(*t.lineLimit));
        }
        if (t.fixedSize) {
            o.add("fixedSize", "true");
        }
        if (t.tracking != 0) {
            o.add("tracking", jsonNumber(t.tracking));
        }
        if (t.minimumScaleFactor) {
            o.add("minimumScaleFactor", jsonNumber(*t.minimumScaleFactor));
        }
        if (t.multilineAlignment != TextAlignment::leading) {
            o.add("multilineAlignment", jsonString(textAlignmentName(t.multilineAlignment)));
        }
        if (t.origin != TextOrigin::interface) {
            o.add("origin", jsonString(textOriginName(t.origin)));
        }
    }
    void operator()(const Shape&) {} // written whole by encode()
    void operator()(const VStack& s) {
        o.add("alignment", jsonString(horizontalAlignmentName(s.alignment)));
        stack(s.spacing, s.children);
    }
    void operator()(const HStack& s) {
        o.add("alignment", jsonString(verticalAlignmentName(s.alignment)));
        stack(s.spacing, s.children);
    }
    void operator()(const ZStack& s) {
        o.add("alignment", jsonString(alignmentName(s.alignment)));
        o.add("children", encodeList(s.children));
    }
    void operator()(const Spacer& s) {
        // A missing minLength means the platform default, whereas an explicit 0 is written.
        if (s.minLength) {
            o.add("minLength", jsonNumber(*s.minLength));
        }
    }
    void operator()(const Frame& f) {
        // The content is encoded in full here by its own Encoder, so its members cannot mix with
        // the frame's.
        o.add("content", encode(*f.content));
        o.add("alignment", jsonString(alignmentName(f.alignment)));
        if (f.width) {
            o.add("width", jsonNumber(*f.width));
        }
        if (f.height) {
            o.add("height", jsonNumber(*f.height));
        }
        if (f.maxWidthInfinity) {
            o.add("maxWidthInfinity", "true");
        }
        if (f.maxHeightInfinity) {
            o.add("maxHeightInfinity", "true");
        }
    }
    void operator()(const Padding& p) {
        o.add("content", encode(*p.content));
        // An edge of length 0 gets no key, so a reader must take a missing edge as 0.
        const std::pair<const char*, double> edges[] = {
            {"top", p.top}, {"leading", p.leading}, {"bottom", p.bottom}, {"trailing", p.trailing}};
        for (const auto& [name, length] : edges) {
            if (length != 0) {
                o.add(name, jsonNumber(length));
            }
        }
    }
    void operator()(const Offset& off) {
        o.add("content", encode(*off.content));
        o.add("dx", jsonNumber(off.dx)).add("dy", jsonNumber(off.dy));
    }
    void operator()(const Overlay& ov) {
        o.add("content", encode(*ov.content));
        o.add("overlay", encode(*ov.overlay));
        o.add("alignment", jsonString(alignmentName(ov.alignment)));
    }
    void operator()(const Background& b) {
        o.add("content", encode(*b.content));
        o.add("shape", shapeJSON(b.shape));
    }
    void operator()(const FixedSize& f) {
        o.add("content", encode(*f.content));
        // Both flags are written even when false, since their default in FixedSize is true and a
        // missing key could be misread.
        o.add("horizontal", jsonBool(f.horizontal)).add("vertical", jsonBool(f.vertical));
    }
    void operator()(const HitShape& h) {
        o.add("content", encode(*h.content));
        o.add("shape", jsonString(shapeKindName(h.kind)));
        if (h.kind == ShapeKind::roundedRectangle) {
            o.add("cornerRadius", jsonNumber(h.cornerRadius));
        }
    }
    void operator()(const Opacity& op) {
        o.add("content", encode(*op.content));
        o.add("opacity", jsonNumber(op.opacity));
    }
    void operator()(const Link& l) {
        o.add("label", encode(*l.label));
        o.add("url", jsonString(l.url));
    }
    void operator()(const IntentButton& b) {
        o.add("label", encode(*b.label));
        // The intent is a nested object with its own sorted members, added below as finished JSON.
        // It holds the fields of its kind alone: "id" for done, "key" and "project" for file.
        Object intent;
        intent.add("kind", jsonString(intentKindName(b.intent.kind)));
        if (b.intent.kind == IntentRef::Kind::done) {
            intent.add("id", jsonString(b.intent.id));
        } else {
            intent.add("key", jsonString(b.intent.key));
            intent.add("project", jsonString(b.intent.project));
        }
        o.add("intent", intent.str());
        if (b.help) {
            o.add("help", jsonString(b.help->shown()));
            // The tooltip is a TextSource like a Text's, so it follows the same pattern under keys
            // starting with "help".
            if (b.help->localizable) {
                o.add("helpKey", jsonString(b.help->value));
                if (!b.help->arguments.empty()) {
                    o.add("helpArguments", arguments(b.help->arguments));
                }
            }
        }
    }

    void operator()(const ViewThatFits& v) {
        o.add("axes", jsonString(axesName(v.axes)));
        o.add("children", encodeList(v.children));
    }

    // Shared by VStack and HStack. An unset spacing has no key, so the reader applies the default
    // gap itself.
    void stack(const std::optional<double>& spacing, const std::vector<Element>& children) {
        if (spacing) {
            o.add("spacing", jsonNumber(*spacing));
        }
        o.add("children", encodeList(children));
    }
};

std::string encode(const Element& element) {
    // A shape is written whole by shapeJSON(), including its "kind", so it returns before the
    // Encoder adds one.
    if (const auto* shape = element.getIf<Shape>()) {
        return shapeJSON(*shape);
    }
    Encoder encoder;
    encoder.o.add("kind", jsonString(elementKindName(element)));
    // The encoder is passed as an lvalue, so the overloads fill this very object, which str() then
    // writes out.
    std::visit(encoder, element.node);
    return encoder.o.str();
}

} // namespace

std::string elementJSON(const Element& element) {
    return encode(element);
}

std::string widgetTreeJSON(const WidgetTree& tree) {
    Object o;
    // The root is an object of kind "widget" around the body, not an element itself. Without a URL
    // the result is {"body":…,"kind":"widget"}; with one, "widgetURL" sorts last.
    o.add("body", encode(tree.body)).add("kind", jsonString("widget"));
    if (tree.widgetURL) {
        o.add("widgetURL", jsonString(*tree.widgetURL));
    }
    return o.str();
}

} // namespace views
