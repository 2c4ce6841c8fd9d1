/*
 * Turns the JSON form of an element tree back into Element values, or into one message that says
 * what is wrong and where. A Reader walks the parsed document recursively: readElement applies the
 * depth and element limits, looks the kind up in a table built from Element::Node, and calls the
 * readFields overload for that type. Each overload hands fields() a list of keys with handlers
 * that write into the node, and the handlers for children call readElement again. A refusal stops
 * the walk and gathers its path on the way out, until shown() makes it a plain string. The count
 * and current depth live in the Reader, so each root needs a fresh one.
 */
#include "widgets/elements/element_json_reader.h"

#include "widgets/elements/element_names.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace views {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Bound on lengths, inclusive. Spacings, paddings, offsets and a spacer's minimum may lie anywhere
// from minus this to plus this, while sizes, corner radii and stroke widths start at 0.
constexpr double kMaxLength = 100'000;

// A refusal on its way out: the message and the path to the place, built up as the reader
// unwinds.
struct Refusal {
    // Empty while the refusal concerns the very value being read; at() prepends one step for each
    // level the refusal passes through.
    std::string path;
    std::string message;
};

// Results inside the reader carry a Refusal rather than a string, so that the outer levels can
// still add to the path.
template <typename T> using Read = platform::Result<T, Refusal>;

// The path starts empty because the place is known only to the callers, which wrap the result in
// at().
Refusal refuse(std::string message) {
    return Refusal{"", std::move(message)};
}

// A name from the input, quoted for a message: at most 40 bytes, control characters as '?',
// so that the message stays one short line whatever the input holds.
std::string quoted(std::string_view name) {
    std::string out = "'";
    for (char c : name.substr(0, 40)) {
        // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char is
        // signed, compare below 0x20 and all come out as '?'.
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    // A name of exactly 40 bytes is quoted whole; from 41 bytes on, the ellipsis shows that it was
    // cut.
    return out + (name.size() > 40 ? "…'" : "'");
}

// `inner` seen from one step further out: "content" then ".children[2]" and so on.
Refusal at(std::string_view step, Refusal inner) {
    std::string path(step);
    // An index joins its key without a dot. A bad font in the third child goes from "font" to
    // "[2].font", then to "children[2].font", and under a frame to "content.children[2].font".
    if (!inner.path.empty() && inner.path.front() != '[') {
        path += '.';
    }
    path += inner.path;
    return Refusal{std::move(path), std::move(inner.message)};
}

// The value among the enumeration's first `count` values whose writer's name is `name` (the
// small enumerations of element.h, named by element_names.h).
template <typename E, typename Name>
std::optional<E> named(std::string_view name, int count, Name nameOf) {
    // Relies on the enumerators being numbered from 0 without gaps and on `count` matching them.
    // An enumerator added to the enumeration stays an unknown name here until the caller's count
    // is raised.
    for (int i = 0; i < count; ++i) {
        if (nameOf(static_cast<E>(i)) == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// Tries the nine pairs of three horizontal and three vertical alignments against the writer's own
// name for each, so no separate list of names has to be kept in step. An HStack accepts a fourth
// vertical alignment, which has no place in these pairs.
std::optional<Alignment> alignmentNamed(std::string_view name) {
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            const Alignment a{static_cast<HorizontalAlignment>(h),
                              static_cast<VerticalAlignment>(v)};
            if (alignmentName(a) == name) {
                return a;
            }
        }
    }
    return std::nullopt;
}

// Reads one root, with the limits counted over that whole root. Handlers hold references to the
// node being filled and to locals of readFields, so they may run only while that readFields call
// is active.
class Reader {
public:
    // Only a reference to the limits is kept, so they must outlive the reader.
    explicit Reader(const ElementReadLimits& limits) : limits_(limits) {}

    // Checks the wrapper object around the body. Keys may come in any order and unknown ones are
    // passed over, which is why the two required keys are noted during the walk and checked after
    // it. In the writer's order "body" comes before "kind", so the body is normally read before
    // the kind is seen.
    Read<WidgetTree> tree(element value) {
        simdjson::dom::object fields;
        if (value.get_object().get(fields) != simdjson::SUCCESS) {
            return platform::Err{refuse("a widget tree must be an object")};
        }
        WidgetTree tree;
        bool haveBody = false;
        bool haveKind = false;
        for (auto field : fields) {
            if (field.key == "kind") {
                std::string_view kind;
                if (field.value.get_string().get(kind) != simdjson::SUCCESS || kind != "widget") {
                    return platform::Err{refuse("a widget tree's kind must be \"widget\"")};
                }
                haveKind = true;
            } else if (field.key == "body") {
                // The body is the first element level: with a maxDepth of 1 it could have no
                // element inside it.
                auto body = readElement(field.value, 1);
                if (!body) {
                    return platform::Err{at("body", body.error())};
                }
                tree.body = std::move(body).value();
                haveBody = true;
            } else if (field.key == "widgetURL") {
                std::string url;
                if (!text(field.value, url)) {
                    return platform::Err{at("widgetURL", refuse("must be a string"))};
                }
                tree.widgetURL = std::move(url);
            }
        }
        if (!haveKind) {
            return platform::Err{refuse("a widget tree needs \"kind\":\"widget\"")};
        }
        if (!haveBody) {
            return platform::Err{refuse("a widget tree needs a \"body\"")};
        }
        return tree;
    }

    // The one entry point for an element, whether root, single child or array item, so the limits
    // checked here cover the whole tree. `depth` counts elements, not JSON levels: the array
    // between a stack and its child adds nothing. The depth is checked before the value is looked
    // at, which bounds the recursion too.
    Read<Element> readElement(element value, std::size_t depth) {
        if (depth > limits_.maxDepth) {
            return platform::Err{
                refuse("elements nested deeper than " + std::to_string(limits_.maxDepth))};
        }
        // Counts before comparing, so exactly maxElements elements are accepted: with a limit of 3
        // the fourth is refused. The count only grows and is shared by all branches of the tree.
        if (++count_ > limits_.maxElements) {
            return platform::Err{
                refuse("more than " + std::to_string(limits_.maxElements) + " elements")};
        }
        simdjson::dom::object fields;
        if (value.get_object().get(fields) != simdjson::SUCCESS) {
            return platform::Err{refuse("an element must be an object")};
        }
        std::string_view kindName;
        // A missing "kind" and one that is not a string both end here, as simdjson passes the
        // lookup error on through get_string.
        if (fields["kind"].get_string().get(kindName) != simdjson::SUCCESS) {
            return platform::Err{refuse("an element needs a \"kind\" string")};
        }
        const KindReader* kind = kindNamed(kindName);
        if (!kind) {
            return platform::Err{refuse("unknown element kind " + quoted(kindName))};
        }
        // The readFields overloads are not given the depth; childInto and childrenInto take it
        // from this member. It must be set before the call below.
        depth_ = depth;
        return (this->*kind->read)(fields);
    }

private:
    // How one kind of element is read, under the name the writer gives it.
    struct KindReader {
        std::string_view name;
        Read<Element> (Reader::*read)(simdjson::dom::object);
    };

    // The reader of the kind the writer calls `name`; none for a name it never writes. One
    // entry for each alternative of Element::Node, its name and its reader both taken from
    // the alternative's type, so the order of the alternatives does not matter.
    static const KindReader* kindNamed(std::string_view name) {
        // Built once, on first use. Each alternative is default-constructed just to ask the
        // writer's naming function for its kind, so the alternatives must be
        // default-constructible. The entries keep views of those names, which therefore must not
        // point into the temporary elements.
        static const auto kinds = []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array{
                KindReader{elementKindName(Element{std::variant_alternative_t<I, Element::Node>{}}),
                           &Reader::readAs<std::variant_alternative_t<I, Element::Node>>}...};
        }
        (std::make_index_sequence<std::variant_size_v<Element::Node>>{});
        for (const KindReader& kind : kinds) {
            if (kind.name == name) {
                return &kind;
            }
        }
        return nullptr;
    }

    // The fields of one object, read by key; each handler gives nothing when the value is
    // right, else the refusal. Required keys are checked after the walk.
    using Handler = std::function<std::optional<Refusal>(element)>;
    // One key that an object may have. `read` stores the value through references it captured;
    // `required` matters only once the walk is over.
    struct Field {
        std::string_view key;
        bool required;
        Handler read;
    };

    // Walks the object in document order and runs the handler of each known key. The first wrong
    // value ends the walk, with its key put in front of the path. Keys not listed are ignored, and
    // this is how "kind", already used by readElement, gets past. A key given twice runs its
    // handler twice, so for a plain value the last one stands.
    std::optional<Refusal> fields(simdjson::dom::object object, std::vector<Field> known) {
        std::vector<bool> seen(known.size(), false);
        for (auto item : object) {
            for (std::size_t i = 0; i < known.size(); ++i) {
                if (known[i].key != item.key) {
                    continue;
                }
                if (auto wrong = known[i].read(item.value)) {
                    return at(known[i].key, std::move(*wrong));
                }
                seen[i] = true;
            }
        }
        // Reached only when the values present were all right, so a wrong value is reported ahead
        // of a missing key. Of several missing keys, the first in the order of `known` is named,
        // and the path is that of the object itself.
        for (std::size_t i = 0; i < known.size(); ++i) {
            if (known[i].required && !seen[i]) {
                return refuse("needs \"" + std::string(known[i].key) + "\"");
            }
        }
        return std::nullopt;
    }

    // Copies the string out of the parser's buffer, so that the finished tree does not depend on
    // the parsed document. On a value that is not a string, `out` is left as it was.
    static bool text(element value, std::string& out) {
        std::string_view view;
        if (value.get_string().get(view) != simdjson::SUCCESS) {
            return false;
        }
        out.assign(view);
        return true;
    }

    // The handler refers to `out` and does not own it; the same holds for the other ...Into
    // functions below. What `out` refers to must live until fields() returns.
    static Handler textInto(std::string& out) {
        return [&out](element v) -> std::optional<Refusal> {
            if (!text(v, out)) {
                return refuse("must be a string");
            }
            return std::nullopt;
        };
    }

    static Handler flagInto(bool& out) {
        return [&out](element v) -> std::optional<Refusal> {
            if (v.type() != element_type::BOOL || v.get_bool().get(out) != simdjson::SUCCESS) {
                return refuse("must be true or false");
            }
            return std::nullopt;
        };
    }

    // A finite number within [low, high].
    static Handler numberInto(double& out, double low, double high) {
        return [&out, low, high](element v) -> std::optional<Refusal> {
            double number = 0;
            // Whole numbers pass too, since simdjson converts integers to double here: 12 and 12.0
            // read alike.
            if (v.get_double().get(number) != simdjson::SUCCESS || !std::isfinite(number)) {
                return refuse("must be a number");
            }
            // Both ends are allowed: an opacity of exactly 0 or 1 passes, 1.01 does not. `out`
            // keeps its former value when the number is refused.
            if (number < low || number > high) {
                return refuse("must lie within " + formatNumber(low) + " and " +
                              formatNumber(high));
            }
            out = number == 0 ? 0.0 : number; // -0 reads as 0, as the writer writes it
            return std::nullopt;
        };
    }
    // Reads into a local first, so the optional becomes set only by an accepted number and
    // otherwise still tells "not given" from 0.
    static Handler optionalNumberInto(std::optional<double>& out, double low, double high) {
        return [&out, low, high](element v) -> std::optional<Refusal> {
            double number = 0;
            if (auto wrong = numberInto(number, low, high)(v)) {
                return wrong;
            }
            out = number;
            return std::nullopt;
        };
    }
    static Handler lengthInto(double& out) { return numberInto(out, -kMaxLength, kMaxLength); }
    // For widths and heights: zero is allowed and a negative value is refused, unlike in
    // lengthInto.
    static Handler sizeInto(std::optional<double>& out) {
        return optionalNumberInto(out, 0, kMaxLength);
    }

    // Builds the handler for an enumeration written by name. `count` and `nameOf` go on to named()
    // and must belong to the same enumeration as `out`.
    template <typename E, typename Name> static Handler nameInto(E& out, int count, Name nameOf) {
        return [&out, count, nameOf](element v) -> std::optional<Refusal> {
            std::string_view name;
            if (v.get_string().get(name) != simdjson::SUCCESS) {
                return refuse("must be a string");
            }
            const std::optional<E> value = named<E>(name, count, nameOf);
            if (!value) {
                return refuse("unknown name " + quoted(name));
            }
            out = *value;
            return std::nullopt;
        };
    }
    static Handler shapeKindInto(ShapeKind& out) { return nameInto(out, 4, shapeKindName); }
    static Handler alignmentInto(Alignment& out) {
        return [&out](element v) -> std::optional<Refusal> {
            std::string_view name;
            if (v.get_string().get(name) != simdjson::SUCCESS) {
                return refuse("must be a string");
            }
            const std::optional<Alignment> value = alignmentNamed(name);
            if (!value) {
                return refuse("unknown alignment " + quoted(name));
            }
            out = *value;
            return std::nullopt;
        };
    }

    // A colour comes in two forms told apart by JSON type: an integer is an index into the project
    // palette, a string is a token's name. The handler sets just the matching member of `out`; the
    // opacity is a key of its own and has its own handler.
    static Handler colourInto(Colour& out) {
        return [&out](element v) -> std::optional<Refusal> {
            std::int64_t index = 0;
            // The type is tested first, so that only integers count as an index. A value such as
            // 1.0 is a double, falls through to the string case and is refused there.
            if (v.type() == element_type::INT64 && v.get_int64().get(index) == simdjson::SUCCESS) {
                // Compared as 64-bit values before the narrowing to int below, so a huge index
                // cannot wrap round into the valid range.
                if (index < 0 || index >= std::int64_t(projectPalette.size())) {
                    return refuse("a palette index must be 0 to 3");
                }
                out.project = static_cast<int>(index);
                return std::nullopt;
            }
            std::string_view name;
            if (v.get_string().get(name) != simdjson::SUCCESS) {
                return refuse("must be a colour token's name or a palette index");
            }
            const std::optional<ColourToken> token = colourTokenNamed(name);
            if (!token) {
                return refuse("unknown colour " + quoted(name));
            }
            out.token = *token;
            return std::nullopt;
        };
    }

    // Reads a single nested element. The refusal goes back without a step of its own, because
    // fields() adds the key ("content", "label", "overlay").
    Handler childInto(Indirect<Element>& out) {
        return [this, &out](element v) -> std::optional<Refusal> {
            const std::size_t depth = depth_;
            auto child = readElement(v, depth + 1);
            // readElement leaves depth_ at the level of the last element it entered, so it is put
            // back for the keys that follow. For an overlay at depth 2 both "content" and
            // "overlay" are read at depth 3; without this line the second would start from
            // wherever the first one ended.
            depth_ = depth;
            if (!child) {
                return child.error();
            }
            out = std::move(child).value();
            return std::nullopt;
        };
    }
    // Reads an array of elements in order, appending to `out`; an empty array is accepted. The
    // first bad item ends the reading, and its index, counted from 0, becomes the step in the
    // path.
    Handler childrenInto(std::vector<Element>& out) {
        return [this, &out](simdjson::dom::element v) -> std::optional<Refusal> {
            simdjson::dom::array list;
            if (v.get_array().get(list) != simdjson::SUCCESS) {
                return refuse("must be an array of elements");
            }
            const std::size_t depth = depth_;
            std::size_t i = 0;
            for (simdjson::dom::element item : list) {
                auto child = readElement(item, depth + 1);
                // Siblings share one depth. `depth` was saved before the loop, and restoring it
                // after each item also leaves depth_ right for the enclosing object's later keys.
                depth_ = depth;
                if (!child) {
                    return at("[" + std::to_string(i) + "]", child.error());
                }
                out.push_back(std::move(child).value());
                ++i;
            }
            return std::nullopt;
        };
    }

    // Text fields shared by texts and tooltips: "text" with "key" (and "arguments") beside it.
    static std::optional<Refusal> argumentsInto(element v, std::vector<TextArgument>& out) {
        simdjson::dom::array list;
        if (v.get_array().get(list) != simdjson::SUCCESS) {
            return refuse("must be an array");
        }
        for (simdjson::dom::element item : list) {
            std::int64_t n = 0;
            std::string_view s;
            // Integers and strings stay distinct: 3 becomes an integer argument and "3" a string
            // one. 3.5 is refused, and so is an integer too large for 64 signed bits.
            if (item.type() == element_type::INT64 &&
                item.get_int64().get(n) == simdjson::SUCCESS) {
                out.emplace_back(n);
            } else if (item.get_string().get(s) == simdjson::SUCCESS) {
                out.emplace_back(std::string(s));
            } else {
                return refuse("an argument must be an integer or a string");
            }
        }
        return std::nullopt;
    }

    // Keeps the key only if looking it up with the arguments gives exactly the text in the JSON.
    // Otherwise the text is taken verbatim and the key and arguments are dropped, so the tree read
    // back shows what the JSON says even where the key now yields other words.
    static TextSource source(std::string shown, std::optional<std::string> key,
                             std::vector<TextArgument> arguments) {
        if (key) {
            TextSource localized = TextSource::localized(*key, std::move(arguments));
            if (localized.shown() == shown) {
                return localized;
            }
        }
        return TextSource::verbatim(shown);
    }

    // Each kind of element read into its own type from the fields of `o` beside "kind": the
    // refusal, or nothing when every field was right. One overload per alternative of
    // Element::Node, chosen by the alternative's type (readAs), so that a kind without one
    // does not compile.
    std::optional<Refusal> readFields(Text& t, simdjson::dom::object o) {
        std::string shown;
        std::optional<std::string> key;
        std::vector<TextArgument> arguments;
        std::optional<double> lineLimit;
        FontWeight weight{};
        bool hasWeight = false;
        std::optional<Refusal> wrong = fields(
            o, {{"text", true, textInto(shown)},
                {"key", false,
                 [&](element v) -> std::optional<Refusal> {
                     std::string k;
                     if (!text(v, k)) {
                         return refuse("must be a string");
                     }
                     key = std::move(k);
                     return std::nullopt;
                 }},
                {"arguments", false, [&](element v) { return argumentsInto(v, arguments); }},
                {"font", true,
                 [&](element v) -> std::optional<Refusal> {
                     std::string_view name;
                     if (v.get_string().get(name) != simdjson::SUCCESS) {
                         return refuse("must be a string");
                     }
                     const std::optional<FontToken> font = fontTokenNamed(name);
                     if (!font) {
                         return refuse("unknown font " + quoted(name));
                     }
                     t.font = *font;
                     return std::nullopt;
                 }},
                {"colour", true, colourInto(t.colour)},
                {"colourOpacity", false, optionalNumberInto(t.colour.opacity, 0, 1)},
                {"weight", false,
                 [&](element v) {
                     // Records that the key was present, because `weight` has a value of its own
                     // from the start and cannot show that. t.weight is left alone when the key is
                     // absent.
                     hasWeight = true;
                     return nameInto(weight, 5, fontWeightName)(v);
                 }},
                {"lineLimit", false,
                 [&](element v) -> std::optional<Refusal> {
                     std::int64_t n = 0;
                     // Only a JSON integer will do: 2 passes, 2.0 does not. The upper bound of
                     // 1000 keeps the detour through double and back to int exact.
                     if (v.type() != element_type::INT64 ||
                         v.get_int64().get(n) != simdjson::SUCCESS || n < 1 || n > 1000) {
                         return refuse("must be a whole number from 1 to 1000");
                     }
                     lineLimit = double(n);
                     return std::nullopt;
                 }},
                {"fixedSize", false, flagInto(t.fixedSize)},
                {"tracking", false, numberInto(t.tracking, -1000, 1000)},
                {"minimumScaleFactor", false, optionalNumberInto(t.minimumScaleFactor, 0.01, 1)},
                {"multilineAlignment", false, nameInto(t.multilineAlignment, 3, textAlignmentName)},
                {"origin", false, nameInto(t.origin, 2, textOriginName)}});
        // Can be decided only after the walk. An earlier refusal is kept, as it already names a
        // more exact place; an empty "arguments" array without a key is let through.
        if (!arguments.empty() && !key && !wrong) {
            wrong = refuse("\"arguments\" belong to a \"key\"");
        }
        t.source = source(std::move(shown), std::move(key), std::move(arguments));
        if (hasWeight) {
            t.weight = weight;
        }
        if (lineLimit) {
            t.lineLimit = static_cast<int>(*lineLimit);
        }
        return wrong;
    }

    // Shares readShape with Background, so a shape standing as an element and one used as a
    // background follow the same rules.
    std::optional<Refusal> readFields(Shape& shape, simdjson::dom::object o) {
        auto read = readShape(o);
        if (!read) {
            return read.error();
        }
        shape = read.value();
        return std::nullopt;
    }

    // The alignment may be left out, although the writer always gives it; the stack then keeps the
    // default of its type. A negative spacing is accepted.
    std::optional<Refusal> readFields(VStack& s, simdjson::dom::object o) {
        std::optional<Refusal> wrong =
            fields(o, {{"alignment", false, nameInto(s.alignment, 3, horizontalAlignmentName)},
                       {"spacing", false, optionalNumberInto(s.spacing, -kMaxLength, kMaxLength)},
                       {"children", true, childrenInto(s.children)}});
        return wrong;
    }

    std::optional<Refusal> readFields(HStack& s, simdjson::dom::object o) {
        std::optional<Refusal> wrong =
            fields(o, {{"alignment", false, nameInto(s.alignment, 4, verticalAlignmentName)},
                       {"spacing", false, optionalNumberInto(s.spacing, -kMaxLength, kMaxLength)},
                       {"children", true, childrenInto(s.children)}});
        return wrong;
    }

    // Takes an alignment in both directions at once, under the combined name that alignmentName
    // gives, where the other two stacks take one direction.
    std::optional<Refusal> readFields(ZStack& s, simdjson::dom::object o) {
        std::optional<Refusal> wrong = fields(o, {{"alignment", false, alignmentInto(s.alignment)},
                                                  {"children", true, childrenInto(s.children)}});
        return wrong;
    }

    std::optional<Refusal> readFields(Spacer& s, simdjson::dom::object o) {
        std::optional<Refusal> wrong = fields(
            o, {{"minLength", false, optionalNumberInto(s.minLength, -kMaxLength, kMaxLength)}});
        return wrong;
    }

    // Width and height are independent of the two infinity flags: all four may be given together,
    // and this reader does not weigh them against each other.
    std::optional<Refusal> readFields(Frame& f, simdjson::dom::object o) {
        std::optional<Refusal> wrong =
            fields(o, {{"content", true, childInto(f.content)},
                       {"alignment", false, alignmentInto(f.alignment)},
                       {"width", false, sizeInto(f.width)},
                       {"height", false, sizeInto(f.height)},
                       {"maxWidthInfinity", false, flagInto(f.maxWidthInfinity)},
                       {"maxHeightInfinity", false, flagInto(f.maxHeightInfinity)}});
        return wrong;
    }

    // An edge that is left out keeps the default of the type, and the four edges are read
    // independently of one another.
    std::optional<Refusal> readFields(Padding& p, simdjson::dom::object o) {
        std::optional<Refusal> wrong = fields(o, {{"content", true, childInto(p.content)},
                                                  {"top", false, lengthInto(p.top)},
                                                  {"leading", false, lengthInto(p.leading)},
                                                  {"bottom", false, lengthInto(p.bottom)},
                                                  {"trailing", false, lengthInto(p.trailing)}});
        return wrong;
    }

    std::optional<Refusal> readFields(Offset& off, simdjson::dom::object o) {
        std::optional<Refusal> wrong = fields(o, {{"content", true, childInto(off.content)},
                                                  {"dx", false, lengthInto(off.dx)},
                                                  {"dy", false, lengthInto(off.dy)}});
        return wrong;
    }

    // Both children are full elements one level below this one, and both count towards the element
    // limit.
    std::optional<Refusal> readFields(Overlay& ov, simdjson::dom::object o) {
        std::optional<Refusal> wrong =
            fields(o, {{"content", true, childInto(ov.content)},
                       {"overlay", true, childInto(ov.overlay)},
                       {"alignment", false, alignmentInto(ov.alignment)}});
        return wrong;
    }

    // The shape is read directly and not through readElement, so it needs no "kind" and uses up
    // neither depth nor element count. Its own key is "shape" as well, so an unknown shape name is
    // reported at "shape.shape".
    std::optional<Refusal> readFields(Background& b, simdjson::dom::object o) {
        std::optional<Refusal> wrong =
            fields(o, {{"content", true, childInto(b.content)},
                       {"shape", true, [&](element v) -> std::optional<Refusal> {
                            simdjson::dom::object shape;
                            if (v.get_object().get(shape) != simdjson::SUCCESS) {
                                return refuse("must be a shape object");
                            }
                            auto read = readShape(shape);
                            if (!read) {
                                return read.error();
                            }
                            b.shape = read.value();
                            return std::nullopt;
                        }}});
        return wrong;
    }

    std::optional<Refusal> readFields(FixedSize& f, simdjson::dom::object o) {
        std::optional<Refusal> wrong = fields(o, {{"content", true, childInto(f.content)},
                                                  {"horizontal", false, flagInto(f.horizontal)},
                                                  {"vertical", false, flagInto(f.vertical)}});
        return wrong;
    }

    std::optional<Refusal> readFields(HitShape& h, simdjson::dom::object o) {
        std::optional<double> radius;
        std::optional<Refusal> wrong =
            fields(o, {{"content", true, childInto(h.content)},
                       {"shape", false, shapeKindInto(h.kind)},
                       {"cornerRadius", false, optionalNumberInto(radius, 0, kMaxLength)}});
        // The kind must be known first, and "cornerRadius" sorts before "shape" in the writer's
        // order, so the radius waits in a local. With a shape other than a rounded rectangle the
        // radius is still checked for range but then dropped.
        if (h.kind == ShapeKind::roundedRectangle && radius) {
            h.cornerRadius = *radius;
        }
        return wrong;
    }

    // The opacity is required, unlike "colourOpacity" on texts and shapes, where leaving it out
    // leaves the optional unset.
    std::optional<Refusal> readFields(Opacity& op, simdjson::dom::object o) {
        std::optional<Refusal> wrong = fields(o, {{"content", true, childInto(op.content)},
                                                  {"opacity", true, numberInto(op.opacity, 0, 1)}});
        return wrong;
    }

    std::optional<Refusal> readFields(Link& l, simdjson::dom::object o) {
        std::optional<Refusal> wrong =
            fields(o, {{"label", true, childInto(l.label)}, {"url", true, textInto(l.url)}});
        return wrong;
    }

    // The tooltip is put together after the walk, because its three keys may come in any order and
    // source() needs them all at once.
    std::optional<Refusal> readFields(IntentButton& b, simdjson::dom::object o) {
        std::optional<std::string> help;
        std::optional<std::string> helpKey;
        std::vector<TextArgument> helpArguments;
        std::optional<Refusal> wrong = fields(
            o,
            {{"label", true, childInto(b.label)},
             {"intent", true, [&](element v) { return readIntent(v, b.intent); }},
             {"help", false,
              [&](element v) -> std::optional<Refusal> {
                  std::string s;
                  if (!text(v, s)) {
                      return refuse("must be a string");
                  }
                  help = std::move(s);
                  return std::nullopt;
              }},
             {"helpArguments", false, [&](element v) { return argumentsInto(v, helpArguments); }},
             {"helpKey", false, [&](element v) -> std::optional<Refusal> {
                  std::string s;
                  if (!text(v, s)) {
                      return refuse("must be a string");
                  }
                  helpKey = std::move(s);
                  return std::nullopt;
              }}});
        // "help" decides whether there is a tooltip. A "helpKey" or "helpArguments" without it is
        // checked for type and has no further effect.
        if (help) {
            b.help = source(std::move(*help), std::move(helpKey), std::move(helpArguments));
        }
        return wrong;
    }

    // The order of the children carries meaning, being the order of the alternatives, and
    // childrenInto keeps it.
    std::optional<Refusal> readFields(ViewThatFits& v, simdjson::dom::object o) {
        return fields(o, {{"axes", false, nameInto(v.axes, 3, axesName)},
                          {"children", true, childrenInto(v.children)}});
    }

    // An element of the alternative T.
    template <typename T> Read<Element> readAs(simdjson::dom::object o) {
        T node{};
        if (std::optional<Refusal> wrong = readFields(node, o)) {
            return platform::Err{std::move(*wrong)};
        }
        return Element{std::move(node)};
    }

    // Reads the fields of a shape for both Shape and Background. The value is returned only if
    // every field was right, so callers never copy a partial shape.
    Read<Shape> readShape(simdjson::dom::object o) {
        Shape s;
        std::optional<double> radius;
        std::optional<Refusal> wrong =
            fields(o, {{"shape", true, shapeKindInto(s.kind)},
                       {"cornerRadius", false, optionalNumberInto(radius, 0, kMaxLength)},
                       {"colour", true, colourInto(s.colour)},
                       {"colourOpacity", false, optionalNumberInto(s.colour.opacity, 0, 1)},
                       {"strokeWidth", false, optionalNumberInto(s.strokeWidth, 0, kMaxLength)}});
        if (wrong) {
            return platform::Err{std::move(*wrong)};
        }
        // Applied after the walk for the same reason as in HitShape: the radius normally arrives
        // before the shape's name.
        if (s.kind == ShapeKind::roundedRectangle && radius) {
            s.cornerRadius = *radius;
        }
        return s;
    }

    // Does its own walk rather than use fields(), because which keys are required depends on
    // "kind", and that may come after them ("id" and "key" both sort before it).
    static std::optional<Refusal> readIntent(element v, IntentRef& out) {
        simdjson::dom::object o;
        if (v.get_object().get(o) != simdjson::SUCCESS) {
            return refuse("must be an object");
        }
        std::string kind;
        std::optional<std::string> id, key, project;
        for (auto field : o) {
            // emplace() marks the key as present and gives text() a string to fill. Unknown keys
            // give a null pointer and are skipped.
            std::string* into = field.key == "kind"      ? &kind
                                : field.key == "id"      ? &id.emplace()
                                : field.key == "key"     ? &key.emplace()
                                : field.key == "project" ? &project.emplace()
                                                         : nullptr;
            if (into && !text(field.value, *into)) {
                return at(field.key, refuse("must be a string"));
            }
        }
        // The two forms exclude each other: {"id":"a","kind":"done"} is accepted, but adding a
        // "key" or a "project" to it makes it fit neither form, and it is refused below.
        if (kind == "done" && id && !key && !project) {
            out = IntentRef::done(*id);
            return std::nullopt;
        }
        if (kind == "file" && key && project && !id) {
            out = IntentRef::file(*key, *project);
            return std::nullopt;
        }
        return refuse("must be {\"id\":…,\"kind\":\"done\"} or "
                      "{\"key\":…,\"kind\":\"file\",\"project\":…}");
    }

    const ElementReadLimits& limits_;
    // Elements entered so far, over the whole root; never reset.
    std::size_t count_ = 0;
    // Depth of the element whose fields are being read, valid between the assignment in
    // readElement and the handlers that save and restore it.
    std::size_t depth_ = 0;
};

// Gives the message its final form, such as "body.content.children[2]: unknown element kind 'x'".
// A refusal of the root itself has no path and stands without the colon.
std::string shown(const Refusal& refusal) {
    if (refusal.path.empty()) {
        return refusal.message;
    }
    return refusal.path + ": " + refusal.message;
}

// Parses `json` whole; the parser's own nesting bound stays a little above ours, so that a
// tree too deep is reported as such rather than as broken JSON.
template <typename T, typename ReadRoot>
platform::Result<T, std::string> parsed(std::string_view json, const ElementReadLimits& limits,
                                        ReadRoot readRoot) {
    simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    // An element reached through "children" costs two JSON levels, its array and its object, so
    // four per element plus eight leaves room to spare. With a maxDepth of 10 the parser allows 48
    // levels, while an element at depth 11 lies near level 22, and so readElement gets to refuse
    // it with its own message.
    if (parser.allocate(json.size(), 4 * limits.maxDepth + 8) != simdjson::SUCCESS) {
        return platform::Err{std::string("the element tree is too large to read")};
    }
    simdjson::dom::element root;
    // simdjson reads a little past the end of its input; with its default arguments, parse copies
    // the text into a padded buffer, so a plain string_view is enough.
    if (const auto error = parser.parse(json.data(), json.size()).get(root);
        error != simdjson::SUCCESS) {
        return platform::Err{std::string("not JSON: ") + simdjson::error_message(error)};
    }
    Reader reader(limits);
    // `root` and the string views taken from it point into `parser`, which therefore has to stay
    // alive until the reading and the message are done. The result holds its own copies of the
    // strings.
    auto read = readRoot(reader, root);
    if (!read) {
        return platform::Err{shown(read.error())};
    }
    return std::move(read).value();
}

} // namespace

// For a document the caller has already parsed. The caller's parser must stay alive during the
// call, and its nesting bound applies in place of the one set in parsed().
ElementReadResult readWidgetTree(simdjson::dom::element value, const ElementReadLimits& limits) {
    Reader reader(limits);
    auto read = reader.tree(value);
    if (!read) {
        return platform::Err{shown(read.error())};
    }
    return std::move(read).value();
}

ElementReadResult parseWidgetTreeJSON(std::string_view json, const ElementReadLimits& limits) {
    return parsed<WidgetTree>(json, limits,
                              [](Reader& reader, element root) { return reader.tree(root); });
}

// Reads a bare element without the widget wrapper. The root counts as depth 1, like the body of a
// widget tree, so the same limits admit the same elements either way, and paths start at the
// element instead of at "body".
platform::Result<Element, std::string> parseElementJSON(std::string_view json,
                                                        const ElementReadLimits& limits) {
    return parsed<Element>(
        json, limits, [](Reader& reader, element root) { return reader.readElement(root, 1); });
}

} // namespace views
