// perform: what the host runs when a widget's intent button is tapped. The intent runs to the
// end against the real container: the tap is queued, the stored snapshot changes and the
// tap is announced. Nothing is printed on success. A tap that could not be queued (a full
// disk, a container that cannot be written) is a failure, with the file and the system's
// reason: the person's tap would otherwise be lost without a word. A tap that was queued but
// whose change to the stored snapshot could not be written is no failure: the application
// carries it out and writes a fresh snapshot. Without a container there is nothing to queue
// into, as for the intent itself.

#include "widgets/extension/commands.h"

#include "widgets/command_line/cli.h"
#include "widgets/extension/command_source.h"
#include "widgets/views/perform_intent.h"

#include <string>

namespace {

CommandFailure performUsage(std::string message) {
    return usageFailure(std::move(message) +
                        "; usage: perform done --id ID | perform file --key KEY --project ID");
}

} // namespace

CommandResult runPerform(const CommandInvocation& invocation) {
    auto parsed = parseOwnArguments(invocation, 1);
    TAVLIN_RETURN_IF_ERROR(parsed);
    const ParsedArguments& args = parsed.value();
    // The intent changes the container's files; a snapshot read from elsewhere has no part.
    if (invocation.options.snapshotFile || invocation.options.sample) {
        return platform::Err{performUsage("perform acts on the container; --snapshot and "
                                          "--sample do not apply")};
    }
    if (args.positionals.empty()) {
        return platform::Err{performUsage("perform needs an intent, done or file")};
    }

    const std::string& kind = args.positionals.front();
    views::IntentRef ref;
    if (kind == "done") {
        if (args.has("--key") || args.has("--project")) {
            return platform::Err{performUsage("perform done takes only --id")};
        }
        const auto id = args.value("--id");
        if (!id) {
            return platform::Err{performUsage("perform done needs --id")};
        }
        ref = views::IntentRef::done(*id);
    } else if (kind == "file") {
        if (args.has("--id")) {
            return platform::Err{performUsage("perform file takes --key and --project, not --id")};
        }
        const auto key = args.value("--key");
        const auto project = args.value("--project");
        if (!key || !project) {
            return platform::Err{performUsage("perform file needs --key and --project")};
        }
        ref = views::IntentRef::file(*key, *project);
    } else {
        return platform::Err{performUsage("unknown intent '" + kind + "'")};
    }
    const model::SharedContainer container = model::SharedContainer::ofRunningExtension();
    const auto recorded = views::recordIntent(ref, container, commandClock(invocation.options));
    if (!recorded) {
        const model::SharedContainer::WriteFailure& failure = recorded.error();
        using Reason = model::SharedContainer::WriteFailure::Reason;
        if (failure.reason != Reason::noContainer && failure.path == container.actionsURL()) {
            return platform::Err{CommandFailure{
                std::string(model::tapNotSavedMessage) + model::describe(failure), exitFailure}};
        }
    }
    return std::string();
}
