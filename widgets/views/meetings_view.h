#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/timeline/entry.h"

#include <string_view>

namespace views {

// Where a tap on the meetings widget leads.
inline constexpr std::string_view kMeetingsURL = "tavlin://widget/meetings";

// The meetings widget for one timeline entry: in the small family the next meeting of the day
// with a countdown, in every other family up to three meetings beside a date column; both
// fall back to later days once the day holds nothing more. Without a snapshot, NotYet.
WidgetTree MeetingsView(const timeline::Entry& entry, WidgetFamily family);

} // namespace views
