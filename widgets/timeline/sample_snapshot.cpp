/*
 * A fixed example snapshot is built whose times are all offsets from `now`, so equal instants give
 * equal snapshots and tests can compare against a second call.
 */
#include "widgets/timeline/sample_snapshot.h"

#include <chrono>

namespace timeline {

model::WidgetSnapshot sampleSnapshot(platform::Instant now) {
    using std::chrono::seconds;
    model::WidgetSnapshot snapshot;
    snapshot.at = now;
    snapshot.names = true;
    // One more than the three to-dos listed below, so the list stands for part of the open ones.
    // The sort section does the same, with a total of 3 and one row.
    snapshot.todosOpen = 4;
    snapshot.todos = {
        {.id = "1",
         .title = "Send the launch checklist",
         .project = "Kestrel",
         .from = "WhatsApp",
         .due = now - seconds{86400},
         .timed = false},
        {.id = "2",
         .title = "Share the pricing draft",
         .project = "Lantern",
         .from = "Slack",
         .due = now,
         .timed = false},
        {.id = "3",
         .title = "Reply about the contract",
         .project = std::nullopt,
         .from = "Gmail",
         .due = std::nullopt,
         .timed = false},
    };
    // The start is 40 minutes ahead and the end 70, so the meeting lasts half an hour.
    snapshot.meetings = {
        {.id = "m",
         .title = "Pricing follow-up",
         .start = now + seconds{2400},
         .end = now + seconds{4200},
         .project = "Lantern",
         .allDay = false,
         .proposed = false,
         .sub = ""},
    };
    snapshot.sort.total = 3;
    snapshot.sort.rows = {
        {.key = "a", .label = "A chat", .place = "WhatsApp", .suggest = std::nullopt},
    };
    return snapshot;
}

} // namespace timeline
