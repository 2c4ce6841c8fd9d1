/*
 * Meeting times become the instants at which a widget has to be redrawn, and each instant becomes
 * an entry. timelineMoments collects candidates in any order, then sorts, removes duplicates and
 * cuts, in that sequence. buildTimeline pairs every remaining moment with the same shared
 * snapshot.
 */
#include "widgets/timeline/timeline.h"

#include "platform/calendar.h"

#include <algorithm>
#include <chrono>

namespace timeline {

using namespace std::chrono_literals;

std::vector<platform::Instant> timelineMoments(const std::optional<model::WidgetSnapshot>& snapshot,
                                               platform::Instant now) {
    std::vector<platform::Instant> moments{now};
    const platform::Instant horizon = now + 24h;
    // `now` is already in the list, and the far bound is exclusive: a meeting starting exactly 24
    // hours ahead adds only 23:00 and 23:45 hours from now.
    auto addAhead = [&](platform::Instant candidate) {
        if (candidate > now && candidate < horizon) {
            moments.push_back(candidate);
        }
    };
    if (snapshot) {
        // Room for `now`, midnight and up to four moments per meeting.
        moments.reserve(2 + 4 * snapshot->meetings.size());
        for (const model::WidgetSnapshot::Meeting& meeting : snapshot->meetings) {
            addAhead(meeting.start - 1h);
            addAhead(meeting.start - 15min);
            addAhead(meeting.start);
            addAhead(meeting.end.value_or(meeting.start + 30min));
        }
    }
    // The calendar failing drops only this one moment. Midnight lies after `now` whatever
    // the zone, so it never takes the place of the first entry.
    if (std::optional<platform::Instant> midnight = platform::nextMidnight(now);
        midnight && *midnight > now) {
        moments.push_back(*midnight);
    }

    // std::unique drops only adjacent equals, so sorting must come first. Cutting last keeps the
    // earliest distinct moments; `now` always stays, but midnight may go.
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    if (moments.size() > maxTimelineEntries) {
        moments.resize(maxTimelineEntries);
    }
    return moments;
}

Timeline buildTimeline(const std::optional<model::WidgetSnapshot>& snapshot,
                       platform::Instant now) {
    Timeline timeline;
    std::vector<platform::Instant> moments = timelineMoments(snapshot, now);
    timeline.entries.reserve(moments.size());
    // One decoded value, shared by every entry.
    const SharedSnapshot shared(snapshot);
    for (platform::Instant moment : moments) {
        timeline.entries.push_back(Entry{moment, shared});
    }
    return timeline;
}

} // namespace timeline
