#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"

// What a widget shows while it has nothing true to show (no extension, a failing one, a
// timeline without entries): the outline of a widget in faint bars, with no text and no
// target to tap.
namespace board {

views::WidgetTree placeholderLook(WidgetFamily family);

} // namespace board
