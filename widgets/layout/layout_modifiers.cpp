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

// What a frame's layout reads: all of it. A fixed length is all the content is offered along
// it; a maximum of all the space takes the whole offer.
Content layoutContent(const views::Frame& frame, ContentKeys& keys) {
    const auto& [content, width, height, maxWidthInfinity, maxHeightInfinity, alignment] = frame;
    ContentBuilder b(keys, frame);
    const Content inner = b.element(*content);
    b.add(width, height, maxWidthInfinity, maxHeightInfinity, alignment);
    return b.done(ProposalReads::uniform(
        !width && (maxWidthInfinity || inner.reads.width(StackAxis::none)),
        !height && (maxHeightInfinity || inner.reads.height(StackAxis::none))));
}

// A padding hands its proposal on, less its edges, to its content.
Content layoutContent(const views::Padding& padding, ContentKeys& keys) {
    const auto& [content, top, leading, bottom, trailing] = padding;
    ContentBuilder b(keys, padding);
    const Content inner = b.element(*content);
    b.add(top, leading, bottom, trailing);
    return b.done(inner.reads);
}

// An offset moves where its content is placed, not its size.
Content layoutContent(const views::Offset& offset, ContentKeys& keys) {
    const auto& [content, dx, dy] = offset;
    ContentBuilder b(keys, offset);
    const Content inner = b.element(*content);
    b.add(dx, dy);
    return b.done(inner.reads);
}

// The overlay is offered exactly the size its content takes.
Content layoutContent(const views::Overlay& overlay, ContentKeys& keys) {
    const auto& [content, over, alignment] = overlay;
    ContentBuilder b(keys, overlay);
    const Content inner = b.element(*content);
    b.element(*over);
    b.add(alignment);
    return b.done(inner.reads);
}

// Fixed along a dimension, the content is offered nothing there.
Content layoutContent(const views::FixedSize& fixed, ContentKeys& keys) {
    const auto& [content, horizontal, vertical] = fixed;
    ContentBuilder b(keys, fixed);
    ProposalReads reads = b.element(*content).reads;
    b.add(horizontal, vertical);
    if (horizontal) {
        reads = reads.withoutWidth();
    }
    if (vertical) {
        reads = reads.withoutHeight();
    }
    return b.done(reads);
}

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
