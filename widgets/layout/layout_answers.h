#pragma once

#include "widgets/elements/element.h"
#include "widgets/layout/geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the layout engine has answered about elements' sizes, filed by what each element holds
// rather than where it lies in memory: the layout caches keep the answers across renders, and a
// tree drawn again, or with one row gone and the others moved up, finds the sizes of every part
// that did not change. An answer depends on nothing else: the element, the proposal, the
// stack it stands in, and the shaper's setting of texts.
namespace host::detail {

// The stack an element sits in directly, which decides along which axis a spacer grows.
enum class StackAxis { none, horizontal, vertical };

// An element's size for one proposal, and its first text baseline measured from its top
// (its bottom when it holds no text).
struct Measured {
    Size size;
    double baseline = 0;
};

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

// The answers, in insertion order; an open-addressed table finds them. Each of its slots
// holds the place of an answer and the high half of its key's hash, so a probe past other
// keys reads only the table, and growing it moves no answers.
class LayoutAnswers {
public:
    struct Key {
        ContentKey content;
        double width;  // -1: unspecified
        double height; // -1: unspecified
        StackAxis axis;
        bool operator==(const Key&) const = default;
    };
    // The caches keep at most this many answers; past it, the next layout starts afresh, so
    // that one kept for long (a live board's) stays bounded.
    static constexpr std::size_t kMaxAnswers = 8192;

    LayoutAnswers() : slots_(kInitialSlots, 0) { entries_.reserve(kInitialSlots / 2); }
    static std::uint64_t hash(const Key& key);
    const Measured* find(const Key& key, std::uint64_t hash) const;
    // For a key not yet held.
    void insert(const Key& key, std::uint64_t hash, const Measured& value);
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    // Room for a large widget's first layout (a hundred or so answers: its questions leave
    // out what an element does not read).
    static constexpr std::size_t kInitialSlots = 512;
    struct Entry {
        Key key;
        Measured value;
    };
    void grow();
    // 0: empty; else the hash's high 32 bits over 1 + the answer's place in entries_.
    std::vector<std::uint64_t> slots_;
    std::vector<Entry> entries_;
};

} // namespace host::detail
