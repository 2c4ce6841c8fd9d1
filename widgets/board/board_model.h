#pragma once

#include "platform/instant.h"
#include "widgets/board/board_file.h"
#include "widgets/board/timeline_source.h"
#include "widgets/host/hit_testing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the board shows, without any window: each placed widget's timeline, the entry shown
// now, and the faults in the way. Every answer comes from the timeline source; the clock is
// injected. The window asks it what to draw and tells it when time passed, the container
// changed or a tap landed.
namespace board {

// One line for the person's log (standard error in the program).
using LogLine = std::function<void(const std::string& line)>;
// Opens a URL with the desktop's handler; failures are one line.
using OpenURL = std::function<platform::Result<std::monostate, std::string>(const std::string&)>;

class BoardModel {
public:
    BoardModel(TimelineSource& source, platform::Clock clock, LogLine log, OpenURL open);

    const BoardConfig& config() const { return config_; }
    // Replaces the placed widgets and asks for each one's timeline.
    void setConfig(BoardConfig config);

    // Asks for every widget's timeline again (the container or the extension changed).
    void reloadAll();
    // The clock reached a moment asked for, or was set: re-picks every shown entry and asks
    // again for the timelines that are used up (or that the clock was set outside of).
    void clockMoved(bool clockWasSet);
    // The earliest moment anything shown changes by itself; none when nothing will.
    std::optional<platform::Instant> nextWake() const;

    std::size_t size() const { return widgets_.size(); }
    const PlacedWidget& placed(std::size_t index) const { return config_.widgets[index]; }
    // The tree drawn for the widget now: its shown entry's view, or the placeholder look.
    const views::WidgetTree& shownTree(std::size_t index) const;
    // Changes whenever the shown tree of the widget may have changed.
    std::uint64_t generation(std::size_t index) const { return widgets_[index].generation; }
    // The fault the widget shows its placeholder for; none when it is well.
    const std::optional<std::string>& fault(std::size_t index) const {
        return widgets_[index].fault;
    }

    // Runs what a tap on the widget hit: an intent through the source (then every widget
    // reloads), a link or the widget URL through the opener.
    void tap(std::size_t index, const host::TapResult& hit);

private:
    struct WidgetState {
        std::optional<BoardTimeline> timeline;
        std::optional<std::size_t> shown;
        std::optional<platform::Instant> reloadAt;
        std::optional<std::string> fault;
        bool snapshotMissing = false;
        views::WidgetTree placeholder;
        std::uint64_t generation = 0;
    };

    void load(std::size_t index);
    void setFault(std::size_t index, std::optional<std::string> fault);
    void pick(std::size_t index, platform::Instant now);

    TimelineSource& source_;
    platform::Clock clock_;
    LogLine log_;
    OpenURL open_;
    BoardConfig config_;
    std::vector<WidgetState> widgets_;
    std::uint64_t nextGeneration_ = 1;
};

} // namespace board
