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

// A stack offers its children what is left along its axis, from the least to the most
// flexible child (flexibility: how much more a child takes when offered everything than
// when offered nothing), each getting an equal share of the rest. Spacers keep their
// minimum lengths aside and share what the others leave.
Measured LayoutEngine::layoutStack(const views::Element& element, ProposedSize proposal,
                                   Point origin, LayoutNode* out) {
    const auto* hstack = element.getIf<views::HStack>();
    const auto* vstack = element.getIf<views::VStack>();
    const bool horizontal = hstack != nullptr;
    const std::vector<views::Element>& children = horizontal ? hstack->children : vstack->children;
    const double gap = (horizontal ? hstack->spacing : vstack->spacing).value_or(kDefaultSpacing);
    const StackAxis axis = horizontal ? StackAxis::horizontal : StackAxis::vertical;

    auto mainOf = [&](Size s) { return horizontal ? s.width : s.height; };
    auto crossOf = [&](Size s) { return horizontal ? s.height : s.width; };
    auto make = [&](std::optional<double> main, std::optional<double> cross) {
        return horizontal ? ProposedSize{main, cross} : ProposedSize{cross, main};
    };
    const std::optional<double> proposedMain = horizontal ? proposal.width : proposal.height;
    const std::optional<double> proposedCross = horizontal ? proposal.height : proposal.width;

    const std::size_t n = children.size();
    if (n == 0)
        return {};
    const double totalGap = gap * static_cast<double>(n - 1);
    // A stack's scratch lists live on the stack: layout asks for many sizes, and most stacks
    // have a handful of children.
    std::array<std::byte, 2048> scratch;
    std::pmr::monotonic_buffer_resource arena(scratch.data(), scratch.size());
    std::pmr::vector<ProposedSize> proposals(n, &arena);
    std::pmr::vector<Measured> sizes(n, &arena);

    if (!proposedMain || std::isinf(*proposedMain)) {
        // Asked for its ideal (or largest) length, every child is asked the same.
        for (std::size_t i = 0; i < n; ++i) {
            proposals[i] = make(proposedMain, proposedCross);
            sizes[i] = measure(children[i], proposals[i], axis);
        }
    } else {
        std::pmr::vector<std::size_t> others(&arena);
        std::pmr::vector<std::size_t> spacers(&arena);
        double spacerMinimums = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (children[i].is<views::Spacer>()) {
                spacers.push_back(i);
                spacerMinimums += spacerMinimum(children[i]);
            } else {
                others.push_back(i);
            }
        }
        const double available = *proposedMain - totalGap - spacerMinimums;
        std::pmr::vector<double> flexibility(n, 0, &arena);
        // With nothing to share every child is offered nothing, whatever the order; the
        // ordering and the ideal lengths are needed only when there is room to divide.
        const bool room = available > 0;
        for (std::size_t i : others) {
            if (!room)
                break;
            const double least = mainOf(measure(children[i], make(0, proposedCross), axis).size);
            const double most =
                mainOf(measure(children[i], make(kInfinity, proposedCross), axis).size);
            flexibility[i] = std::isinf(most) ? kInfinity : most - least;
        }
        // A stable insertion sort: a stack has a handful of children, and std::stable_sort
        // would take its buffer from the heap.
        for (std::size_t k = 1; k < others.size(); ++k) {
            const std::size_t moving = others[k];
            std::size_t j = k;
            for (; j > 0 && flexibility[moving] < flexibility[others[j - 1]]; --j)
                others[j] = others[j - 1];
            others[j] = moving;
        }
        // While what is left still holds the ideal lengths of all the children not yet
        // placed, none is offered less than its own ideal length, so a stack offered its
        // ideal length lays out exactly as at its ideal size.
        std::pmr::vector<double> ideal(n, 0, &arena);
        double idealLeft = 0;
        for (std::size_t i : others) {
            if (!room)
                break;
            ideal[i] = mainOf(measure(children[i], make(std::nullopt, proposedCross), axis).size);
            idealLeft += ideal[i];
        }
        if (!room)
            idealLeft = kInfinity;
        double remaining = available;
        std::size_t left = others.size();
        for (std::size_t i : others) {
            double share = std::max(0.0, remaining / static_cast<double>(left));
            if (idealLeft <= remaining + kLengthSlack)
                share = std::max(share, ideal[i]);
            proposals[i] = make(share, proposedCross);
            sizes[i] = measure(children[i], proposals[i], axis);
            remaining -= mainOf(sizes[i].size);
            idealLeft -= ideal[i];
            --left;
        }
        remaining += spacerMinimums;
        left = spacers.size();
        for (std::size_t i : spacers) {
            const double share = std::max(0.0, remaining / static_cast<double>(left));
            proposals[i] = make(share, proposedCross);
            sizes[i] = measure(children[i], proposals[i], axis);
            remaining -= mainOf(sizes[i].size);
            --left;
        }
    }

    double mainTotal = totalGap;
    double crossTotal = 0;
    for (const Measured& m : sizes) {
        mainTotal += mainOf(m.size);
        crossTotal = std::max(crossTotal, crossOf(m.size));
    }
    if (out) {
        // Placed, every child is offered the stack's own breadth, so that a shape grows to
        // the height of the row it stands in when the row takes its ideal height.
        for (std::size_t i = 0; i < n; ++i) {
            proposals[i] = make(horizontal ? proposals[i].width : proposals[i].height, crossTotal);
            sizes[i] = measure(children[i], proposals[i], axis);
        }
    }

    // Cross-axis placement.
    std::pmr::vector<double> crossOffsets(n, 0, &arena);
    double baseline = 0;
    if (horizontal && hstack->alignment == views::VerticalAlignment::firstTextBaseline) {
        double highest = 0;
        for (const Measured& m : sizes)
            highest = std::max(highest, m.baseline);
        for (std::size_t i = 0; i < n; ++i) {
            crossOffsets[i] = highest - sizes[i].baseline;
            crossTotal = std::max(crossTotal, crossOffsets[i] + sizes[i].size.height);
        }
        baseline = highest;
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            crossOffsets[i] = horizontal
                                  ? alignOffset(crossTotal, sizes[i].size.height, hstack->alignment)
                                  : alignOffset(crossTotal, sizes[i].size.width, vstack->alignment);
        }
        baseline = horizontal ? crossOffsets[0] + sizes[0].baseline : sizes[0].baseline;
    }

    if (out) {
        out->children.reserve(out->children.size() + n);
        double position = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Point at = horizontal ? Point{origin.x + position, origin.y + crossOffsets[i]}
                                        : Point{origin.x + crossOffsets[i], origin.y + position};
            child(children[i], proposals[i], at, out, axis);
            position += mainOf(sizes[i].size) + gap;
        }
    }
    const Size size = horizontal ? Size{mainTotal, crossTotal} : Size{crossTotal, mainTotal};
    return {size, baseline};
}

// Every child is offered the whole proposal; the stack is as large as its largest child in
// each direction, and each child sits in it at the stack's alignment.
Measured LayoutEngine::layoutZStack(const views::ZStack& stack, ProposedSize proposal, Point origin,
                                    LayoutNode* out) {
    if (stack.children.empty())
        return {};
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
