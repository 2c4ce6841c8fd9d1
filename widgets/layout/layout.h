#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/layout/layout_caches.h"
#include "widgets/layout/layout_tree.h"

// The layout entry point: sizes a widget by its family and lays its body out inside the
// content margins. Layout computes frames and never draws.
namespace host {

inline constexpr double kDefaultContentMargin = 16;

// The widget's size in points: small 170×170, medium 364×170, large 364×382.
Size familySize(WidgetFamily family);

struct LayoutOptions {
    double contentMargin = kDefaultContentMargin; // on every edge
};

// Lays `tree` out for `family`. `tree` must outlive the result.
LayoutTree layoutWidget(const views::WidgetTree& tree, WidgetFamily family, LayoutCaches& caches,
                        const LayoutOptions& options = {});

// Lays a lone element out in a space of `size`, proposed exactly that size and placed at
// the top-left corner; for tests of single components.
LayoutNode layoutElement(const views::Element& element, ProposedSize proposal,
                         LayoutCaches& caches);

} // namespace host
