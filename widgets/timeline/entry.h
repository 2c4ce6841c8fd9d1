#pragma once

#include "platform/instant.h"
#include "widgets/model/widget_snapshot.h"

#include <optional>

// One timeline entry: the moment from which it is shown and what to show then. `snap` is
// absent when there is no snapshot to show; every view shows its not-yet state then.
struct Entry {
    platform::Instant date;
    std::optional<WidgetSnapshot> snap;
    bool operator==(const Entry&) const = default;
};
