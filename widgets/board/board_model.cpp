#include "widgets/board/board_model.h"

#include "widgets/board/entry_schedule.h"
#include "widgets/board/placeholder_look.h"

#include <type_traits>
#include <variant>

namespace board {

BoardModel::BoardModel(TimelineSource& source, platform::Clock clock, LogLine log, OpenURL open)
    : source_(source), clock_(std::move(clock)), log_(std::move(log)), open_(std::move(open)) {}

void BoardModel::setConfig(BoardConfig config) {
    config_ = std::move(config);
    widgets_.assign(config_.widgets.size(), WidgetState{});
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        widgets_[i].placeholder = placeholderLook(config_.widgets[i].family);
        widgets_[i].generation = nextGeneration_++;
    }
    reloadAll();
}

void BoardModel::reloadAll() {
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        load(i);
}

void BoardModel::load(std::size_t index) {
    WidgetState& widget = widgets_[index];
    const PlacedWidget& placed = config_.widgets[index];
    auto answer = source_.timeline(placed.kind, placed.family);
    const platform::Instant now = clock_();
    widget.generation = nextGeneration_++;
    if (!answer) {
        widget.timeline.reset();
        widget.shown.reset();
        widget.reloadAt.reset();
        setFault(index, answer.error());
        return;
    }
    widget.timeline = std::move(answer).value();
    widget.reloadAt = reloadDate(*widget.timeline, now);
    if (widget.timeline->entries.empty()) {
        widget.shown.reset();
        setFault(index, "the extension's timeline has no entries");
        return;
    }
    setFault(index, std::nullopt);
    // The views show their own not-yet state; say once why.
    const bool missing = !widget.timeline->entries.front().hasSnapshot;
    if (missing && !widget.snapshotMissing)
        log_(placedWidgetText(placed) + ": the snapshot (widgets.json) could not be read");
    widget.snapshotMissing = missing;
    widget.shown = shownEntry(*widget.timeline, now);
}

void BoardModel::setFault(std::size_t index, std::optional<std::string> fault) {
    WidgetState& widget = widgets_[index];
    if (fault && fault != widget.fault)
        log_(placedWidgetText(config_.widgets[index]) + ": " + *fault);
    widget.fault = std::move(fault);
}

void BoardModel::pick(std::size_t index, platform::Instant now) {
    WidgetState& widget = widgets_[index];
    if (!widget.timeline)
        return;
    const std::optional<std::size_t> shown = shownEntry(*widget.timeline, now);
    if (shown != widget.shown) {
        widget.shown = shown;
        widget.generation = nextGeneration_++;
    }
}

void BoardModel::clockMoved(bool clockWasSet) {
    const platform::Instant now = clock_();
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        WidgetState& widget = widgets_[i];
        const bool usedUp = widget.reloadAt && *widget.reloadAt <= now;
        // Set back before the first entry: the timeline was made for another moment.
        const bool setOutside = clockWasSet && widget.timeline &&
                                !widget.timeline->entries.empty() &&
                                now < widget.timeline->entries.front().date;
        if (usedUp || setOutside)
            load(i);
        else
            pick(i, now);
    }
}

std::optional<platform::Instant> BoardModel::nextWake() const {
    const platform::Instant now = clock_();
    std::optional<platform::Instant> wake;
    auto consider = [&](std::optional<platform::Instant> moment) {
        if (moment && (!wake || *moment < *wake))
            wake = moment;
    };
    for (const WidgetState& widget : widgets_) {
        if (!widget.timeline)
            continue;
        consider(nextEntryDate(*widget.timeline, now));
        consider(widget.reloadAt);
    }
    return wake;
}

const views::WidgetTree& BoardModel::shownTree(std::size_t index) const {
    const WidgetState& widget = widgets_[index];
    if (widget.timeline && widget.shown)
        return widget.timeline->entries[*widget.shown].view;
    return widget.placeholder;
}

void BoardModel::tap(std::size_t index, const host::TapResult& hit) {
    const std::string name = placedWidgetText(config_.widgets[index]);
    if (const auto* intent = std::get_if<host::TapIntent>(&hit)) {
        auto done = source_.perform(intent->intent);
        if (!done)
            log_(name + ": the tap could not be run: " + done.error());
        reloadAll();
    } else if (const auto* open = std::get_if<host::TapOpen>(&hit)) {
        auto opened = open_(open->url);
        if (!opened)
            log_(name + ": " + opened.error());
    }
}

} // namespace board
