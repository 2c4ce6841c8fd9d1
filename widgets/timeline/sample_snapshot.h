#pragma once

#include "platform/instant.h"
#include "widgets/model/widget_snapshot.h"

namespace timeline {

// The snapshot that fills placeholders and previews, built afresh around `now`: three
// to-dos (one a day late, one due now, one without a due date), one meeting 40 minutes
// ahead and one chat waiting for a project.
model::WidgetSnapshot sampleSnapshot(platform::Instant now);

} // namespace timeline
