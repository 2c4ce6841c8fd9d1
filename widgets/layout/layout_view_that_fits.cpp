#include "widgets/layout/layout_engine.h"

#include <cmath>
#include <functional>

namespace host::detail {
namespace {

bool constrainsWidth(views::Axes axes) {
    return axes != views::Axes::vertical;
}
bool constrainsHeight(views::Axes axes) {
    return axes != views::Axes::horizontal;
}

// A length offered to be kept to: given and finite.
bool limits(std::optional<double> length) {
    return length && std::isfinite(*length);
}

bool anyTextCut(const LayoutNode& node) {
    if (node.text && node.text->metrics.truncated) {
        return true;
    }
    for (const LayoutNode& child : node.children) {
        if (anyTextCut(child)) {
            return true;
        }
    }
    return false;
}

} // namespace

// What a ViewThatFits's layout reads: its axes and alternatives, and the proposal along its
// axes, which it holds each alternative against.
Content layoutContent(const views::ViewThatFits& fits, ContentKeys& keys) {
    const auto& [axes, children] = fits;
    ContentBuilder b(keys, fits);
    b.add(axes);
    const ProposalReads reads = b.children(children, StackAxis::none);
    return b.done(reads | ProposalReads::uniform(constrainsWidth(axes), constrainsHeight(axes)));
}

// Whether `alternative`, laid out in `proposal`, keeps within it along the axes asked and
// shows all its texts (shrunk as they may be, none cut short).
bool LayoutEngine::fitsIn(const views::Element& alternative, ProposedSize proposal, bool width,
                          bool height) {
    LayoutNode trial;
    const Measured measured = place(alternative, proposal, {}, trial);
    // Lengths are sums and differences of measured lengths; a hundredth of a point is noise.
    constexpr double kSlack = 0.01;
    if (width && measured.size.width > *proposal.width + kSlack) {
        return false;
    }
    if (height && measured.size.height > *proposal.height + kSlack) {
        return false;
    }
    return !anyTextCut(trial);
}

// The first alternative that fits the proposal along the axes, the last when none does; with
// no limit along them, the first. It takes the size and place of the alternative chosen.
Measured LayoutEngine::layoutViewThatFits(const views::ViewThatFits& fits, ProposedSize proposal,
                                          Point origin, LayoutNode* out) {
    if (fits.children.empty()) {
        return {};
    }
    const bool width = constrainsWidth(fits.axes) && limits(proposal.width);
    const bool height = constrainsHeight(fits.axes) && limits(proposal.height);
    std::size_t chosen = 0;
    if (width || height) {
        // Trying an alternative lays it out whole, so each choice is made once per proposal:
        // alternatives that hold others are then laid out in time that grows with their size,
        // not with the product of the choices nested in them.
        const ChoiceKey key{&fits, width ? *proposal.width : -1, height ? *proposal.height : -1};
        if (const auto found = choices_.find(key); found != choices_.end()) {
            chosen = found->second;
        } else {
            while (chosen + 1 < fits.children.size() &&
                   !fitsIn(fits.children[chosen], proposal, width, height)) {
                ++chosen;
            }
            choices_.emplace(key, chosen);
        }
    }
    return child(fits.children[chosen], proposal, origin, out);
}

} // namespace host::detail
