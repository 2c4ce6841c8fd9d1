#include "widgets/timeline/provider.h"

#include "widgets/timeline/sample_snapshot.h"

#include <utility>

namespace timeline {

Provider::Provider(platform::Clock clock, SnapshotSource source)
    : clock_(std::move(clock)), source_(std::move(source)) {}

Entry Provider::placeholder(const TimelineContext&) const {
    const platform::Instant now = clock_();
    return Entry{now, sampleSnapshot(now)};
}

void Provider::getSnapshot(const TimelineContext& context,
                           const std::function<void(const Entry&)>& completion) const {
    std::optional<model::WidgetSnapshot> snapshot = source_();
    const platform::Instant now = clock_();
    if (!snapshot && context.isPreview) {
        snapshot = sampleSnapshot(now);
    }
    completion(Entry{now, std::move(snapshot)});
}

void Provider::getTimeline(const TimelineContext&,
                           const std::function<void(const Timeline&)>& completion) const {
    // The clock is read after the load, so that no moment of the timeline lies before the
    // time the snapshot was read.
    std::optional<model::WidgetSnapshot> snapshot = source_();
    const platform::Instant now = clock_();
    completion(buildTimeline(snapshot, now));
}

} // namespace timeline
