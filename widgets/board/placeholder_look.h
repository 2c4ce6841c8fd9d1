#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"

// What a widget shows while it has nothing true to show yet (its first answer is on its
// way): the outline of a widget in faint bars, with no text and no target to tap.
namespace board {

views::WidgetTree placeholderLook(WidgetFamily family);

// What a widget shows in place of its view when it cannot be had (no extension, a failing
// one, a timeline without entries): that it cannot be shown, and `sentence` saying why.
views::WidgetTree faultLook(std::string_view sentence);

} // namespace board
