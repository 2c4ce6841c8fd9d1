// The host's three requests: placeholder, snapshot (the preview request with --preview) and
// timeline, each printed as JSON. The timeline for a kind and family (the request of a host
// that draws) gives every entry the element tree that widget shows for it, under "view".

#include "widgets/extension/commands.h"

#include "widgets/command_line/cli.h"
#include "widgets/elements/element_json.h"
#include "widgets/extension/command_source.h"
#include "widgets/extension/commands_widget.h"
#include "widgets/timeline/provider.h"
#include "widgets/timeline/timeline_json.h"

#include <optional>
#include <string>

namespace {

// The last step of all three requests. An encoder that returns no string has met an instant it
// cannot write, which becomes a failure; otherwise the JSON gets its closing newline.
CommandResult printed(std::optional<std::string> json) {
    if (!json) {
        return platform::Err{CommandFailure{"an instant lies outside the years 0000 to 9999"}};
    }
    *json += '\n';
    return std::move(*json);
}

} // namespace

CommandResult runPlaceholder(const CommandInvocation& invocation) {
    auto args = parseOwnArguments(invocation);
    // The command's own arguments are checked before the provider is built, so a usage mistake is
    // reported ahead of a snapshot file that cannot be read.
    TAVLIN_RETURN_IF_ERROR(args);
    auto provider = commandProvider(invocation.options);
    TAVLIN_RETURN_IF_ERROR(provider);
    return printed(timeline::encodeEntry(provider.value().placeholder({})));
}

CommandResult runSnapshot(const CommandInvocation& invocation) {
    auto args = parseOwnArguments(invocation);
    TAVLIN_RETURN_IF_ERROR(args);
    auto provider = commandProvider(invocation.options);
    TAVLIN_RETURN_IF_ERROR(provider);
    // The callback leaves the entry's JSON here, and printed reads it straight after the call, so
    // the callback has to run before getSnapshot returns.
    std::optional<std::string> json;
    provider.value().getSnapshot(
        {.isPreview = args.value().has("--preview")},
        [&](const timeline::Entry& entry) { json = timeline::encodeEntry(entry); });
    return printed(std::move(json));
}

CommandResult runTimeline(const CommandInvocation& invocation) {
    auto args = parseOwnArguments(invocation);
    TAVLIN_RETURN_IF_ERROR(args);
    std::optional<WidgetChoice> choice;
    // One of the two is enough to call chooseWidget, which refuses an incomplete pair; testing for
    // both would let a lone --kind pass as a plain timeline.
    if (args.value().has("--kind") || args.value().has("--family")) {
        auto chosen = chooseWidget(invocation.name, args.value());
        TAVLIN_RETURN_IF_ERROR(chosen);
        choice = chosen.value();
    }
    auto provider = commandProvider(invocation.options);
    TAVLIN_RETURN_IF_ERROR(provider);
    timeline::EntryView view;
    timeline::TimelineContext context;
    if (choice) {
        context.family = choice->family;
        // Captures choice by reference, so the view may be called only while this function runs,
        // as it is from the callback below.
        view = [&](const timeline::Entry& entry) {
            return views::widgetTreeJSON(choice->widget->view(entry, choice->family));
        };
    }
    std::optional<std::string> json;
    provider.value().getTimeline(context, [&](const timeline::Timeline& timeline) {
        json = timeline::encodeTimeline(timeline, view);
    });
    return printed(std::move(json));
}
