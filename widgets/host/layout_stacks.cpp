#include "widgets/host/layout_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory_resource>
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

// One stack laid out for one proposal, step by step: spacers set aside, the other children
// in order of flexibility, the main axis shared out among them and then the spacers, the
// cross axis, alignment and baselines, placement. Its lists live in the caller's arena.
class StackLayout {
public:
    StackLayout(LayoutEngine& engine, const StackSpec& spec, ProposedSize proposal,
                std::pmr::memory_resource* arena)
        : engine_(engine), spec_(spec), n_(spec.children.size()),
          axis_(spec.horizontal ? StackAxis::horizontal : StackAxis::vertical),
          proposedMain_(spec.horizontal ? proposal.width : proposal.height),
          proposedCross_(spec.horizontal ? proposal.height : proposal.width),
          totalGap_(spec.gap * static_cast<double>(n_ - 1)), arena_(arena), proposals_(n_, arena),
          sizes_(n_, arena), others_(arena), spacers_(arena), crossOffsets_(n_, 0, arena) {}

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
    double mainOf(Size s) const { return spec_.horizontal ? s.width : s.height; }
    double crossOf(Size s) const { return spec_.horizontal ? s.height : s.width; }
    ProposedSize make(std::optional<double> main, std::optional<double> cross) const {
        return spec_.horizontal ? ProposedSize{main, cross} : ProposedSize{cross, main};
    }
    Measured measure(std::size_t i, ProposedSize proposal) {
        return engine_.measure(spec_.children[i], proposal, axis_);
    }

    // Asked for its ideal (or largest) length, every child is asked the same.
    void askEveryChildTheSame() {
        for (std::size_t i = 0; i < n_; ++i) {
            proposals_[i] = make(proposedMain_, proposedCross_);
            sizes_[i] = measure(i, proposals_[i]);
        }
    }

    // Spacers keep their minimum lengths aside and share what the others leave.
    void setSpacersAside() {
        for (std::size_t i = 0; i < n_; ++i) {
            if (spec_.children[i].is<views::Spacer>()) {
                spacers_.push_back(i);
                spacerMinimums_ += spacerMinimum(spec_.children[i]);
            } else {
                others_.push_back(i);
            }
        }
    }

    // From the least to the most flexible child (flexibility: how much more a child takes
    // when offered everything than when offered nothing), keeping the order among equals.
    void orderByFlexibility() {
        std::pmr::vector<double> flexibility(n_, 0, arena_);
        for (std::size_t i : others_) {
            const double least = mainOf(measure(i, make(0, proposedCross_)).size);
            const double most = mainOf(measure(i, make(kInfinity, proposedCross_)).size);
            flexibility[i] = std::isinf(most) ? kInfinity : most - least;
        }
        // A stable insertion sort: a stack has a handful of children, and std::stable_sort
        // would take its buffer from the heap.
        for (std::size_t k = 1; k < others_.size(); ++k) {
            const std::size_t moving = others_[k];
            std::size_t j = k;
            for (; j > 0 && flexibility[moving] < flexibility[others_[j - 1]]; --j) {
                others_[j] = others_[j - 1];
            }
            others_[j] = moving;
        }
    }

    // Each child in order is offered an equal share of what is left. While what is left
    // still holds the ideal lengths of all the children not yet placed, none is offered less
    // than its own ideal length, so a stack offered its ideal length lays out exactly as at
    // its ideal size. The spacers then share what the others left, their minimums included.
    void shareMainAxis(double available, bool room) {
        std::pmr::vector<double> ideal(n_, 0, arena_);
        double idealLeft = kInfinity;
        if (room) {
            idealLeft = 0;
            for (std::size_t i : others_) {
                ideal[i] = mainOf(measure(i, make(std::nullopt, proposedCross_)).size);
                idealLeft += ideal[i];
            }
        }
        double remaining = available;
        std::size_t left = others_.size();
        for (std::size_t i : others_) {
            double share = std::max(0.0, remaining / static_cast<double>(left));
            if (idealLeft <= remaining + kLengthSlack) {
                share = std::max(share, ideal[i]);
            }
            proposals_[i] = make(share, proposedCross_);
            sizes_[i] = measure(i, proposals_[i]);
            remaining -= mainOf(sizes_[i].size);
            idealLeft -= ideal[i];
            --left;
        }
        remaining += spacerMinimums_;
        left = spacers_.size();
        for (std::size_t i : spacers_) {
            const double share = std::max(0.0, remaining / static_cast<double>(left));
            proposals_[i] = make(share, proposedCross_);
            sizes_[i] = measure(i, proposals_[i]);
            remaining -= mainOf(sizes_[i].size);
            --left;
        }
    }

    double mainAxisTotal() const {
        double total = totalGap_;
        for (const Measured& m : sizes_) {
            total += mainOf(m.size);
        }
        return total;
    }

    double crossAxisTotal() const {
        double total = 0;
        for (const Measured& m : sizes_) {
            total = std::max(total, crossOf(m.size));
        }
        return total;
    }

    // Placed, every child is offered the stack's own breadth, so that a shape grows to the
    // height of the row it stands in when the row takes its ideal height.
    void fillCrossAxis(double crossTotal) {
        for (std::size_t i = 0; i < n_; ++i) {
            proposals_[i] =
                make(spec_.horizontal ? proposals_[i].width : proposals_[i].height, crossTotal);
            sizes_[i] = measure(i, proposals_[i]);
        }
    }

    // Where each child sits across the axis, and the stack's first baseline. Aligned on their
    // first text baselines, the children may reach further down than the tallest one.
    double alignAcross(double& crossTotal) {
        if (spec_.horizontal && spec_.rowAlignment == views::VerticalAlignment::firstTextBaseline) {
            double highest = 0;
            for (const Measured& m : sizes_) {
                highest = std::max(highest, m.baseline);
            }
            for (std::size_t i = 0; i < n_; ++i) {
                crossOffsets_[i] = highest - sizes_[i].baseline;
                crossTotal = std::max(crossTotal, crossOffsets_[i] + sizes_[i].size.height);
            }
            return highest;
        }
        for (std::size_t i = 0; i < n_; ++i) {
            crossOffsets_[i] =
                spec_.horizontal
                    ? alignOffset(crossTotal, sizes_[i].size.height, spec_.rowAlignment)
                    : alignOffset(crossTotal, sizes_[i].size.width, spec_.columnAlignment);
        }
        return spec_.horizontal ? crossOffsets_[0] + sizes_[0].baseline : sizes_[0].baseline;
    }

    void placeChildren(Point origin, LayoutNode* out) {
        out->children.reserve(out->children.size() + n_);
        double position = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            const Point at = spec_.horizontal
                                 ? Point{origin.x + position, origin.y + crossOffsets_[i]}
                                 : Point{origin.x + crossOffsets_[i], origin.y + position};
            engine_.child(spec_.children[i], proposals_[i], at, out, axis_);
            position += mainOf(sizes_[i].size) + spec_.gap;
        }
    }

    LayoutEngine& engine_;
    const StackSpec& spec_;
    const std::size_t n_;
    const StackAxis axis_;
    const std::optional<double> proposedMain_;
    const std::optional<double> proposedCross_;
    const double totalGap_;
    std::pmr::memory_resource* arena_;
    std::pmr::vector<ProposedSize> proposals_;
    std::pmr::vector<Measured> sizes_;
    std::pmr::vector<std::size_t> others_;
    std::pmr::vector<std::size_t> spacers_;
    double spacerMinimums_ = 0;
    std::pmr::vector<double> crossOffsets_;
};

namespace {

Measured layOutStack(LayoutEngine& engine, const StackSpec& spec, ProposedSize proposal,
                     Point origin, LayoutNode* out) {
    if (spec.children.empty()) {
        return {};
    }
    // A stack's scratch lists live on the stack: layout asks for many sizes, and most stacks
    // have a handful of children.
    std::array<std::byte, 2048> scratch;
    std::pmr::monotonic_buffer_resource arena(scratch.data(), scratch.size());
    return StackLayout(engine, spec, proposal, &arena).run(origin, out);
}

} // namespace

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
    std::array<std::byte, 1024> scratch;
    std::pmr::monotonic_buffer_resource arena(scratch.data(), scratch.size());
    std::pmr::vector<Measured> sizes(&arena);
    Size total;
    for (const views::Element& element : stack.children) {
        sizes.push_back(measure(element, proposal));
        total.width = std::max(total.width, sizes.back().size.width);
        total.height = std::max(total.height, sizes.back().size.height);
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
