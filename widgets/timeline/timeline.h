#pragma once

#include "platform/instant.h"
#include "widgets/model/widget_snapshot.h"
#include "widgets/timeline/entry.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace timeline {

// When the host asks for the next timeline. The widgets only ever ask for a new one once
// the last entry's moment has passed.
enum class TimelineReloadPolicy { atEnd };

// "atEnd" in JSON.
constexpr std::string_view policyName(TimelineReloadPolicy policy) {
    switch (policy) {
    case TimelineReloadPolicy::atEnd:
        return "atEnd";
    }
    return "atEnd";
}

// The entries handed to the host in one answer, in ascending order of their moments.
struct Timeline {
    std::vector<Entry> entries;
    TimelineReloadPolicy policy = TimelineReloadPolicy::atEnd;
    bool operator==(const Timeline&) const = default;
};

// A timeline holds at most this many entries.
inline constexpr std::size_t maxTimelineEntries = 40;

// The moments at which a widget's content changes by itself, ascending and each once: `now`,
// an hour and a quarter of an hour before every meeting's start, the start, the end (or half
// an hour after the start when the meeting has no end), each only when it lies strictly
// between `now` and 24 hours later, and the next local midnight (without the 24-hour bound).
// The earliest `maxTimelineEntries` are kept.
std::vector<platform::Instant> timelineMoments(const std::optional<model::WidgetSnapshot>& snapshot,
                                               platform::Instant now);

// One entry per moment of `timelineMoments`, each carrying `snapshot`.
Timeline buildTimeline(const std::optional<model::WidgetSnapshot>& snapshot, platform::Instant now);

} // namespace timeline
