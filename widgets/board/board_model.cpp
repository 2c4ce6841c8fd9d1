/*
 * Holds one state for each placed widget, matched to the config by index, and moves it along as
 * answers, clock changes and taps arrive. A load takes a ticket and asks the source on a runner
 * lane; the result comes back through answered to apply, which stores a timeline or a fault and
 * picks the entry to show. The clock methods then re-pick entries or load again at the moments
 * nextWake names. A tap's intent runs on a separate lane and reloads the board once it has
 * succeeded.
 */
#include "widgets/board/board_model.h"

#include "widgets/board/board_file.h"
#include "widgets/board/entry_schedule.h"
#include "widgets/board/placeholder_look.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace board {

namespace {

// Named by id rather than index, so a new widget does not share a lane with the one that held its
// position before.
std::string widgetLane(std::uint64_t id) {
    return "widget " + std::to_string(id);
}

// Taps run one after another, none dropped.
constexpr const char* kPerformLane = "perform";

} // namespace

BoardModel::BoardModel(TimelineSource& source, RequestRunner& runner, platform::Clock clock,
                       LogLine log, OpenURL open, Changed changed, Tell tell)
    : source_(source), runner_(runner), clock_(std::move(clock)), log_(std::move(log)),
      open_(std::move(open)), changed_(std::move(changed)), tell_(std::move(tell)) {}

void BoardModel::setConfig(BoardConfig config) {
    // Cancelling has to come first, while the old ids are still there to name the lanes.
    for (const WidgetState& widget : widgets_) {
        runner_.cancel(widgetLane(widget.id));
    }
    config_ = std::move(config);
    widgets_.assign(config_.widgets.size(), WidgetState{});
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        // Ids are not reused when the board is replaced. With two widgets numbered 1 and 2, the
        // next config starts at 3, so a late answer for 1 matches nothing.
        widgets_[i].id = nextId_++;
        widgets_[i].placeholder = placeholderLook(config_.widgets[i].family);
        widgets_[i].generation = nextGeneration_++;
    }
    reloadAll();
}

void BoardModel::reloadAll() {
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        load(i);
    }
}

void BoardModel::containerChanged() {
    if (performing_ > 0) {
        // Remembered for the case where the tap fails: a failed tap does not reload by itself, and
        // this change would otherwise be missed.
        changedWhilePerforming_ = true;
        return;
    }
    reloadAll();
}

std::size_t BoardModel::waiting() const {
    return static_cast<std::size_t>(std::count_if(
        widgets_.begin(), widgets_.end(), [](const WidgetState& w) { return w.asked != 0; }));
}

void BoardModel::load(std::size_t index) {
    WidgetState& widget = widgets_[index];
    // Copied, because the request runs on another thread while the config here may be replaced.
    const PlacedWidget placed = config_.widgets[index];
    const std::uint64_t id = widget.id;
    const std::uint64_t ticket = nextTicket_++;
    // Overwriting the ticket is what makes an earlier answer stale. If ticket 4 is waiting and 5
    // is issued, answered drops 4 when it arrives.
    widget.asked = ticket;
    // Until the answer is there the widget shows what it showed, and a used-up timeline is
    // not asked for again meanwhile.
    widget.reloadAt.reset();
    TimelineSource& source = source_;
    runner_.submit(
        widgetLane(id), RequestRunner::Queue::newest,
        [this, &source, placed, id, ticket]() -> RequestRunner::Finish {
            // The worker touches only the source and its own copies; the model is changed in the
            // returned step. The shared pointer lets that step be copied without copying the
            // answer.
            auto answer =
                std::make_shared<TimelineAnswer>(source.timeline(placed.kind, placed.family));
            return [this, id, ticket, answer] { answered(id, ticket, std::move(*answer)); };
        });
}

void BoardModel::answered(std::uint64_t id, std::uint64_t ticket, TimelineAnswer answer) {
    const auto found = std::find_if(widgets_.begin(), widgets_.end(),
                                    [&](const WidgetState& w) { return w.id == id; });
    // Removed meanwhile, or asked again since: a newer answer is on its way.
    if (found == widgets_.end() || found->asked != ticket) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(found - widgets_.begin());
    apply(index, std::move(answer));
    if (changed_) {
        changed_();
    }
}

void BoardModel::apply(std::size_t index, TimelineAnswer answer) {
    WidgetState& widget = widgets_[index];
    const PlacedWidget& placed = config_.widgets[index];
    const platform::Instant now = clock_();
    widget.asked = 0;
    // Counted up even if the new tree should look the same. The counter is shared by the widgets,
    // so no two changes get the same number.
    widget.generation = nextGeneration_++;
    if (!answer) {
        widget.timeline.reset();
        widget.shown.reset();
        // With no timeline and no reload moment the clock will not ask again; the next attempt
        // comes from a reload.
        widget.reloadAt.reset();
        setFault(index, answer.error());
        return;
    }
    widget.timeline = std::move(answer).value();
    // Taken before the check for entries, so an empty timeline can still be asked for again when
    // its reload moment comes.
    widget.reloadAt = reloadDate(*widget.timeline, now);
    if (widget.timeline->entries.empty()) {
        widget.shown.reset();
        setFault(index, TimelineFailure{"the extension's timeline has no entries",
                                        "The widget extension had nothing to show."});
        return;
    }
    setFault(index, std::nullopt);
    // The views show their own not-yet state; a snapshot that is there and cannot be read is
    // said once, and again when what is wrong with it changes; one not written yet is no fault.
    if (widget.timeline->snapshotUnreadable) {
        const std::optional<std::string>& problem = widget.timeline->snapshotProblem;
        std::string said = problem ? "the snapshot could not be read: " + *problem
                                   : "the snapshot (widgets.json) could not be read";
        // Compared with what was last logged, so a problem that persists over many reloads gives
        // one line. A readable snapshot clears the memory, and the same problem is then logged
        // anew.
        if (said != widget.snapshotMissing) {
            log_(placedWidgetText(placed) + ": " + said);
        }
        widget.snapshotMissing = std::move(said);
    } else {
        widget.snapshotMissing.reset();
    }
    widget.shown = shownEntry(*widget.timeline, now);
}

// Keeps the log line and the placeholder tree in step. The line is logged only when it differs
// from the present fault, so a repeated failure is silent, while its sentence is still drawn.
void BoardModel::setFault(std::size_t index, std::optional<TimelineFailure> fault) {
    WidgetState& widget = widgets_[index];
    if (!fault) {
        // The placeholder holds the fault look at this point and must be put back, or it would
        // show again the next time there is no entry.
        if (widget.fault) {
            widget.placeholder = placeholderLook(config_.widgets[index].family);
        }
        widget.fault.reset();
        return;
    }
    if (fault->line != widget.fault) {
        log_(placedWidgetText(config_.widgets[index]) + ": " + fault->line);
    }
    widget.fault = fault->line;
    widget.placeholder = faultLook(fault->sentence);
}

void BoardModel::pick(std::size_t index, platform::Instant now) {
    WidgetState& widget = widgets_[index];
    if (!widget.timeline) {
        return;
    }
    const std::optional<std::size_t> shown = shownEntry(*widget.timeline, now);
    // The generation moves only when another entry is picked, which spares the window a redraw at
    // clock ticks that change nothing.
    if (shown != widget.shown) {
        widget.shown = shown;
        widget.generation = nextGeneration_++;
    }
}

void BoardModel::clockMoved(bool clockWasSet) {
    const platform::Instant now = clock_();
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        WidgetState& widget = widgets_[i];
        // A load clears the reload moment, so a widget that is waiting for its answer does not
        // count as used up and keeps stepping through its old entries.
        const bool usedUp = widget.reloadAt && *widget.reloadAt <= now;
        // Set back before the first entry: the timeline was made for another moment.
        const bool setOutside = clockWasSet && widget.timeline &&
                                !widget.timeline->entries.empty() &&
                                now < widget.timeline->entries.front().date;
        if (usedUp || setOutside) {
            load(i);
        } else {
            pick(i, now);
        }
    }
}

std::optional<platform::Instant> BoardModel::nextWake() const {
    const platform::Instant now = clock_();
    std::optional<platform::Instant> wake;
    // Keeps the earlier of two moments and ignores an absent one: a next entry at 10:05 and a
    // reload at 10:00 give 10:00.
    auto consider = [&](std::optional<platform::Instant> moment) {
        if (moment && (!wake || *moment < *wake)) {
            wake = moment;
        }
    };
    for (const WidgetState& widget : widgets_) {
        if (!widget.timeline) {
            continue;
        }
        consider(nextEntryDate(*widget.timeline, now));
        consider(widget.reloadAt);
    }
    return wake;
}

// The reference points into the widget's state, so it must not be kept across a new answer or a
// new config.
const views::WidgetTree& BoardModel::shownTree(std::size_t index) const {
    const WidgetState& widget = widgets_[index];
    if (widget.timeline && widget.shown) {
        return widget.timeline->entries[*widget.shown].view;
    }
    return widget.placeholder;
}

void BoardModel::tap(std::size_t index, const host::TapResult& hit) {
    // The name is taken now, since the config may have changed by the time the intent has run and
    // a line is logged.
    const std::string name = placedWidgetText(config_.widgets[index]);
    if (const auto* intent = std::get_if<host::TapIntent>(&hit)) {
        TimelineSource& source = source_;
        // Raised here and lowered in the finishing step, which runs for failure as well as
        // success. Otherwise containerChanged would hold back reloads for good.
        ++performing_;
        runner_.submit(kPerformLane, RequestRunner::Queue::every,
                       [this, &source, name, ref = intent->intent]() -> RequestRunner::Finish {
                           auto done = std::make_shared<platform::Result<void, TapFailure>>(
                               source.perform(ref));
                           return [this, name, done] {
                               --performing_;
                               // Takes the flag and clears it only when no other tap is running.
                               // If two run and the container changes, the first to finish sees
                               // the change and leaves the flag for the second, whose own failure
                               // must not lose it.
                               const bool changed =
                                   std::exchange(changedWhilePerforming_,
                                                 performing_ > 0 && changedWhilePerforming_);
                               if (!*done) {
                                   // Nothing was changed: the widgets stay as they are.
                                   log_(name + ": the tap could not be run: " + done->error().line);
                                   if (tell_) {
                                       tell_(done->error().toast);
                                   }
                                   if (changed) {
                                       reloadAll();
                                       if (changed_) {
                                           changed_();
                                       }
                                   }
                                   return;
                               }
                               // The snapshot changed: every widget reads it again.
                               reloadAll();
                               // What is drawn has not changed yet, but the reload cleared the
                               // reload moments, so the window's next wake may be a different one.
                               if (changed_) {
                                   changed_();
                               }
                           };
                       });
    } else if (const auto* open = std::get_if<host::TapOpen>(&hit)) {
        // Opened directly on the calling thread, without the runner and without a reload, because
        // a link does not change the container.
        auto opened = open_(open->url);
        if (!opened) {
            log_(name + ": " + opened.error());
            if (tell_) {
                tell_("No program here could open " + quotable(open->url, 48));
            }
        }
    }
}

} // namespace board
