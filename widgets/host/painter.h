#pragma once

#include "widgets/host/colours.h"
#include "widgets/host/layout_tree.h"
#include "widgets/host/paint_commands.h"

// Turns a laid-out widget into drawing commands: the widget's rounded background, then every
// element in tree order, later over earlier, with colours resolved for the appearance.
namespace host {

PaintList paintWidget(const LayoutTree& tree, Appearance appearance);

} // namespace host
