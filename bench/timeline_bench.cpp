// getTimeline on a snapshot of 50 meetings held in memory: the moments, the calendar's next
// midnight and 40 entries that each carry the snapshot.

#include "widgets/timeline/provider.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// Meetings start an hour apart and last 45 minutes, so none overlap and no start equals another's
// end. From 09:00 the first runs 09:30 to 10:15 and the second 10:30 to 11:15; the last starts 49
// and a half hours after now.
model::WidgetSnapshot fiftyMeetings(platform::Instant now) {
    model::WidgetSnapshot snapshot;
    snapshot.at = now;
    snapshot.names = true;
    for (int i = 0; i < 50; ++i) {
        model::WidgetSnapshot::Meeting m;
        m.id = "meeting-" + std::to_string(i);
        m.title = "Weekly sync with the design team #" + std::to_string(i);
        m.start = now + std::chrono::minutes{30 + 60 * i};
        m.end = m.start + std::chrono::minutes{45};
        m.project = "Lantern";
        m.sub = "Room 4 and online";
        snapshot.meetings.push_back(std::move(m));
    }
    return snapshot;
}

void BM_GetTimelineFiftyMeetings(benchmark::State& state) {
    const platform::Instant now = platform::instantFromSeconds(1798707600); // 2026-12-31T09:00Z
    const model::WidgetSnapshot stored = fiftyMeetings(now);
    // The clock is fixed, so each iteration asks about the same moment. The second function
    // returns a fresh copy of the snapshot whenever it is called, and holds stored by reference,
    // so stored must outlive the provider.
    timeline::Provider provider([now] { return now; }, [&stored] { return std::optional(stored); });
    std::size_t entries = 0;
    for (auto _ : state) {
        provider.getTimeline({}, [&](const timeline::Timeline& timeline) {
            // Written only here, so the counter reads 0 if the callback never runs.
            entries = timeline.entries.size();
            benchmark::DoNotOptimize(timeline.entries.data());
        });
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_GetTimelineFiftyMeetings);

void BM_TimelineMomentsFiftyMeetings(benchmark::State& state) {
    const platform::Instant now = platform::instantFromSeconds(1798707600);
    // Wrapped in the optional once, before the loop, so that copy is not timed.
    const std::optional<model::WidgetSnapshot> stored = fiftyMeetings(now);
    for (auto _ : state) {
        benchmark::DoNotOptimize(timeline::timelineMoments(stored, now));
    }
}
BENCHMARK(BM_TimelineMomentsFiftyMeetings);

} // namespace
