/*
 * Turns a command's common options into a clock and a snapshot source, then joins the two into a
 * timeline provider. The source is picked in a fixed order: the sample, then a snapshot file, then
 * the container. Of the three, only the file branch can fail, and it does so before a provider
 * exists.
 */
#include "widgets/extension/command_source.h"

#include "platform/file.h"
#include "widgets/model/container.h"
#include "widgets/model/snapshot_codec.h"
#include "widgets/timeline/sample_snapshot.h"

#include <memory>
#include <utility>

platform::Clock commandClock(const CommonOptions& options) {
    if (options.now) {
        const platform::Instant fixed = *options.now;
        return [fixed] { return fixed; };
    }
    return platform::systemNow;
}

platform::Result<timeline::SnapshotSource, CommandFailure>
commandSnapshotSource(const CommonOptions& options) {
    if (options.sample) {
        // The lambda keeps its own copy of the clock, so the source does not depend on the options
        // living on.
        platform::Clock clock = commandClock(options);
        return timeline::SnapshotSource{[clock]() -> std::optional<model::WidgetSnapshot> {
            return timeline::sampleSnapshot(clock());
        }};
    }
    if (options.snapshotFile) {
        const std::string& path = *options.snapshotFile;
        auto bytes = platform::readFile(path, model::kJsonReadAhead);
        if (!bytes) {
            return platform::Err{CommandFailure{"cannot read snapshot file " + path + ": " +
                                                platform::describe(bytes.error())}};
        }
        auto snapshot = model::decodeSnapshot(*bytes);
        if (!snapshot) {
            return platform::Err{
                CommandFailure{"snapshot file " + path + ": " + model::describe(snapshot.error())}};
        }
        // Each call hands out a copy of the one decoded snapshot, so a caller that changes its
        // copy leaves later answers as they were.
        auto shared = std::make_shared<const model::WidgetSnapshot>(std::move(*snapshot));
        return timeline::SnapshotSource{
            [shared]() -> std::optional<model::WidgetSnapshot> { return *shared; }};
    }
    return timeline::SnapshotSource{[container = model::SharedContainer::ofRunningExtension()] {
        return container.loadSnapshot();
    }};
}

platform::Result<timeline::Provider, CommandFailure> commandProvider(const CommonOptions& options) {
    auto source = commandSnapshotSource(options);
    TAVLIN_RETURN_IF_ERROR(source);
    return timeline::Provider(commandClock(options), std::move(source).value());
}
