/*
 * Turns the answers of the host's extension client into the board's own types, and its failures
 * into the line and, for timelines and taps, the sentence the person sees. Questions about files
 * and folders are answered from the same client settings the requests use, so both speak of one
 * extension and one snapshot source. A timeline without a snapshot leads to a second look at the
 * disk, which tells a file that is absent from one that is there but gave nothing.
 */
#include "widgets/board/extension_source.h"

#include "platform/paths.h"
#include "widgets/model/container.h"

#include <sys/stat.h>

namespace board {

ExtensionSource::ExtensionSource(host::ExtensionSettings settings) : client_(std::move(settings)) {}

platform::Result<std::vector<WidgetKindInfo>, std::string> ExtensionSource::widgets() {
    auto answer = client_.widgets();
    if (!answer) {
        return platform::Err{answer.error().message};
    }
    std::vector<WidgetKindInfo> kinds;
    for (const host::WidgetInfo& widget : answer.value()) {
        kinds.push_back({widget.kind, widget.displayName, widget.description, widget.families});
    }
    return kinds;
}

platform::Result<BoardTimeline, TimelineFailure> ExtensionSource::timeline(std::string_view kind,
                                                                           WidgetFamily family) {
    auto answer = client_.timeline(kind, family);
    if (!answer) {
        using Kind = host::ExtensionFailure::Kind;
        const host::ExtensionFailure& failure = answer.error();
        // Kinds other than missing and hung share the general sentence; the client's own message
        // goes along in each case.
        const std::string_view sentence =
            failure.kind == Kind::missing ? "The widget extension is not installed."
            : failure.kind == Kind::hung  ? "The widget extension did not answer."
                                          : TimelineFailure::kNotWorking;
        return platform::Err{TimelineFailure{failure.message, sentence}};
    }
    BoardTimeline timeline;
    bool missing = false;
    for (host::ViewEntry& entry : answer.value().entries) {
        // One entry without a snapshot is enough to set this for the whole timeline.
        missing = missing || !entry.hasSnapshot;
        timeline.entries.push_back({entry.date, entry.hasSnapshot, std::move(entry.view)});
    }
    // No file at all is not reported as unreadable: the flag needs both an entry without a
    // snapshot and a file that exists.
    timeline.snapshotUnreadable = missing && snapshotFileExists();
    // The extension shows no snapshot without saying why; read the container's file here to
    // tell the person what is wrong with it.
    const host::ExtensionSource& source = client_.settings().source;
    // With sample data or a snapshot file given in the settings, the container's file was not the
    // source, so its problem would explain nothing.
    if (timeline.snapshotUnreadable && !source.sample && !source.snapshotFile) {
        timeline.snapshotProblem =
            model::SharedContainer::ofExtension(client_.settings().path).snapshotProblem();
    }
    return timeline;
}

bool ExtensionSource::snapshotFileExists() {
    const host::ExtensionSettings& settings = client_.settings();
    // Sample data needs no file, so the disk is not looked at.
    if (settings.source.sample) {
        return true;
    }
    // A file given in the settings goes before the container's.
    std::optional<std::string> file = settings.source.snapshotFile;
    if (!file) {
        const std::optional<std::string> folder = containerFolder();
        if (!folder) {
            return false;
        }
        file = *folder + "/widgets.json";
    }
    struct stat info {};
    // stat needs no read permission on the file itself, so one that is there but cannot be opened
    // still counts as existing.
    return stat(file->c_str(), &info) == 0;
}

platform::Result<void, TapFailure> ExtensionSource::perform(const views::IntentRef& intent) {
    auto done = client_.perform(intent);
    if (!done) {
        const host::ExtensionFailure& failure = done.error();
        // Only a failure to save carries its reason into the toast; the others keep TapFailure's
        // default text.
        if (failure.kind == host::ExtensionFailure::Kind::notSaved) {
            return platform::Err{
                TapFailure{failure.message, "The tap could not be saved: " + failure.reason}};
        }
        return platform::Err{TapFailure{failure.message}};
    }
    return {};
}

// Taken from the snapshot's path by dropping its last component, so there is no folder when the
// container gives no such path.
std::optional<std::string> ExtensionSource::containerFolder() {
    // .../TavlinWidgets.appex/Contents/MacOS/TavlinWidgets reads .../Contents/Info.plist.
    const std::optional<std::string> snapshot =
        model::SharedContainer::ofExtension(client_.settings().path).snapshotURL();
    if (!snapshot) {
        return std::nullopt;
    }
    return platform::deletingLastComponent(*snapshot);
}

std::optional<std::string> ExtensionSource::programPath() {
    return client_.settings().path;
}

} // namespace board
