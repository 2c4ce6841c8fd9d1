#include "widgets/layout/layout_answers.h"

#include "widgets/elements/overloaded.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace host::detail {
namespace {

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Two independent 64-bit hashes of the same stream of values.
class KeyBuilder {
public:
    explicit KeyBuilder(std::size_t kind) { add(kind); }

    void add(std::uint64_t v) {
        first_ = mix(first_ ^ v);
        second_ = mix(std::rotl(second_, 23) + (v ^ 0xa0761d6478bd642fULL));
    }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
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
    void add(std::string_view s) {
        add(std::uint64_t(s.size()));
        for (std::size_t i = 0; i < s.size(); i += 8) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, s.data() + i, std::min<std::size_t>(8, s.size() - i));
            add(chunk);
        }
    }
    void add(const ContentKey& key) {
        add(key.first);
        add(key.second);
    }
    void add(const views::Alignment& a) {
        add(a.horizontal);
        add(a.vertical);
    }

    ContentKey key() const { return {first_, second_}; }

private:
    std::uint64_t first_ = 0x243f6a8885a308d3ULL;
    std::uint64_t second_ = 0x13198a2e03707344ULL;
};

std::size_t slotOf(const views::Element* element, std::size_t mask) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    h ^= h >> 17;
    h *= 0x9e3779b97f4a7c15ULL;
    return static_cast<std::size_t>(h >> 32) & mask;
}

} // namespace

// What the layout reads of each kind of element (layout_*.cpp), and the contents of the
// elements below it.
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
    KeyBuilder b(element.node.index());
    ProposalReads reads;
    // A stack offers each child a part of its own proposal along its axis, and its own
    // breadth across; the stack's size depends on what its children read there.
    auto children = [&](const std::vector<views::Element>& list, StackAxis axis) {
        b.add(std::uint64_t(list.size()));
        for (const views::Element& child : list) {
            const Content c = of(child);
            b.add(c.key);
            reads = reads | ProposalReads::uniform(c.reads.width(axis), c.reads.height(axis));
        }
    };
    // A modifier that hands its proposal on unchanged, and its stack axis, to its content.
    auto content = [&](const views::Element& inner) {
        const Content c = of(inner);
        b.add(c.key);
        reads = c.reads;
        return c;
    };
    std::visit(views::Overloaded{
                   [&](const views::Text& t) {
                       b.add(std::string_view(t.source.value));
                       b.add(t.source.localizable);
                       b.add(std::uint64_t(t.source.arguments.size()));
                       for (const views::TextArgument& argument : t.source.arguments) {
                           b.add(std::uint64_t(argument.index()));
                           std::visit(
                               views::Overloaded{
                                   [&](std::int64_t n) { b.add(static_cast<std::uint64_t>(n)); },
                                   [&](const std::string& s) { b.add(std::string_view(s)); },
                               },
                               argument);
                       }
                       b.add(t.font);
                       b.add(t.weight);
                       b.add(t.lineLimit);
                       b.add(t.fixedSize);
                       b.add(t.tracking);
                       b.add(t.minimumScaleFactor);
                       b.add(t.multilineAlignment);
                       // A text wraps at the width it is offered, unless at its fixed size.
                       reads = ProposalReads::uniform(!t.fixedSize, false);
                   },
                   // A shape takes what it is offered.
                   [&](const views::Shape&) { reads = ProposalReads::uniform(true, true); },
                   [&](const views::VStack& s) {
                       b.add(s.alignment);
                       b.add(s.spacing);
                       children(s.children, StackAxis::vertical);
                   },
                   [&](const views::HStack& s) {
                       b.add(s.alignment);
                       b.add(s.spacing);
                       children(s.children, StackAxis::horizontal);
                   },
                   [&](const views::ZStack& s) {
                       b.add(s.alignment);
                       children(s.children, StackAxis::none);
                   },
                   [&](const views::Spacer& s) {
                       b.add(s.minLength);
                       reads = ProposalReads::spacer();
                   },
                   [&](const views::Frame& f) {
                       const Content c = of(*f.content);
                       b.add(c.key);
                       b.add(f.width);
                       b.add(f.height);
                       b.add(f.maxWidthInfinity);
                       b.add(f.maxHeightInfinity);
                       b.add(f.alignment);
                       // A fixed length is all the content is offered along it; a maximum
                       // of all the space takes the whole offer.
                       reads = ProposalReads::uniform(
                           !f.width && (f.maxWidthInfinity || c.reads.width(StackAxis::none)),
                           !f.height && (f.maxHeightInfinity || c.reads.height(StackAxis::none)));
                   },
                   [&](const views::Padding& p) {
                       content(*p.content);
                       b.add(p.top);
                       b.add(p.leading);
                       b.add(p.bottom);
                       b.add(p.trailing);
                   },
                   [&](const views::Offset& o) {
                       content(*o.content);
                       b.add(o.dx);
                       b.add(o.dy);
                   },
                   // The overlay is offered exactly the size its content takes.
                   [&](const views::Overlay& o) {
                       content(*o.content);
                       b.add(of(*o.overlay).key);
                       b.add(o.alignment);
                   },
                   // Fixed along a dimension, the content is offered nothing there.
                   [&](const views::FixedSize& f) {
                       content(*f.content);
                       b.add(f.horizontal);
                       b.add(f.vertical);
                       if (f.horizontal) {
                           reads = reads.withoutWidth();
                       }
                       if (f.vertical) {
                           reads = reads.withoutHeight();
                       }
                   },
                   // These take their content's layout unchanged.
                   [&](const views::Background& x) { content(*x.content); },
                   [&](const views::HitShape& x) { content(*x.content); },
                   [&](const views::Opacity& x) { content(*x.content); },
                   [&](const views::Link& x) { content(*x.label); },
                   [&](const views::IntentButton& x) { content(*x.label); },
               },
               element.node);
    if (2 * (used_ + 1) > slots_.size()) {
        grow();
    }
    mask = slots_.size() - 1;
    std::size_t i = slotOf(&element, mask);
    while (slots_[i].element) {
        i = (i + 1) & mask;
    }
    slots_[i] = {&element, {b.key(), reads}};
    ++used_;
    return slots_[i].content;
}

void ContentKeys::grow() {
    std::vector<Slot> old(slots_.size() * 2);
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

std::uint64_t LayoutAnswers::hash(const Key& key) {
    std::uint64_t h = key.content.first;
    h ^= std::bit_cast<std::uint64_t>(key.width) * 0x9e3779b97f4a7c15ULL;
    h = std::rotl(h, 29) ^ std::bit_cast<std::uint64_t>(key.height) * 0xbf58476d1ce4e5b9ULL;
    h ^= static_cast<std::uint64_t>(key.axis);
    // Bring the high bits down before masking.
    h ^= h >> 31;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 32;
    return h;
}

namespace {

std::uint64_t tagged(std::uint64_t hash, std::size_t entry) {
    return (hash & 0xffffffff00000000ULL) | static_cast<std::uint64_t>(entry + 1);
}

} // namespace

const Measured* LayoutAnswers::find(const Key& key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = hash & 0xffffffff00000000ULL;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) {
            return nullptr;
        }
        if ((slot & 0xffffffff00000000ULL) == tag) {
            const Entry& entry = entries_[(slot & 0xffffffffULL) - 1];
            if (entry.key == key) {
                return &entry.value;
            }
        }
    }
}

// The table is kept at most half full, so that probes stay short.
void LayoutAnswers::insert(const Key& key, std::uint64_t hash, const Measured& value) {
    if (2 * (entries_.size() + 1) > slots_.size()) {
        grow();
    }
    entries_.push_back({key, value});
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = tagged(hash, entries_.size() - 1);
}

void LayoutAnswers::grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot == 0) {
            continue;
        }
        const std::size_t e = (slot & 0xffffffffULL) - 1;
        std::size_t i = hash(entries_[e].key) & mask;
        while (slots_[i] != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
}

void LayoutAnswers::clear() {
    entries_.clear();
    slots_.assign(kInitialSlots, 0);
}

} // namespace host::detail
