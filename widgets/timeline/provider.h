#pragma once

#include "platform/instant.h"
#include "widgets/elements/widget_family.h"
#include "widgets/model/widget_snapshot.h"
#include "widgets/timeline/entry.h"
#include "widgets/timeline/timeline.h"

#include <functional>
#include <optional>

namespace timeline {

// What the host says about a request: the family it draws for, and whether the request is
// for its widget gallery (a preview).
struct TimelineContext {
    WidgetFamily family = WidgetFamily::systemSmall;
    bool isPreview = false;
    bool operator==(const TimelineContext&) const = default;
};

// Where the provider reads the snapshot from; nothing on any failure. The extension's is the
// container's snapshot file (model::SharedContainer::loadSnapshot).
using SnapshotSource = std::function<std::optional<model::WidgetSnapshot>()>;

// What the host may use to rank widgets in a stack. The widgets offer none.
struct TimelineRelevance {
    double score = 0;
    bool operator==(const TimelineRelevance&) const = default;
};

// The one timeline provider of all three widgets. It keeps no state of its own: every
// request is answered from the snapshot source and the clock alone, may come on any thread,
// and calls its completion exactly once before it returns.
class Provider {
public:
    Provider(platform::Clock clock, SnapshotSource source);

    // Now, with the sample snapshot. Reads nothing.
    Entry placeholder(const TimelineContext& context) const;
    // Now, with the stored snapshot; without one, the sample in a preview and nothing
    // otherwise.
    void getSnapshot(const TimelineContext& context,
                     const std::function<void(const Entry&)>& completion) const;
    // The timeline of `buildTimeline` for the stored snapshot, read once, and the clock read
    // after it, to be replaced once its last entry has passed. The same for every context.
    void getTimeline(const TimelineContext& context,
                     const std::function<void(const Timeline&)>& completion) const;
    // No relevance: the host's default applies.
    std::optional<TimelineRelevance> relevance() const { return std::nullopt; }

private:
    platform::Clock clock_;
    SnapshotSource source_;
};

} // namespace timeline
