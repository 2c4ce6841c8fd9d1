#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/timeline/entry.h"

// The sort widget: how many chats wait for a project, whose they are and a "Sort now" button
// (small), or the first two waiting chats, each with a one-tap button that files it into the
// suggested project, and a line saying how many more wait (medium). Every link and every
// other tap opens "tavlin://widget/sort".
namespace views {

inline constexpr std::string_view kSortURL = "tavlin://widget/sort";

WidgetTree SortView(const timeline::Entry& entry, WidgetFamily family);

} // namespace views
