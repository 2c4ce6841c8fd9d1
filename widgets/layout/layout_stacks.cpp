#include "widgets/layout/layout_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace host::detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Lengths are sums and differences of measured lengths; a hundredth of a point is noise.
constexpr double kLengthSlack = 0.01;

double spacerMinimum(const views::Element& element) {
    return element.as<views::Spacer>().minLength.value_or(kDefaultSpacerLength);
}

} // namespace

// What a stack's layout needs to know of the stack: its axis, children, gap and how it
// aligns them across its axis.
struct StackSpec {
    bool horizontal = false;
    const std::vector<views::Element>& children;
    double gap = 0;
    views::VerticalAlignment rowAlignment = views::VerticalAlignment::center;
    views::HorizontalAlignment columnAlignment = views::HorizontalAlignment::center;
};

namespace {

// Up to kInPlace items held in place, more on the heap: a stack has a handful of children,
// and a layout lays out hundreds of stacks.
template <typename T, std::size_t kInPlace> class ShortArray {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    explicit ShortArray(std::size_t n) {
        if (n > kInPlace) {
            heap_ = std::make_unique<T[]>(n);
            data_ = heap_.get();
        } else {
            data_ = std::uninitialized_value_construct_n(reinterpret_cast<T*>(inPlace_), n) - n;
        }
    }
    ShortArray(const ShortArray&) = delete;
    ShortArray& operator=(const ShortArray&) = delete;

    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    alignas(T) std::byte inPlace_[kInPlace * sizeof(T)];
    std::unique_ptr<T[]> heap_;
    T* data_ = nullptr;
};

} // namespace

// One stack laid out for one proposal, step by step: spacers set aside, the other children
// in order of flexibility, the main axis shared out among them and then the spacers, the
// cross axis, alignment and baselines, placement.
class StackLayout {
public:
    StackLayout(LayoutEngine& engine, const StackSpec& spec, ProposedSize proposal)
        : engine_(engine), spec_(spec), n_(spec.children.size()),
          axis_(spec.horizontal ? StackAxis::horizontal : StackAxis::vertical),
          proposedMain_(spec.horizontal ? proposal.width : proposal.height),
          proposedCross_(spec.horizontal ? proposal.height : proposal.width),
          totalGap_(spec.gap * static_cast<double>(n_ - 1)), children_(n_), order_(n_) {
        for (std::size_t i = 0; i < n_; ++i) {
            children_[i].content = engine_.keys_.of(spec_.children[i]);
        }
    }

    Measured run(Point origin, LayoutNode* out) {
        if (!proposedMain_ || std::isinf(*proposedMain_)) {
            askEveryChildTheSame();
        } else {
            setSpacersAside();
            const double available = *proposedMain_ - totalGap_ - spacerMinimums_;
            // With nothing to share every child is offered nothing, whatever the order; the
            // ordering and the ideal lengths are needed only when there is room to divide.
            const bool room = available > 0;
            if (room) {
                orderByFlexibility();
            }
            shareMainAxis(available, room);
        }
        const double mainTotal = mainAxisTotal();
        double crossTotal = crossAxisTotal();
        if (out) {
            fillCrossAxis(crossTotal);
        }
        const double baseline = alignAcross(crossTotal);
        if (out) {
            placeChildren(origin, out);
        }
        const Size size =
            spec_.horizontal ? Size{mainTotal, crossTotal} : Size{crossTotal, mainTotal};
        return {size, baseline};
    }

private:
    // What the steps work out for each child.
    struct Child {
        Content content;
        ProposedSize proposal;
        Measured size;
        double crossOffset = 0;
        double flexibility = 0;
        double ideal = 0;
    };

    double mainOf(Size s) const { return spec_.horizontal ? s.width : s.height; }
    double crossOf(Size s) const { return spec_.horizontal ? s.height : s.width; }
    ProposedSize make(std::optional<double> main, std::optional<double> cross) const {
        return spec_.horizontal ? ProposedSize{main, cross} : ProposedSize{cross, main};
    }
    Measured measure(std::size_t i, ProposedSize proposal) {
        return engine_.measure(spec_.children[i], children_[i].content, proposal, axis_);
    }

    // Asked for its ideal (or largest) length, every child is asked the same.
    void askEveryChildTheSame() {
        for (std::size_t i = 0; i < n_; ++i) {
            children_[i].proposal = make(proposedMain_, proposedCross_);
            children_[i].size = measure(i, children_[i].proposal);
        }
    }

    // Spacers keep their minimum lengths aside and share what the others leave. The others
    // come first in order_, then the spacers in the order they stand.
    void setSpacersAside() {
        std::size_t spacer = n_;
        for (std::size_t i = 0; i < n_; ++i) {
            if (spec_.children[i].is<views::Spacer>()) {
                order_[--spacer] = i;
                spacerMinimums_ += spacerMinimum(spec_.children[i]);
            } else {
                order_[others_++] = i;
            }
        }
        std::reverse(&order_[others_], &order_[0] + n_);
    }

    // From the least to the most flexible child (flexibility: how much more a child takes
    // when offered everything than when offered nothing), keeping the order among equals.
    void orderByFlexibility() {
        for (std::size_t k = 0; k < others_; ++k) {
            const std::size_t i = order_[k];
            const double least = mainOf(measure(i, make(0, proposedCross_)).size);
            const double most = mainOf(measure(i, make(kInfinity, proposedCross_)).size);
            children_[i].flexibility = std::isinf(most) ? kInfinity : most - least;
        }
        // A stable insertion sort: a stack has a handful of children.
        for (std::size_t k = 1; k < others_; ++k) {
            const std::size_t moving = order_[k];
            std::size_t j = k;
            for (; j > 0 && children_[moving].flexibility < children_[order_[j - 1]].flexibility;
                 --j) {
                order_[j] = order_[j - 1];
            }
            order_[j] = moving;
        }
    }

    // Each child in order is offered an equal share of what is left. While what is left
    // still holds the ideal lengths of all the children not yet placed, none is offered less
    // than its own ideal length, so a stack offered its ideal length lays out exactly as at
    // its ideal size. The spacers then share what the others left, their minimums included.
    void shareMainAxis(double available, bool room) {
        double idealLeft = kInfinity;
        if (room) {
            idealLeft = 0;
            for (std::size_t k = 0; k < others_; ++k) {
                Child& c = children_[order_[k]];
                c.ideal = mainOf(measure(order_[k], make(std::nullopt, proposedCross_)).size);
                idealLeft += c.ideal;
            }
        }
        double remaining = available;
        std::size_t left = others_;
        for (std::size_t k = 0; k < others_; ++k) {
            Child& c = children_[order_[k]];
            double share = std::max(0.0, remaining / static_cast<double>(left));
            if (idealLeft <= remaining + kLengthSlack) {
                share = std::max(share, c.ideal);
            }
            c.proposal = make(share, proposedCross_);
            c.size = measure(order_[k], c.proposal);
            remaining -= mainOf(c.size.size);
            idealLeft -= c.ideal;
            --left;
        }
        remaining += spacerMinimums_;
        left = n_ - others_;
        for (std::size_t k = others_; k < n_; ++k) {
            Child& c = children_[order_[k]];
            const double share = std::max(0.0, remaining / static_cast<double>(left));
            c.proposal = make(share, proposedCross_);
            c.size = measure(order_[k], c.proposal);
            remaining -= mainOf(c.size.size);
            --left;
        }
    }

    double mainAxisTotal() const {
        double total = totalGap_;
        for (std::size_t i = 0; i < n_; ++i) {
            total += mainOf(children_[i].size.size);
        }
        return total;
    }

    double crossAxisTotal() const {
        double total = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            total = std::max(total, crossOf(children_[i].size.size));
        }
        return total;
    }

    // Placed, every child is offered the stack's own breadth, so that a shape grows to the
    // height of the row it stands in when the row takes its ideal height.
    void fillCrossAxis(double crossTotal) {
        for (std::size_t i = 0; i < n_; ++i) {
            Child& c = children_[i];
            c.proposal = make(spec_.horizontal ? c.proposal.width : c.proposal.height, crossTotal);
            c.size = measure(i, c.proposal);
        }
    }

    // Where each child sits across the axis, and the stack's first baseline. Aligned on their
    // first text baselines, the children may reach further down than the tallest one.
    double alignAcross(double& crossTotal) {
        if (spec_.horizontal && spec_.rowAlignment == views::VerticalAlignment::firstTextBaseline) {
            double highest = 0;
            for (std::size_t i = 0; i < n_; ++i) {
                highest = std::max(highest, children_[i].size.baseline);
            }
            for (std::size_t i = 0; i < n_; ++i) {
                Child& c = children_[i];
                c.crossOffset = highest - c.size.baseline;
                crossTotal = std::max(crossTotal, c.crossOffset + c.size.size.height);
            }
            return highest;
        }
        for (std::size_t i = 0; i < n_; ++i) {
            Child& c = children_[i];
            c.crossOffset = spec_.horizontal
                                ? alignOffset(crossTotal, c.size.size.height, spec_.rowAlignment)
                                : alignOffset(crossTotal, c.size.size.width, spec_.columnAlignment);
        }
        const Child& first = children_[0];
        return spec_.horizontal ? first.crossOffset + first.size.baseline : first.size.baseline;
    }

    void placeChildren(Point origin, LayoutNode* out) {
        out->children.reserve(out->children.size() + n_);
        double position = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            const Child& c = children_[i];
            const Point at = spec_.horizontal
                                 ? Point{origin.x + position, origin.y + c.crossOffset}
                                 : Point{origin.x + c.crossOffset, origin.y + position};
            engine_.child(spec_.children[i], c.proposal, at, out, axis_);
            position += mainOf(c.size.size) + spec_.gap;
        }
    }

    static constexpr std::size_t kInPlace = 12;

    LayoutEngine& engine_;
    const StackSpec& spec_;
    const std::size_t n_;
    const StackAxis axis_;
    const std::optional<double> proposedMain_;
    const std::optional<double> proposedCross_;
    const double totalGap_;
    ShortArray<Child, kInPlace> children_;
    // The children other than spacers, least flexible first once ordered, then the spacers.
    ShortArray<std::size_t, kInPlace> order_;
    std::size_t others_ = 0;
    double spacerMinimums_ = 0;
};

namespace {

Measured layOutStack(LayoutEngine& engine, const StackSpec& spec, ProposedSize proposal,
                     Point origin, LayoutNode* out) {
    if (spec.children.empty()) {
        return {};
    }
    return StackLayout(engine, spec, proposal).run(origin, out);
}

} // namespace

// What a stack's layout reads: its alignment, its spacing and its children, each offered a
// part of the stack's proposal along its axis and its breadth across.
Content layoutContent(const views::VStack& stack, ContentKeys& keys) {
    const auto& [alignment, spacing, children] = stack;
    ContentBuilder b(keys, stack);
    b.add(alignment, spacing);
    return b.done(b.children(children, StackAxis::vertical));
}

Content layoutContent(const views::HStack& stack, ContentKeys& keys) {
    const auto& [alignment, spacing, children] = stack;
    ContentBuilder b(keys, stack);
    b.add(alignment, spacing);
    return b.done(b.children(children, StackAxis::horizontal));
}

// A layered stack offers every child its whole proposal.
Content layoutContent(const views::ZStack& stack, ContentKeys& keys) {
    const auto& [alignment, children] = stack;
    ContentBuilder b(keys, stack);
    b.add(alignment);
    return b.done(b.children(children, StackAxis::none));
}

Measured LayoutEngine::layoutStack(const views::VStack& stack, ProposedSize proposal, Point origin,
                                   LayoutNode* out) {
    const StackSpec spec{false, stack.children, stack.spacing.value_or(kDefaultSpacing),
                         views::VerticalAlignment::center, stack.alignment};
    return layOutStack(*this, spec, proposal, origin, out);
}

Measured LayoutEngine::layoutStack(const views::HStack& stack, ProposedSize proposal, Point origin,
                                   LayoutNode* out) {
    const StackSpec spec{true, stack.children, stack.spacing.value_or(kDefaultSpacing),
                         stack.alignment, views::HorizontalAlignment::center};
    return layOutStack(*this, spec, proposal, origin, out);
}

// Every child is offered the whole proposal; the stack is as large as its largest child in
// each direction, and each child sits in it at the stack's alignment.
Measured LayoutEngine::layoutZStack(const views::ZStack& stack, ProposedSize proposal, Point origin,
                                    LayoutNode* out) {
    if (stack.children.empty()) {
        return {};
    }
    const std::size_t n = stack.children.size();
    ShortArray<Measured, 8> sizes(n);
    Size total;
    for (std::size_t i = 0; i < n; ++i) {
        sizes[i] = measure(stack.children[i], proposal);
        total.width = std::max(total.width, sizes[i].size.width);
        total.height = std::max(total.height, sizes[i].size.height);
    }
    const double firstY = alignOffset(total.height, sizes[0].size.height, stack.alignment.vertical);
    if (out) {
        out->children.reserve(out->children.size() + stack.children.size());
        for (std::size_t i = 0; i < stack.children.size(); ++i) {
            const Point at{origin.x + alignOffset(total.width, sizes[i].size.width,
                                                  stack.alignment.horizontal),
                           origin.y + alignOffset(total.height, sizes[i].size.height,
                                                  stack.alignment.vertical)};
            child(stack.children[i], proposal, at, out);
        }
    }
    return {total, firstY + sizes[0].baseline};
}

} // namespace host::detail
