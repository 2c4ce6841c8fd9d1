#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/timeline/entry.h"

// The to-dos widget: how many to-dos are open and the first of them (small), or a list of the
// first 3 (medium) or 7 (large), each with a tick that marks it done in place and a link that
// opens it in the application. Every other tap opens "tavlin://widget/todos". Every time
// question is judged against the entry's date.
namespace views {

inline constexpr std::string_view kTodosURL = "tavlin://widget/todos";

WidgetTree TodosView(const timeline::Entry& entry, WidgetFamily family);

} // namespace views
