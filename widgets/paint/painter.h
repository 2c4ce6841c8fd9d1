#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/layout/layout.h"
#include "widgets/layout/layout_tree.h"
#include "widgets/paint/colours.h"
#include "widgets/paint/paint_commands.h"

// Turns a laid-out widget into drawing commands: the widget's rounded background, then every
// element in tree order, later over earlier, with colours resolved for the appearance.
namespace host {

PaintList paintWidget(const LayoutTree& tree, Appearance appearance);

struct RenderSettings {
    Appearance appearance = Appearance::light;
    int scale = 2; // PNG only: 1, 2 or 3 pixels per point
    LayoutOptions layout;
};

// The drawing commands of `tree` for `family`: laid out, then painted.
PaintList paintTree(const views::WidgetTree& tree, WidgetFamily family,
                    const RenderSettings& settings, LayoutCaches& caches);

} // namespace host
