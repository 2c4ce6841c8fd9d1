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
    // When entries lack the snapshot: a snapshot file is there that could not be read (a
    // fault), rather than none yet (the normal state before the application has written one).
    bool snapshotUnreadable = false;
    // And then what is wrong with that file, when known.
    std::optional<std::string> snapshotProblem;
    bool operator==(const BoardTimeline&) const = default;
};

// Why a timeline could not be had: one line for the log, and the short sentence the widget
// shows in its place.
struct TimelineFailure {
    static constexpr std::string_view kNotWorking = "The widget extension is not working.";
    TimelineFailure(std::string logLine, std::string_view shown = kNotWorking)
        : line(std::move(logLine)), sentence(shown) {}
    std::string line;
    std::string sentence;
    bool operator==(const TimelineFailure&) const = default;
};

// Why a tap's intent did not run: one line for the log, and what a toast tells the person.
struct TapFailure {
    static constexpr std::string_view kNotRun = "The tap could not be run.";
    TapFailure(std::string logLine, std::string_view told = kNotRun)
        : line(std::move(logLine)), toast(told) {}
    std::string line;
    std::string toast;
    bool operator==(const TapFailure&) const = default;
};

class TimelineSource {
public:
    virtual ~TimelineSource() = default;

    // Failures are one line for the log.
    virtual platform::Result<std::vector<WidgetKindInfo>, std::string> widgets() = 0;
    virtual platform::Result<BoardTimeline, TimelineFailure> timeline(std::string_view kind,
                                                                      WidgetFamily family) = 0;
    virtual platform::Result<void, TapFailure> perform(const views::IntentRef& intent) = 0;

    // The shared container folder whose widgets.json the timelines are read from; nothing
    // when the extension names no group.
    virtual std::optional<std::string> containerFolder() = 0;
    // The program the answers come from, watched so that the board recovers when it is put
    // back; nothing when there is none to watch.
    virtual std::optional<std::string> programPath() = 0;
};

} // namespace board
