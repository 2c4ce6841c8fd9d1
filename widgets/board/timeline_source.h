#pragma once

#include "platform/instant.h"
#include "platform/result.h"
#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Where the board gets what it shows: the widgets on offer, each widget's timeline with the
// element tree of every entry, and the running of intents. The extension client answers it
// by running the extension; tests answer it with a fake.
namespace board {

// One widget the extension offers, as its `widgets` answer lists it.
struct WidgetKindInfo {
    std::string kind;
    std::string displayName;
    std::string description;
    std::vector<WidgetFamily> families; // in the order offered
    bool operator==(const WidgetKindInfo&) const = default;
};

// One entry with the view drawn from it. `hasSnapshot` is false when the extension could
// not read the snapshot (the view then shows its not-yet state).
struct BoardEntry {
    platform::Instant date;
    bool hasSnapshot = false;
    views::WidgetTree view;
    bool operator==(const BoardEntry&) const = default;
};

// Entries in ascending order of their dates; a new timeline is asked for once the last
// entry's date has passed.
struct BoardTimeline {
    std::vector<BoardEntry> entries;
    // When the entries carry no snapshot: what is wrong with the snapshot file, if known.
    std::optional<std::string> snapshotProblem;
    bool operator==(const BoardTimeline&) const = default;
};

class TimelineSource {
public:
    virtual ~TimelineSource() = default;

    // Failures are one line for the log.
    virtual platform::Result<std::vector<WidgetKindInfo>, std::string> widgets() = 0;
    virtual platform::Result<BoardTimeline, std::string> timeline(std::string_view kind,
                                                                  WidgetFamily family) = 0;
    virtual platform::Result<void, std::string> perform(const views::IntentRef& intent) = 0;

    // The shared container folder whose widgets.json the timelines are read from; nothing
    // when the extension names no group.
    virtual std::optional<std::string> containerFolder() = 0;
    // The program the answers come from, watched so that the board recovers when it is put
    // back; nothing when there is none to watch.
    virtual std::optional<std::string> programPath() = 0;
};

} // namespace board
