#include "widgets/layout/layout_engine.h"
#include "widgets/elements/overloaded.h"
#include "widgets/layout/layout.h"

#include <algorithm>

#include <variant>

namespace host {
namespace detail {

LayoutEngine::LayoutEngine(LayoutCaches& caches)
    : shaper_(caches.shaper), answers_(caches.answers) {
    if (answers_.size() >= LayoutAnswers::kMaxAnswers) {
        answers_.clear();
    }
}

Measured LayoutEngine::measure(const views::Element& element, ProposedSize proposal,
                               StackAxis axis) {
    return measure(element, keys_.of(element), proposal, axis);
}

Measured LayoutEngine::measure(const views::Element& element, const Content& content,
                               ProposedSize proposal, StackAxis axis) {
    // A shape's or a spacer's size is quicker worked out than looked up.
    if (element.is<views::Shape>() || element.is<views::Spacer>()) {
        return dispatch(element, proposal, {}, nullptr, axis);
    }
    // The parts of the proposal the element does not read are left out of the question, so
    // that one answer serves every proposal that differs only there.
    const StackAxis asked = content.reads.axis() ? axis : StackAxis::none;
    const LayoutAnswers::Key key{
        content.key,
        content.reads.width(asked) ? proposal.width.value_or(-1) : -1,
        content.reads.height(asked) ? proposal.height.value_or(-1) : -1,
        asked,
    };
    const std::uint64_t hash = LayoutAnswers::hash(key);
    if (const Measured* found = answers_.find(key, hash)) {
        return *found;
    }
    Measured result = dispatch(element, proposal, {}, nullptr, axis);
    // Sizing an element asks only about the elements below it, whose contents differ from
    // its own, so the key is still new here.
    answers_.insert(key, hash, result);
    return result;
}

Measured LayoutEngine::place(const views::Element& element, ProposedSize proposal, Point origin,
                             LayoutNode& out, StackAxis axis) {
    out.element = &element;
    Measured result = dispatch(element, proposal, origin, &out, axis);
    out.frame = {origin.x, origin.y, result.size.width, result.size.height};
    return result;
}

Measured LayoutEngine::child(const views::Element& element, ProposedSize proposal, Point origin,
                             LayoutNode* out, StackAxis axis) {
    if (!out) {
        return measure(element, proposal, axis);
    }
    out->children.emplace_back();
    return place(element, proposal, origin, out->children.back(), axis);
}

// One branch per element kind: a kind without one does not compile.
Measured LayoutEngine::dispatch(const views::Element& element, ProposedSize proposal, Point origin,
                                LayoutNode* out, StackAxis axis) {
    return std::visit(
        views::Overloaded{
            [&](const views::Text& text) { return layoutText(text, proposal, out); },
            [&](const views::Shape&) { return layoutShape(proposal); },
            [&](const views::VStack& stack) { return layoutStack(stack, proposal, origin, out); },
            [&](const views::HStack& stack) { return layoutStack(stack, proposal, origin, out); },
            [&](const views::ZStack& stack) { return layoutZStack(stack, proposal, origin, out); },
            [&](const views::Spacer& spacer) { return layoutSpacer(spacer, proposal, axis); },
            [&](const views::Frame& frame) { return layoutFrame(frame, proposal, origin, out); },
            [&](const views::Padding& padding) {
                return layoutPadding(padding, proposal, origin, out, axis);
            },
            [&](const views::Offset& offset) {
                return layoutOffset(offset, proposal, origin, out, axis);
            },
            [&](const views::Overlay& overlay) {
                return layoutOverlay(overlay, proposal, origin, out, axis);
            },
            [&](const views::FixedSize& fixed) {
                return layoutFixedSize(fixed, proposal, origin, out, axis);
            },
            // These take their content's layout unchanged; what they add is drawn or tapped.
            [&](const views::Background& background) {
                return child(*background.content, proposal, origin, out, axis);
            },
            [&](const views::HitShape& hit) {
                return child(*hit.content, proposal, origin, out, axis);
            },
            [&](const views::Opacity& opacity) {
                return child(*opacity.content, proposal, origin, out, axis);
            },
            [&](const views::Link& link) {
                return child(*link.label, proposal, origin, out, axis);
            },
            [&](const views::IntentButton& button) {
                return child(*button.label, proposal, origin, out, axis);
            },
            [&](const views::ViewThatFits& fits) {
                return layoutViewThatFits(fits, proposal, origin, out);
            },
        },
        element.node);
}

// What a shape's layout reads: nothing of its own (its kind, corners, colour and stroke are
// drawn, not laid out); it takes what it is offered.
Content layoutContent(const views::Shape& shape, ContentKeys& keys) {
    [[maybe_unused]] const auto& [kind, cornerRadius, colour, strokeWidth] = shape;
    return ContentBuilder(keys, shape).done(ProposalReads::uniform(true, true));
}

// A spacer's minimum, and the axis of the stack it stands in.
Content layoutContent(const views::Spacer& spacer, ContentKeys& keys) {
    const auto& [minLength] = spacer;
    ContentBuilder b(keys, spacer);
    b.add(minLength);
    return b.done(ProposalReads::spacer());
}

// These take their content's layout unchanged; what they add is drawn or tapped.
Content layoutContent(const views::Background& background, ContentKeys& keys) {
    [[maybe_unused]] const auto& [content, shape] = background;
    ContentBuilder b(keys, background);
    return b.done(b.element(*content).reads);
}

Content layoutContent(const views::HitShape& hit, ContentKeys& keys) {
    [[maybe_unused]] const auto& [content, kind, cornerRadius] = hit;
    ContentBuilder b(keys, hit);
    return b.done(b.element(*content).reads);
}

Content layoutContent(const views::Opacity& opacity, ContentKeys& keys) {
    [[maybe_unused]] const auto& [content, value] = opacity;
    ContentBuilder b(keys, opacity);
    return b.done(b.element(*content).reads);
}

Content layoutContent(const views::Link& link, ContentKeys& keys) {
    [[maybe_unused]] const auto& [label, url] = link;
    ContentBuilder b(keys, link);
    return b.done(b.element(*label).reads);
}

Content layoutContent(const views::IntentButton& button, ContentKeys& keys) {
    [[maybe_unused]] const auto& [label, intent, help] = button;
    ContentBuilder b(keys, button);
    return b.done(b.element(*label).reads);
}

// A shape takes all it is offered; asked for its ideal size it is small.
Measured LayoutEngine::layoutShape(ProposedSize proposal) {
    const Size size{proposal.width.value_or(kShapeIdealLength),
                    proposal.height.value_or(kShapeIdealLength)};
    return {size, size.height};
}

// A spacer grows along the axis of the stack it stands in, never below its minimum.
Measured LayoutEngine::layoutSpacer(const views::Spacer& spacer, ProposedSize proposal,
                                    StackAxis axis) {
    const double minimum = spacer.minLength.value_or(kDefaultSpacerLength);
    Size size;
    if (axis == StackAxis::horizontal) {
        size.width = std::max(minimum, proposal.width.value_or(minimum));
    } else if (axis == StackAxis::vertical) {
        size.height = std::max(minimum, proposal.height.value_or(minimum));
    }
    return {size, size.height};
}

double alignOffset(double outer, double inner, views::HorizontalAlignment alignment) {
    switch (alignment) {
    case views::HorizontalAlignment::leading:
        return 0;
    case views::HorizontalAlignment::center:
        return (outer - inner) / 2;
    case views::HorizontalAlignment::trailing:
        return outer - inner;
    }
    return 0;
}

double alignOffset(double outer, double inner, views::VerticalAlignment alignment) {
    switch (alignment) {
    case views::VerticalAlignment::top:
    case views::VerticalAlignment::firstTextBaseline:
        return 0;
    case views::VerticalAlignment::center:
        return (outer - inner) / 2;
    case views::VerticalAlignment::bottom:
        return outer - inner;
    }
    return 0;
}

} // namespace detail

Size familySize(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return {170, 170};
    case WidgetFamily::systemMedium:
        return {364, 170};
    case WidgetFamily::systemLarge:
        return {364, 382};
    }
    return {170, 170};
}

LayoutTree layoutWidget(const views::WidgetTree& tree, WidgetFamily family, LayoutCaches& caches,
                        const LayoutOptions& options) {
    LayoutTree result;
    result.size = familySize(family);
    result.widgetURL = tree.widgetURL;
    const double margin = std::max(0.0, options.contentMargin);
    result.contentRect = {margin, margin, std::max(0.0, result.size.width - 2 * margin),
                          std::max(0.0, result.size.height - 2 * margin)};
    detail::LayoutEngine engine(caches);
    const ProposedSize proposal{result.contentRect.width, result.contentRect.height};
    // The body takes the size it chooses and sits centred in the content area.
    const detail::Measured measured = engine.measure(tree.body, proposal);
    const Point origin{result.contentRect.x + (result.contentRect.width - measured.size.width) / 2,
                       result.contentRect.y +
                           (result.contentRect.height - measured.size.height) / 2};
    engine.place(tree.body, proposal, origin, result.root);
    return result;
}

LayoutNode layoutElement(const views::Element& element, ProposedSize proposal,
                         LayoutCaches& caches) {
    detail::LayoutEngine engine(caches);
    LayoutNode node;
    engine.place(element, proposal, {}, node);
    return node;
}

} // namespace host
