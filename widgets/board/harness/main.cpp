// tavlin-board-harness [--widget KIND:FAMILY]...: the live board, with the timelines made by
// the widget views linked into this program rather than asked of the extension. The window
// tests and the benchmarks drive it until tavlin-widget-host runs the extension as a child.

#include "widgets/board/board_run.h"
#include "widgets/model/container.h"
#include "widgets/timeline/provider.h"
#include "widgets/views/perform_intent.h"
#include "widgets/views/widget_bundle.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Answers the board straight from the linked widget views, provider and intent code. It has no
// fields, so each answer is built afresh from what those give at the time of the call.
class InProcessSource : public board::TimelineSource {
public:
    platform::Result<std::vector<board::WidgetKindInfo>, std::string> widgets() override {
        std::vector<board::WidgetKindInfo> kinds;
        for (const views::WidgetDescription& widget : views::TavlinWidgetBundle())
            kinds.push_back({std::string(widget.kind), std::string(widget.displayName),
                             std::string(widget.description), widget.families});
        return kinds;
    }

    platform::Result<board::BoardTimeline, std::string> timeline(std::string_view kind,
                                                                 WidgetFamily family) override {
        const views::WidgetDescription* widget = views::widgetOfKind(kind);
        // An unknown kind and a known kind in a family it does not support end in the same error,
        // before the provider is asked for anything.
        if (!widget || !widget->supports(family))
            return platform::Err{std::string("the extension offers no ") + std::string(kind) +
                                 " in " + std::string(familyName(family))};
        board::BoardTimeline answer;
        // The callback fills the local answer by reference, so it has to run before getTimeline
        // returns. Each entry's view is built here for the requested family, and an entry without
        // a snapshot still gets one.
        Provider().getTimeline({family, false}, [&](const Timeline& timeline) {
            for (const Entry& entry : timeline.entries)
                answer.entries.push_back(
                    {entry.date, entry.snap.has_value(), widget->view(entry, family)});
        });
        return answer;
    }

    platform::Result<std::monostate, std::string>
    perform(const views::IntentRef& intent) override {
        views::performIntent(intent);
        return std::monostate{};
    }

    std::optional<std::string> containerFolder() override {
        const std::optional<std::string> snapshot = snapshotURL();
        if (!snapshot)
            return std::nullopt;
        // Cuts at the last slash and drops it: a path /a/b/widgets.json gives /a/b.
        return snapshot->substr(0, snapshot->rfind('/'));
    }

    // The answers come from this very process, so there is no separate program to watch.
    std::optional<std::string> programPath() override { return std::nullopt; }
};

} // namespace

int main(int argc, char** argv) {
    overrideInfoPlistPath(std::string(TAVLIN_APPEX_INFO_PLIST));
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help counts only as the first argument; anywhere else the word goes to the parser with the
    // rest.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(board::boardHelp().c_str(), stdout);
        return 0;
    }
    auto options = board::parseBoardArguments(args);
    if (!options) {
        std::fprintf(stderr, "%s\n", options.error().c_str());
        // Bad arguments exit with 2 and the message on stderr, while help exits with 0 on stdout.
        return 2;
    }
    // Declared here so that it outlives the whole run of the board, which is handed it to ask.
    InProcessSource source;
    return board::runBoard(options.value(), source);
}
