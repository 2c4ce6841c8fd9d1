#pragma once

#include "platform/instant.h"
#include "platform/result.h"
#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The host's side of the one wire to the widget extension. The extension is a program of its
// own (TavlinWidgets.appex/Contents/MacOS/TavlinWidgets); every request runs it once as a
// child process with an argument vector (no shell), standard input from /dev/null, waits for
// it no longer than `wait`, reads at most `maxAnswer` bytes of its answer, and decodes what
// it printed. A client holds only its settings: it keeps no process-wide state, so several
// clients, or one client from several threads at once, may make requests side by side (for
// example off a window's main thread). Requests block until the extension has answered,
// failed, or run out of time.
//
//     host::ExtensionClient client({.path = *host::defaultExtensionPath()});
//     auto bundle = client.widgets();                 // kinds, names, families
//     auto timeline = client.timeline("app.tavlin.todos", WidgetFamily::systemMedium);
//     if (!timeline) show(timeline.error().message);  // one line, ready to show
//     else draw(timeline.value().entries.front().view);
//
// Every failure is a value: the kind of failure and one line that says what went wrong and
// names the extension.
namespace host {

// Where the extension reads the snapshot from, passed through to it on every request but
// `perform`: --now INSTANT, and --snapshot FILE or --sample (neither: the container).
struct ExtensionSource {
    std::optional<platform::Instant> now;
    std::optional<std::string> snapshotFile;
    bool sample = false;
    bool operator==(const ExtensionSource&) const = default;
};

struct ExtensionSettings {
    std::string path; // the extension's executable
    std::chrono::milliseconds wait{5000};
    std::size_t maxAnswer = std::size_t(64) << 20; // bytes of standard output
    ExtensionSource source;
};

// Why a request gave no answer.
struct ExtensionFailure {
    enum class Kind {
        missing,    // no executable at the path
        refused,    // the extension said the request was wrong (its exit status 2)
        failed,     // it could not be started, ended with another status, or was killed
        hung,       // it did not finish within the wait; it was killed
        tooLarge,   // it printed more than maxAnswer bytes; it was killed
        unreadable, // it printed something that is not the answer asked for
        notSaved,   // perform: the tap could not be queued (a full disk, say); see `reason`
    };
    Kind kind = Kind::failed;
    std::string message; // one line, no newline
    // For notSaved, the system's reason alone, as the end of a person's sentence: "The tap
    // could not be saved: " + reason ("no space left on the disk"). The message names the file.
    std::string reason;
    bool operator==(const ExtensionFailure&) const = default;
};

template <typename T> using ExtensionResult = platform::Result<T, ExtensionFailure>;

// One widget of the bundle, as the extension's `widgets` command lists it.
struct WidgetInfo {
    std::string kind;        // "app.tavlin.todos"
    std::string name;        // "TodosWidget"
    std::string displayName; // "To-dos"
    std::string description;
    std::vector<WidgetFamily> families; // in the order offered, never empty
    bool supports(WidgetFamily family) const;
    bool operator==(const WidgetInfo&) const = default;
};

// One entry of a timeline with its view: from `date` on, the widget shows `view`.
struct ViewEntry {
    platform::Instant date;
    bool hasSnapshot = false; // false: the entry carries no snapshot (the view says "not yet")
    views::WidgetTree view;
    bool operator==(const ViewEntry&) const = default;
};

// A timeline for one kind and family. The first entry is the moment of the request; the
// extension wants to be asked again once the last entry has passed (policy "atEnd").
struct ViewTimeline {
    std::vector<ViewEntry> entries; // never empty, dates in order
    std::string policy;             // "atEnd"
    bool operator==(const ViewTimeline&) const = default;
};

// The extension of the bundle this program lives in, else the one of the build tree. With
// `exe` the program's own resolved path and <up> the folder above the program's folder:
// <up>/PlugIns/TavlinWidgets.appex/Contents/MacOS/TavlinWidgets (installed: the host in
// Tavlin.app/Contents/MacOS/, the extension in Tavlin.app/Contents/PlugIns/), else
// <up>/TavlinWidgets.appex/Contents/MacOS/TavlinWidgets (the build tree: the host in build/bin/,
// the extension in build/). Nothing when neither is an executable file.
std::optional<std::string> defaultExtensionPath(std::string_view exe);
// The same for this process (/proc/self/exe on Linux).
std::optional<std::string> defaultExtensionPath();

class ExtensionClient {
public:
    explicit ExtensionClient(ExtensionSettings settings);

    const ExtensionSettings& settings() const { return settings_; }

    // `TavlinWidgets widgets`: the widgets the extension offers, in its order.
    [[nodiscard]] ExtensionResult<std::vector<WidgetInfo>> widgets() const;

    // `TavlinWidgets timeline --kind K --family F`: the timeline with each entry's view. A
    // kind the extension does not offer, or a family the kind does not offer, is refused.
    [[nodiscard]] ExtensionResult<ViewTimeline> timeline(std::string_view kind,
                                                         WidgetFamily family) const;

    // `TavlinWidgets perform done --id ID` or `perform file --key KEY --project ID`: runs the
    // intent against the container (only --now of the source is passed on). Nothing on
    // success; notSaved when the extension says the tap could not be queued, with the message
    // "the tap could not be saved: FILE: REASON".
    [[nodiscard]] ExtensionResult<void> perform(const views::IntentRef& intent) const;

private:
    ExtensionSettings settings_;
};

} // namespace host
