#pragma once

#include "platform/instant.h"
#include "widgets/board/timeline_source.h"

#include <cstddef>
#include <optional>

// Which entry of a timeline is shown when, and when the timeline is used up.
namespace board {

// The entry whose date is the latest not after `now`; the first one while `now` lies
// before every entry (a clock set back), none for an empty timeline.
std::optional<std::size_t> shownEntry(const BoardTimeline& timeline, platform::Instant now);

// The first entry date after `now`: when the shown entry next changes by itself.
std::optional<platform::Instant> nextEntryDate(const BoardTimeline& timeline,
                                               platform::Instant now);

// When a new timeline is due: once the last entry's date has come. A timeline made at
// `madeAt` whose last date is not after that moment is never used up by the clock alone
// (asking again at once would only give the same), so nothing then.
std::optional<platform::Instant> reloadDate(const BoardTimeline& timeline,
                                            platform::Instant madeAt);

} // namespace board
