#pragma once

#include "widgets/elements/element.h"
#include "widgets/layout/geometry.h"
#include "widgets/layout/layout_answers.h"
#include "widgets/layout/layout_caches.h"
#include "widgets/layout/layout_tree.h"
#include "widgets/layout/text_shaper.h"

#include <cstddef>
#include <map>
#include <tuple>

// The engine behind layoutWidget. Sizing and placing run through one function per element
// kind: with `out` null it only answers how large the element would be for a proposal
// (answers are kept across passes and renders, in the layout caches), with `out` set it also places
// the element at `origin` and records the frames below it.
namespace host::detail {

// The platform's gap between neighbouring stack children, and a spacer's default minimum.
inline constexpr double kDefaultSpacing = 8;
inline constexpr double kDefaultSpacerLength = 8;
// What a shape takes when asked for its ideal size.
inline constexpr double kShapeIdealLength = 10;

class LayoutEngine {
public:
    // The answers are kept in `caches` from its earlier layouts.
    explicit LayoutEngine(LayoutCaches& caches);

    Measured measure(const views::Element& element, ProposedSize proposal,
                     StackAxis axis = StackAxis::none);
    // The same, for a caller that already holds the element's content.
    Measured measure(const views::Element& element, const Content& content, ProposedSize proposal,
                     StackAxis axis);
    Measured place(const views::Element& element, ProposedSize proposal, Point origin,
                   LayoutNode& out, StackAxis axis = StackAxis::none);

    // Per element kind; `out` null to size only.
    Measured layoutText(const views::Text& text, ProposedSize proposal, LayoutNode* out);
    // A text's metrics at the largest size down to `minimumScale` at which it is not cut
    // short at `wrapWidth`; `style` takes that size.
    TextMetrics shrinkToFit(TextStyle& style, double wrapWidth, double minimumScale);
    Measured layoutShape(ProposedSize proposal);
    Measured layoutSpacer(const views::Spacer& spacer, ProposedSize proposal, StackAxis axis);
    Measured layoutStack(const views::VStack& stack, ProposedSize proposal, Point origin,
                         LayoutNode* out);
    Measured layoutStack(const views::HStack& stack, ProposedSize proposal, Point origin,
                         LayoutNode* out);
    Measured layoutZStack(const views::ZStack& stack, ProposedSize proposal, Point origin,
                          LayoutNode* out);
    Measured layoutFrame(const views::Frame& frame, ProposedSize proposal, Point origin,
                         LayoutNode* out);
    Measured layoutPadding(const views::Padding& padding, ProposedSize proposal, Point origin,
                           LayoutNode* out, StackAxis axis);
    Measured layoutOffset(const views::Offset& offset, ProposedSize proposal, Point origin,
                          LayoutNode* out, StackAxis axis);
    Measured layoutOverlay(const views::Overlay& overlay, ProposedSize proposal, Point origin,
                           LayoutNode* out, StackAxis axis);
    Measured layoutFixedSize(const views::FixedSize& fixed, ProposedSize proposal, Point origin,
                             LayoutNode* out, StackAxis axis);
    Measured layoutViewThatFits(const views::ViewThatFits& fits, ProposedSize proposal,
                                Point origin, LayoutNode* out);

private:
    Measured dispatch(const views::Element& element, ProposedSize proposal, Point origin,
                      LayoutNode* out, StackAxis axis);
    // Sizes or places `child`: into a fresh node appended to `out` when `out` is set.
    Measured child(const views::Element& element, ProposedSize proposal, Point origin,
                   LayoutNode* out, StackAxis axis = StackAxis::none);
    // Whether an alternative of a ViewThatFits fits `proposal` along the axes asked.
    bool fitsIn(const views::Element& alternative, ProposedSize proposal, bool width, bool height);
    // The stacks' steps (layout_stacks.cpp) size and place their children through child().
    friend class StackLayout;

    TextShaper& shaper_;
    // A layout asks thousands of times and most questions are repeats, within a pass and
    // across the renders of kept caches.
    LayoutAnswers& answers_;
    ContentKeys keys_;
    // Which alternative each ViewThatFits of this layout chose, for the lengths it was offered
    // along its axes (-1: none).
    using ChoiceKey = std::tuple<const views::ViewThatFits*, double, double>;
    std::map<ChoiceKey, std::size_t> choices_;
};

// Where `inner` sits inside `outer` at `alignment`, as an offset from outer's origin.
double alignOffset(double outer, double inner, views::HorizontalAlignment alignment);
double alignOffset(double outer, double inner, views::VerticalAlignment alignment);

} // namespace host::detail
