/*
 * Runs the widget extension as a child process, once for each request, and turns the outcome into
 * a value or an ExtensionFailure whose kind tells callers what went wrong. Each request builds its
 * words, adds the source options where they apply, and calls ask. The widgets and timeline
 * requests pass the output to the decoders, while perform needs only the success and drops the
 * text. The requests share settings_ and do not change it. ask and unsavedTap both depend on the
 * wording from failedWith, so that text has to stay common to them.
 */
#include "widgets/host/extension_client.h"

#include "platform/bundle_layout.h"
#include "platform/child_process.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "widgets/host/extension_answers.h"
#include "widgets/model/container.h"
#include "widgets/model/rfc3339.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace host {
namespace {

// `text` as one plain line: control characters (C0, DEL and C1), the line and paragraph
// separators U+2028 and U+2029, and every byte that is not part of well-formed UTF-8 each
// become a space.
std::string plainLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const int length = platform::utf8SequenceLength(text, at);
        // A negative length counts malformed bytes: -3 adds three spaces and moves on three bytes,
        // so the loop always gets past bad input.
        if (length < 0) {
            line.append(static_cast<std::size_t>(-length), ' ');
            at += static_cast<std::size_t>(-length);
            continue;
        }
        const std::string_view sequence = text.substr(at, static_cast<std::size_t>(length));
        at += sequence.size();
        // C1 controls are two bytes in UTF-8, C2 80 to C2 9F, so the second byte decides. C2 85
        // becomes one space, while C2 A0, the no-break space, is kept. Reading sequence[1] is in
        // range because a well-formed sequence that starts with C2 has two bytes.
        const auto first = static_cast<unsigned char>(sequence[0]);
        const bool control = first < 0x20 || first == 0x7f ||
                             (first == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0);
        const bool separator = sequence == "\u2028" || sequence == "\u2029";
        if (control || separator) {
            line.push_back(' ');
        } else {
            line.append(sequence);
        }
    }
    return line;
}

// Every ExtensionFailure in this code is made here, so both message and reason are flattened
// whatever they were built from, paths included.
ExtensionFailure failure(ExtensionFailure::Kind kind, std::string_view message,
                         std::string_view reason = {}) {
    // What the extension printed may hold anything; the message stays one plain line.
    return ExtensionFailure{kind, plainLine(message), plainLine(reason)};
}

// The first line of what the extension wrote to standard error, without its name in front.
std::string firstLine(std::string_view err) {
    // Without a newline, find gives npos and substr keeps the whole text. For example,
    // "TavlinWidgets: boom" followed by more lines comes out as "boom".
    std::string_view line = err.substr(0, err.find('\n'));
    constexpr std::string_view prefix = "TavlinWidgets: ";
    if (line.starts_with(prefix)) {
        line.remove_prefix(prefix.size());
    }
    return std::string(line);
}

// "the widget extension (PATH)", for a failure that says nothing else about itself.
std::string named(const std::string& path) {
    return "the widget extension (" + path + ")";
}

// What comes before the first line the extension wrote when it ended with `status`.
std::string failedWith(int status) {
    return "the widget extension failed (status " + std::to_string(status) + "): ";
}

} // namespace

bool WidgetInfo::supports(WidgetFamily family) const {
    return std::find(families.begin(), families.end(), family) != families.end();
}

std::optional<std::string> defaultExtensionPath(std::string_view exe) {
    // Contents/MacOS/tavlin-widget-host beside Contents/PlugIns/TavlinWidgets.appex; in the
    // build tree bin/tavlin-widget-host beside TavlinWidgets.appex.
    const std::string above = platform::bundle::contentsFolderOf(exe);
    // The order matters: the extension under PlugIns wins when both places have one. A candidate
    // that exists but is not executable is passed over, and if neither qualifies the result is
    // empty.
    for (const std::string& candidate :
         {platform::appendingComponent(
              platform::appendingComponent(above, platform::bundle::plugIns),
              platform::bundle::widgetExtension),
          platform::appendingComponent(above, platform::bundle::widgetExtension)}) {
        if (platform::isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Looks beside the running program; when its own path cannot be found there is nothing to search
// from, and the result is empty.
std::optional<std::string> defaultExtensionPath() {
    const std::optional<std::string> exe = platform::executablePath();
    if (!exe) {
        return std::nullopt;
    }
    return defaultExtensionPath(*exe);
}

ExtensionClient::ExtensionClient(ExtensionSettings settings) : settings_(std::move(settings)) {}

namespace {

// Runs the extension with `words` and gives its standard output, or why there is none.
ExtensionResult<std::string> ask(const ExtensionSettings& settings,
                                 std::vector<std::string> words) {
    using Kind = ExtensionFailure::Kind;
    const std::string& path = settings.path;
    // Tested before starting anything, so that an absent extension is reported as missing and not
    // as a failed start. An empty path, as when none was found, ends up here too.
    if (path.empty() || !platform::fileExists(path)) {
        return platform::Err{failure(Kind::missing, "no widget extension at '" + path + "'")};
    }
    platform::ChildRequest request;
    // By convention the first argument is the program itself; the request's own words follow it in
    // order.
    request.argv.push_back(path);
    for (std::string& word : words) {
        request.argv.push_back(std::move(word));
    }
    // These two limits bound the run: wait leads to the hung failures below and maxAnswer to
    // tooLarge.
    request.wait = settings.wait;
    request.maxOutput = settings.maxAnswer;
    platform::ChildOutcome outcome = platform::runChild(request);
    using End = platform::ChildOutcome::End;
    const std::string said = firstLine(outcome.err);
    // The meaning of outcome.status depends on outcome.end: the exit status, the signal number,
    // or, when the child did not start, an errno value for strerror.
    switch (outcome.end) {
    case End::exited:
        // With status 0 the answer is taken even if something was written to standard error; said
        // is used only for failures.
        if (outcome.status == 0) {
            return std::move(outcome.out);
        }
        // Status 2 means the extension refused the request, and any other non-zero status means it
        // failed. With no text to quote, the message names the extension's path and status
        // instead.
        if (said.empty()) {
            return platform::Err{failure(outcome.status == 2 ? Kind::refused : Kind::failed,
                                         named(path) + " ended with status " +
                                             std::to_string(outcome.status) +
                                             " and wrote nothing on standard error")};
        }
        // A refusal is passed on in the extension's own words, without a prefix. Status 3 with
        // "boom", by contrast, reads "the widget extension failed (status 3): boom".
        if (outcome.status == 2) {
            return platform::Err{failure(Kind::refused, said)};
        }
        return platform::Err{failure(Kind::failed, failedWith(outcome.status) + said)};
    case End::signalled:
        return platform::Err{failure(Kind::failed, "the widget extension was killed by signal " +
                                                       std::to_string(outcome.status))};
    // Exit and end of output are tracked apart, because a process started by the extension can
    // hold the output open after the extension is gone. Each half-finished state gets its own
    // message, and the last return covers the case where neither happened. All of them are hung.
    case End::timedOut: {
        const std::string within = " within " + std::to_string(settings.wait.count()) + " ms";
        if (outcome.exited && !outcome.outputEnded) {
            return platform::Err{failure(Kind::hung, "the widget extension exited but its answer "
                                                     "did not end" +
                                                         within +
                                                         ": something it started keeps its "
                                                         "output open; stopped")};
        }
        if (outcome.outputEnded && !outcome.exited) {
            return platform::Err{failure(Kind::hung, "the widget extension ended its answer but "
                                                     "did not exit" +
                                                         within + " and was stopped")};
        }
        return platform::Err{failure(Kind::hung, "the widget extension did not answer" + within +
                                                     " and was stopped")};
    }
    case End::outputTooLong:
        return platform::Err{failure(Kind::tooLarge, "the widget extension's answer passed " +
                                                         std::to_string(settings.maxAnswer) +
                                                         " bytes and it was stopped")};
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case End::notStarted:
        break;
    }
    return platform::Err{failure(Kind::failed, "cannot start the widget extension '" + path +
                                                   "': " + std::strerror(outcome.status))};
}

// The source options every request but perform passes on.
std::vector<std::string> withSource(std::vector<std::string> words, const ExtensionSource& source,
                                    bool snapshot) {
    // Added whatever the request, so perform receives the fixed time as well.
    if (source.now) {
        words.push_back("--now");
        words.push_back(model::formatInstant(*source.now).value_or(""));
    }
    // The snapshot parameter is true for timeline and false for perform, which therefore gets
    // neither --snapshot nor --sample even when the settings have them.
    if (snapshot && source.snapshotFile) {
        words.push_back("--snapshot");
        words.push_back(*source.snapshotFile);
    }
    if (snapshot && source.sample) {
        words.push_back("--sample");
    }
    return words;
}

// The extension's perform says "the tap could not be saved: FILE: REASON" with status 1 when
// the queue could not be written: the host says just that, and keeps the reason for a person.
std::optional<ExtensionFailure> unsavedTap(const ExtensionFailure& failed) {
    // Rebuilds the beginning that ask gives a status 1 failure, followed by the shared message.
    // Any other kind, status or wording yields nothing, and the caller keeps the original failure.
    const std::string start = failedWith(1) + std::string(model::tapNotSavedMessage);
    if (failed.kind != ExtensionFailure::Kind::failed || !failed.message.starts_with(start)) {
        return std::nullopt;
    }
    // Cuts off the host's prefix but keeps the extension's sentence. For status 1 that prefix is
    // 40 characters long.
    const std::string_view said =
        std::string_view(failed.message).substr(start.size() - model::tapNotSavedMessage.size());
    // The reason is what follows the last ": ", so colons in the file name do no harm. From "the
    // tap could not be saved: /q.json: disk full" it is "disk full". A separator that lies inside
    // the fixed message itself does not count.
    const std::size_t last = said.rfind(": ");
    if (last == std::string_view::npos || last < model::tapNotSavedMessage.size()) {
        return std::nullopt;
    }
    return failure(ExtensionFailure::Kind::notSaved, said, said.substr(last + 2));
}

// For a run that succeeded but whose answer the decoder refused; why is the decoder's reason. The
// separate kind keeps this apart from a failed run.
ExtensionFailure unreadable(std::string_view what, const std::string& why) {
    return failure(ExtensionFailure::Kind::unreadable,
                   "the widget extension's " + std::string(what) + " cannot be read: " + why);
}

} // namespace

ExtensionResult<std::vector<WidgetInfo>> ExtensionClient::widgets() const {
    auto answer = ask(settings_, {"widgets"});
    TAVLIN_RETURN_IF_ERROR(answer);
    auto decoded = decodeWidgetList(answer.value());
    if (!decoded) {
        return platform::Err{unreadable("list of widgets", decoded.error())};
    }
    return std::move(decoded).value();
}

// The kind is sent as given, and the extension decides whether it exists and offers the family; a
// status 2 then comes back as refused.
ExtensionResult<ViewTimeline> ExtensionClient::timeline(std::string_view kind,
                                                        WidgetFamily family) const {
    auto answer = ask(settings_, withSource({"timeline", "--kind", std::string(kind), "--family",
                                             std::string(familyName(family))},
                                            settings_.source, true));
    TAVLIN_RETURN_IF_ERROR(answer);
    auto decoded = decodeViewTimeline(answer.value());
    if (!decoded) {
        return platform::Err{unreadable("timeline", decoded.error())};
    }
    return std::move(decoded).value();
}

ExtensionResult<void> ExtensionClient::perform(const views::IntentRef& intent) const {
    // Each value joined to its option, so that an id such as "--help" stays an id.
    std::vector<std::string> words{"perform", std::string(views::intentKindName(intent.kind))};
    // A done intent is identified by its id alone; every other kind is sent with a key and a
    // project.
    if (intent.kind == views::IntentRef::Kind::done) {
        words.push_back("--id=" + intent.id);
    } else {
        words.insert(words.end(), {"--key=" + intent.key, "--project=" + intent.project});
    }
    auto answer = ask(settings_, withSource(std::move(words), settings_.source, false));
    if (!answer) {
        // Tried before the general failure is returned, so that a tap that was not saved reaches
        // the caller as notSaved with its reason and not as a plain failed.
        if (auto unsaved = unsavedTap(answer.error())) {
            return platform::Err{std::move(*unsaved)};
        }
        return platform::Err{std::move(answer.error())};
    }
    return {};
}

} // namespace host
