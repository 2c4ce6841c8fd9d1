#pragma once

#include "platform/instant.h"
#include "widgets/board/board_file.h"
#include "widgets/board/request_runner.h"
#include "widgets/board/timeline_source.h"
#include "widgets/paint/hit_testing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the board shows, without any window: each placed widget's timeline, the entry shown
// now, and the faults in the way. Every answer comes from the timeline source, asked through
// the request runner (off the window's thread): a widget keeps showing what it showed until
// the answer is there, and only the answer to the newest request for a widget is taken (an
// older one arriving late is dropped, as is one for a widget no longer placed). The clock is
// injected. The window asks it what to draw and tells it when time passed, the container
// changed or a tap landed; `changed` tells the window when an answer changed what it shows.
namespace board {

// One line for the person's log (standard error in the program).
using LogLine = std::function<void(const std::string& line)>;
// Opens a URL with the desktop's handler; failures are one line.
using OpenURL = std::function<platform::Result<void, std::string>(const std::string&)>;
// An answer arrived and may have changed what is shown and the next moment to wake for.
using Changed = std::function<void()>;
// Something the person should be told at once (a toast): a tap that could not be saved, a
// link nothing opens.
using Tell = std::function<void(const std::string& message)>;

class BoardModel {
public:
    // The source is asked from the runner's workers, the rest on the caller's thread.
    BoardModel(TimelineSource& source, RequestRunner& runner, platform::Clock clock, LogLine log,
               OpenURL open, Changed changed = {}, Tell tell = {});

    const BoardConfig& config() const { return config_; }
    // Replaces the placed widgets and asks for each one's timeline; answers still to come
    // for the widgets before are dropped.
    void setConfig(BoardConfig config);

    // Asks for every widget's timeline again (the container or the extension changed).
    void reloadAll();
    // The container changed: reloadAll, unless a tap's intent is running, whose own reload
    // once it has run reads every change made until then (asking now as well would only hold
    // that reload up behind a request that is dropped).
    void containerChanged();
    // Requests asked for and not yet answered (or dropped).
    std::size_t waiting() const;
    // The clock reached a moment asked for, or was set: re-picks every shown entry and asks
    // again for the timelines that are used up (or that the clock was set outside of).
    void clockMoved(bool clockWasSet);
    // The earliest moment anything shown changes by itself; none when nothing will.
    std::optional<platform::Instant> nextWake() const;

    std::size_t size() const { return widgets_.size(); }
    const PlacedWidget& placed(std::size_t index) const { return config_.widgets[index]; }
    // The tree drawn for the widget now: its shown entry's view, the placeholder look until
    // its first answer, or the fault look saying why there is none.
    const views::WidgetTree& shownTree(std::size_t index) const;
    // Changes whenever the shown tree of the widget may have changed.
    std::uint64_t generation(std::size_t index) const { return widgets_[index].generation; }
    // The fault (its line for the log) the widget shows the fault look for; none when it is
    // well.
    const std::optional<std::string>& fault(std::size_t index) const {
        return widgets_[index].fault;
    }

    // Runs what a tap on the widget hit: an intent through the source (once it has run,
    // every widget, the tapped one with them, reloads; one that failed is told and changes
    // nothing), a link or the widget URL through the opener (told when it failed).
    void tap(std::size_t index, const host::TapResult& hit);

private:
    using TimelineAnswer = platform::Result<BoardTimeline, TimelineFailure>;

    struct WidgetState {
        std::uint64_t id = 0;    // this placing of the widget; its requests' lane
        std::uint64_t asked = 0; // the newest request's ticket; 0: none waiting
        std::optional<BoardTimeline> timeline;
        std::optional<std::size_t> shown;
        std::optional<platform::Instant> reloadAt;
        std::optional<std::string> fault;
        std::optional<std::string> snapshotMissing; // what was said of a missing snapshot
        views::WidgetTree placeholder;
        std::uint64_t generation = 0;
    };

    void load(std::size_t index);
    void answered(std::uint64_t id, std::uint64_t ticket, TimelineAnswer answer);
    void apply(std::size_t index, TimelineAnswer answer);
    void setFault(std::size_t index, std::optional<TimelineFailure> fault);
    void pick(std::size_t index, platform::Instant now);

    TimelineSource& source_;
    RequestRunner& runner_;
    platform::Clock clock_;
    LogLine log_;
    OpenURL open_;
    Changed changed_;
    Tell tell_;
    BoardConfig config_;
    std::vector<WidgetState> widgets_;
    std::uint64_t nextGeneration_ = 1;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextTicket_ = 1;
    // Taps whose intents are running, and whether the container changed meanwhile.
    std::size_t performing_ = 0;
    bool changedWhilePerforming_ = false;
};

} // namespace board
