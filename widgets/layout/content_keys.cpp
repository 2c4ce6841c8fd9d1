/*
 * Works out the layout key of each element of a tree and keeps it in a hash table under the
 * element's address. of() looks an element up and, if it is absent, visits its node's
 * layoutContent, which feeds a ContentBuilder and can come back into of() for the elements below.
 * An element must therefore not move or change while its ContentKeys is in use.
 */
#include "widgets/layout/content_keys.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace host::detail {
namespace {

// `mask` must be one less than a power of two. The slot comes from the product's upper half, where
// the multiplication has mixed in the lower bits.
std::size_t slotOf(const views::Element* element, std::size_t mask) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    h ^= h >> 17;
    h *= 0x9e3779b97f4a7c15ULL;
    return static_cast<std::size_t>(h >> 32) & mask;
}

} // namespace

void ContentBuilder::add(double v) {
    add(std::bit_cast<std::uint64_t>(v));
}

// The length goes first because the last chunk is padded with zeros: ten characters add 10, then
// eight bytes, then two bytes and six zeros.
void ContentBuilder::add(std::string_view s) {
    add(std::uint64_t(s.size()));
    for (std::size_t i = 0; i < s.size(); i += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, s.data() + i, std::min<std::size_t>(8, s.size() - i));
        add(chunk);
    }
}

void ContentBuilder::add(const views::TextSource& source) {
    add(std::string_view(source.value));
    add(source.localizable);
    add(std::uint64_t(source.arguments.size()));
    for (const views::TextArgument& argument : source.arguments) {
        // The index keeps a number apart from a string whose bytes would add the same values.
        add(std::uint64_t(argument.index()));
        if (const auto* number = std::get_if<std::int64_t>(&argument)) {
            add(static_cast<std::uint64_t>(*number));
        } else {
            add(std::string_view(std::get<std::string>(argument)));
        }
    }
}

ProposalReads ContentBuilder::children(const std::vector<views::Element>& list, StackAxis axis) {
    add(std::uint64_t(list.size()));
    ProposalReads reads;
    for (const views::Element& child : list) {
        const Content c = element(child);
        // Settles each child's reads for this stack's axis: a spacer in a vertical stack leaves
        // only the height, whatever the stack itself stands in.
        reads = reads | ProposalReads::uniform(c.reads.width(axis), c.reads.height(axis));
    }
    return reads;
}

Content ContentKeys::of(const views::Element& element) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slotOf(&element, mask);; i = (i + 1) & mask) {
        if (slots_[i].element == &element) {
            return slots_[i].content;
        }
        if (!slots_[i].element) {
            break;
        }
    }
    // The visit can add the elements below and grow the table, so the empty slot found above may
    // be stale; the slot is searched for again afterwards.
    const Content content =
        std::visit([&](const auto& kind) { return layoutContent(kind, *this); }, element.node);
    // At least half the slots stay empty, which ends every probe: 256 slots hold 128 elements, and
    // the next one doubles them.
    if (2 * (used_ + 1) > slots_.size()) {
        grow();
    }
    mask = slots_.size() - 1;
    std::size_t i = slotOf(&element, mask);
    while (slots_[i].element) {
        i = (i + 1) & mask;
    }
    slots_[i] = {&element, content};
    ++used_;
    return slots_[i].content;
}

void ContentKeys::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    // After the swap `old` holds the filled slots and slots_ the empty, doubled table. Each
    // element is placed anew, since its slot depends on the mask.
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.element) {
            std::size_t i = slotOf(slot.element, mask);
            while (slots_[i].element) {
                i = (i + 1) & mask;
            }
            slots_[i] = slot;
        }
    }
}

} // namespace host::detail
