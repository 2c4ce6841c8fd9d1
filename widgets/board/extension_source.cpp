#include "widgets/board/extension_source.h"

#include "platform/paths.h"
#include "widgets/model/container.h"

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

platform::Result<BoardTimeline, std::string> ExtensionSource::timeline(std::string_view kind,
                                                                       WidgetFamily family) {
    auto answer = client_.timeline(kind, family);
    if (!answer) {
        return platform::Err{answer.error().message};
    }
    BoardTimeline timeline;
    for (host::ViewEntry& entry : answer.value().entries) {
        timeline.entries.push_back({entry.date, entry.hasSnapshot, std::move(entry.view)});
    }
    // The extension shows no snapshot without saying why; read the container's file here to
    // tell the person what is wrong with it.
    const host::ExtensionSource& source = client_.settings().source;
    if (!timeline.entries.empty() && !timeline.entries.front().hasSnapshot && !source.sample &&
        !source.snapshotFile) {
        timeline.snapshotProblem =
            model::SharedContainer::ofExtension(client_.settings().path).snapshotProblem();
    }
    return timeline;
}

platform::Result<void, std::string> ExtensionSource::perform(const views::IntentRef& intent) {
    auto done = client_.perform(intent);
    if (!done) {
        return platform::Err{done.error().message};
    }
    return {};
}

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
