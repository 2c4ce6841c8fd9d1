#pragma once

#include "widgets/elements/element.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// What the layout reads of an element, as a key for the sizes it has worked out: 128 bits
// drawn from every field the element's layout reads and from the elements below it, and
// which parts of a proposal its size depends on. Each kind's part is declared by the function
// beside that kind's layout function (layoutContent, below), which names every field of the
// kind, so a field added to a kind cannot be left out of its key unnoticed.
namespace host::detail {

// The stack an element sits in directly, which decides along which axis a spacer grows.
enum class StackAxis { none, horizontal, vertical };

// 128 bits drawn from everything the layout reads of an element and of the elements below
// it (not their colours, say): elements the layout cannot tell apart have the same key, and
// others (in practice) never do.
struct ContentKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    bool operator==(const ContentKey&) const = default;
};

// Which parts of a proposal an element's size depends on, for each stack axis it may stand
// in: the width, the height, and the axis itself (a spacer's). Offered anything else in a
// part it does not read, an element takes exactly the same size, so its answer serves all.
class ProposalReads {
public:
    constexpr ProposalReads() = default; // nothing
    // The same parts whatever the axis, and not the axis.
    static constexpr ProposalReads uniform(bool width, bool height) {
        return ProposalReads(
            static_cast<std::uint8_t>((width ? kWidths : 0) | (height ? kHeights : 0)));
    }
    // A spacer grows along the axis it stands on.
    static constexpr ProposalReads spacer() {
        return ProposalReads(static_cast<std::uint8_t>(widthBit(StackAxis::horizontal) |
                                                       heightBit(StackAxis::vertical) | kAxis));
    }
    constexpr bool width(StackAxis axis) const { return bits_ & widthBit(axis); }
    constexpr bool height(StackAxis axis) const { return bits_ & heightBit(axis); }
    constexpr bool axis() const { return bits_ & kAxis; }
    // What an element reads that reads nothing along one dimension, or both, of what holds it.
    constexpr ProposalReads withoutWidth() const {
        return ProposalReads(static_cast<std::uint8_t>(bits_ & ~kWidths));
    }
    constexpr ProposalReads withoutHeight() const {
        return ProposalReads(static_cast<std::uint8_t>(bits_ & ~kHeights));
    }
    constexpr ProposalReads operator|(ProposalReads other) const {
        return ProposalReads(static_cast<std::uint8_t>(bits_ | other.bits_));
    }
    constexpr bool operator==(const ProposalReads&) const = default;

private:
    static constexpr std::uint8_t widthBit(StackAxis axis) {
        return static_cast<std::uint8_t>(1u << (2 * static_cast<unsigned>(axis)));
    }
    static constexpr std::uint8_t heightBit(StackAxis axis) {
        return static_cast<std::uint8_t>(2u << (2 * static_cast<unsigned>(axis)));
    }
    static constexpr std::uint8_t kWidths = 0b010101;
    static constexpr std::uint8_t kHeights = 0b101010;
    static constexpr std::uint8_t kAxis = 0b1000000;
    constexpr explicit ProposalReads(std::uint8_t bits) : bits_(bits) {}
    std::uint8_t bits_ = 0;
};

// What the layout knows of an element's content: its key and what of a proposal it reads.
struct Content {
    ContentKey key;
    ProposalReads reads = ProposalReads::uniform(true, true);
};

// The contents of one tree, worked out once per element of it: an element's are made from
// its own fields and its children's.
class ContentKeys {
public:
    ContentKeys() : slots_(kInitialSlots) {}
    Content of(const views::Element& element);

private:
    static constexpr std::size_t kInitialSlots = 256;
    struct Slot {
        const views::Element* element = nullptr;
        Content content;
    };
    void grow();
    std::vector<Slot> slots_; // open addressing by the element's address
    std::size_t used_ = 0;
};

// Builds one element's content from the fields its layout reads. Two independent 64-bit
// hashes of the same stream of values.
class ContentBuilder {
public:
    template <typename Kind> ContentBuilder(ContentKeys& keys, const Kind&) : keys_(keys) {
        add(std::uint64_t(kindIndex<Kind>()));
    }

    void add(std::uint64_t v) {
        first_ = mix(first_ ^ v);
        second_ = mix(rotl(second_, 23) + (v ^ 0xa0761d6478bd642fULL));
    }
    void add(double v);
    void add(bool v) { add(std::uint64_t(v ? 1 : 0)); }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    template <typename E>
    requires std::is_enum_v<E>
    void add(E v) { add(static_cast<std::uint64_t>(v)); }
    template <typename T> void add(const std::optional<T>& v) {
        add(v.has_value());
        if (v) {
            add(*v);
        }
    }
    void add(std::string_view s);
    void add(const views::TextSource& source);
    void add(const views::Alignment& a) {
        add(a.horizontal);
        add(a.vertical);
    }
    void add(const ContentKey& key) {
        add(key.first);
        add(key.second);
    }
    template <typename First, typename Second, typename... Rest>
    void add(const First& first, const Second& second, const Rest&... rest) {
        add(first);
        add(second);
        (add(rest), ...);
    }

    // An element below that takes what this one is offered, or less: its key joins this one's.
    Content element(const views::Element& inner) {
        const Content c = keys_.of(inner);
        add(c.key);
        return c;
    }
    // A stack's children: each is offered a part of the stack's proposal along `axis` and its
    // breadth across, so the stack reads of the proposal what any child reads there.
    ProposalReads children(const std::vector<views::Element>& list, StackAxis axis);

    Content done(ProposalReads reads) const { return {{first_, second_}, reads}; }

private:
    template <typename Kind> static constexpr std::size_t kindIndex() {
        return indexIn<Kind>(static_cast<views::Element::Node*>(nullptr));
    }
    template <typename Kind, typename... Kinds>
    static constexpr std::size_t indexIn(std::variant<Kinds...>*) {
        constexpr bool same[] = {std::is_same_v<Kind, Kinds>...};
        std::size_t i = 0;
        while (i < sizeof...(Kinds) && !same[i]) {
            ++i;
        }
        return i;
    }
    static std::uint64_t mix(std::uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return x;
    }
    static constexpr std::uint64_t rotl(std::uint64_t x, int by) {
        return (x << by) | (x >> (64 - by));
    }

    ContentKeys& keys_;
    std::uint64_t first_ = 0x243f6a8885a308d3ULL;
    std::uint64_t second_ = 0x13198a2e03707344ULL;
};

// Per kind, what its layout reads: defined beside the kind's layout function (layout_text.cpp,
// layout_stacks.cpp, layout_modifiers.cpp, layout_view_that_fits.cpp, layout_engine.cpp). A
// kind without one does not compile.
Content layoutContent(const views::Text& text, ContentKeys& keys);
Content layoutContent(const views::Shape& shape, ContentKeys& keys);
Content layoutContent(const views::VStack& stack, ContentKeys& keys);
Content layoutContent(const views::HStack& stack, ContentKeys& keys);
Content layoutContent(const views::ZStack& stack, ContentKeys& keys);
Content layoutContent(const views::Spacer& spacer, ContentKeys& keys);
Content layoutContent(const views::Frame& frame, ContentKeys& keys);
Content layoutContent(const views::Padding& padding, ContentKeys& keys);
Content layoutContent(const views::Offset& offset, ContentKeys& keys);
Content layoutContent(const views::Overlay& overlay, ContentKeys& keys);
Content layoutContent(const views::FixedSize& fixed, ContentKeys& keys);
Content layoutContent(const views::Background& background, ContentKeys& keys);
Content layoutContent(const views::HitShape& hit, ContentKeys& keys);
Content layoutContent(const views::Opacity& opacity, ContentKeys& keys);
Content layoutContent(const views::Link& link, ContentKeys& keys);
Content layoutContent(const views::IntentButton& button, ContentKeys& keys);
Content layoutContent(const views::ViewThatFits& fits, ContentKeys& keys);

} // namespace host::detail
