#pragma once

#include "widgets/timeline/entry.h"
#include "widgets/timeline/timeline.h"

#include <functional>
#include <optional>
#include <string>

class JsonWriter;

namespace timeline {

// The JSON forms the command line prints, in the snapshot's own conventions (compact, keys
// in code-point order, instants in UTC with "Z"):
//   an entry     {"date":"2026-12-31T09:00:00Z","snap":{…}}, "snap" left out when absent;
//   a timeline   {"entries":[…],"policy":"atEnd"}.
// With a view, every entry also carries "view" after "snap": the encoded JSON value that
// `view` gives for that entry (the element tree a widget shows for it).
// Nothing when an instant cannot be written (a year outside 0000...9999).
using EntryView = std::function<std::string(const Entry& entry)>;

std::optional<std::string> encodeEntry(const Entry& entry);
std::optional<std::string> encodeTimeline(const Timeline& timeline, const EntryView& view = {});

// The entry as the next value of `writer`; false when an instant cannot be written.
[[nodiscard]] bool writeEntryJson(JsonWriter& writer, const Entry& entry,
                                  const EntryView& view = {});

} // namespace timeline
