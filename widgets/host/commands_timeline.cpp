// The host's three requests: placeholder, snapshot (the preview request with --preview) and
// timeline, each printed as JSON.

#include "widgets/host/cli.h"
#include "widgets/timeline/provider.h"
#include "widgets/timeline/timeline_json.h"

#include <optional>
#include <string>

namespace {

// Both encoders give an empty optional when an instant cannot be written as a date, and that case
// becomes a CommandFailure here, so no command prints partial JSON. A text that was produced gets
// its closing newline.
CommandResult printed(std::optional<std::string> json) {
    if (!json)
        return platform::Err{CommandFailure{"an instant lies outside the years 0000 to 9999"}};
    *json += '\n';
    return std::move(*json);
}

} // namespace

// Unlike the other two requests, placeholder hands its entry back directly, so there is no
// callback to wait for.
CommandResult runPlaceholder(const CommandInvocation& invocation) {
    auto args = parseArguments(invocation.name, invocation.args, {});
    if (!args)
        return platform::Err{args.error()};
    auto provider = commandProvider(invocation.options);
    if (!provider)
        return platform::Err{provider.error()};
    return printed(encodeEntry(provider.value().placeholder({})));
}

CommandResult runSnapshot(const CommandInvocation& invocation) {
    auto args = parseArguments(invocation.name, invocation.args, {{"--preview"}});
    if (!args)
        return platform::Err{args.error()};
    auto provider = commandProvider(invocation.options);
    if (!provider)
        return platform::Err{provider.error()};
    std::optional<std::string> json;
    // The callback writes to the local json by reference, and json is read on the next statement,
    // so the provider has to call it before getSnapshot returns.
    provider.value().getSnapshot({.isPreview = args.value().has("--preview")},
                                 [&](const Entry& entry) { json = encodeEntry(entry); });
    return printed(std::move(json));
}

CommandResult runTimeline(const CommandInvocation& invocation) {
    auto args = parseArguments(invocation.name, invocation.args, {});
    if (!args)
        return platform::Err{args.error()};
    auto provider = commandProvider(invocation.options);
    if (!provider)
        return platform::Err{provider.error()};
    std::optional<std::string> json;
    // The encoding happens inside the callback because the timeline is only lent to it by
    // reference; what outlives the call is the finished text.
    provider.value().getTimeline(
        {}, [&](const Timeline& timeline) { json = encodeTimeline(timeline); });
    return printed(std::move(json));
}
