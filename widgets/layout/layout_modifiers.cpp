#include "widgets/layout/layout_engine.h"

#include <algorithm>
#include <cmath>

namespace host::detail {
namespace {

std::optional<double> shrink(std::optional<double> length, double by) {
    if (!length) {
        return std::nullopt;
    }
    return std::max(0.0, *length - by);
}

// One axis of a frame: a fixed length is offered to the content and taken; a maximum of all
// the space takes the whole offer (never less than the content); otherwise the content's.
double frameLength(std::optional<double> fixed, bool infinite, std::optional<double> offered,
                   double content) {
    if (fixed) {
        return *fixed;
    }
    if (infinite && offered) {
        return std::max(*offered, content);
    }
    return content;
}

} // namespace

Measured LayoutEngine::layoutFrame(const views::Frame& frame, ProposedSize proposal, Point origin,
                                   LayoutNode* out) {
    ProposedSize inner{frame.width ? frame.width : proposal.width,
                       frame.height ? frame.height : proposal.height};
    if (inner.width) {
        inner.width = std::max(0.0, *inner.width);
    }
    if (inner.height) {
        inner.height = std::max(0.0, *inner.height);
    }
    const Measured content = measure(*frame.content, inner);
    const Size size{
        frameLength(frame.width, frame.maxWidthInfinity, proposal.width, content.size.width),
        frameLength(frame.height, frame.maxHeightInfinity, proposal.height, content.size.height)};
    const double dx = alignOffset(size.width, content.size.width, frame.alignment.horizontal);
    const double dy = alignOffset(size.height, content.size.height, frame.alignment.vertical);
    if (out) {
        child(*frame.content, inner, {origin.x + dx, origin.y + dy}, out);
    }
    return {size, dy + content.baseline};
}

Measured LayoutEngine::layoutPadding(const views::Padding& padding, ProposedSize proposal,
                                     Point origin, LayoutNode* out, StackAxis axis) {
    const double horizontal = padding.leading + padding.trailing;
    const double vertical = padding.top + padding.bottom;
    const ProposedSize inner{shrink(proposal.width, horizontal), shrink(proposal.height, vertical)};
    const Measured content = child(*padding.content, inner,
                                   {origin.x + padding.leading, origin.y + padding.top}, out, axis);
    return {{content.size.width + horizontal, content.size.height + vertical},
            content.baseline + padding.top};
}

// Only the drawing (and where taps land) moves; the offset takes its content's room.
Measured LayoutEngine::layoutOffset(const views::Offset& offset, ProposedSize proposal,
                                    Point origin, LayoutNode* out, StackAxis axis) {
    return child(*offset.content, proposal, {origin.x + offset.dx, origin.y + offset.dy}, out,
                 axis);
}

Measured LayoutEngine::layoutOverlay(const views::Overlay& overlay, ProposedSize proposal,
                                     Point origin, LayoutNode* out, StackAxis axis) {
    const Measured base = child(*overlay.content, proposal, origin, out, axis);
    const ProposedSize exact{base.size.width, base.size.height};
    const Measured over = measure(*overlay.overlay, exact);
    if (out) {
        const Point at{
            origin.x + alignOffset(base.size.width, over.size.width, overlay.alignment.horizontal),
            origin.y + alignOffset(base.size.height, over.size.height, overlay.alignment.vertical)};
        child(*overlay.overlay, exact, at, out);
    }
    return base;
}

Measured LayoutEngine::layoutFixedSize(const views::FixedSize& fixed, ProposedSize proposal,
                                       Point origin, LayoutNode* out, StackAxis axis) {
    const ProposedSize ideal{fixed.horizontal ? std::nullopt : proposal.width,
                             fixed.vertical ? std::nullopt : proposal.height};
    return child(*fixed.content, ideal, origin, out, axis);
}

} // namespace host::detail
