#pragma once

#include "widgets/board/timeline_source.h"
#include "widgets/host/extension_client.h"

// The board's timelines as the extension answers them: every request runs the extension
// as a child through the host's client (argument vector, bounded wait).
namespace board {

class ExtensionSource : public TimelineSource {
public:
    explicit ExtensionSource(host::ExtensionSettings settings);

    platform::Result<std::vector<WidgetKindInfo>, std::string> widgets() override;
    platform::Result<BoardTimeline, TimelineFailure> timeline(std::string_view kind,
                                                              WidgetFamily family) override;
    // A tap the extension could not queue (a full disk, say) is told with the system's
    // reason.
    platform::Result<void, TapFailure> perform(const views::IntentRef& intent) override;
    // The container the extension's Info.plist names: the program's Contents/Info.plist.
    std::optional<std::string> containerFolder() override;
    std::optional<std::string> programPath() override;

private:
    // Whether a snapshot file is where the timelines are read from.
    bool snapshotFileExists();

    host::ExtensionClient client_;
};

} // namespace board
