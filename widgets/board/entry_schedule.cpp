/*
 * Answers clock questions about a timeline from its entries alone, keeping no state. shownEntry
 * and reloadDate count on the entries being in ascending date order; nextEntryDate does not.
 */
#include "widgets/board/entry_schedule.h"

namespace board {

std::optional<std::size_t> shownEntry(const BoardTimeline& timeline, platform::Instant now) {
    if (timeline.entries.empty()) {
        return std::nullopt;
    }
    std::size_t shown = 0;
    // The last match wins, so of entries with equal dates the later one is shown. With dates 100,
    // 200, 300 and now 250, shown ends at 1.
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        if (timeline.entries[i].date <= now) {
            shown = i;
        }
    }
    return shown;
}

std::optional<platform::Instant> nextEntryDate(const BoardTimeline& timeline,
                                               platform::Instant now) {
    std::optional<platform::Instant> next;
    for (const BoardEntry& entry : timeline.entries) {
        if (entry.date > now && (!next || entry.date < *next)) {
            next = entry.date;
        }
    }
    return next;
}

std::optional<platform::Instant> reloadDate(const BoardTimeline& timeline,
                                            platform::Instant madeAt) {
    if (timeline.entries.empty() || timeline.entries.back().date <= madeAt) {
        return std::nullopt;
    }
    return timeline.entries.back().date;
}

} // namespace board
