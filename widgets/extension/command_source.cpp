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

platform::Result<SnapshotSource, CommandFailure>
commandSnapshotSource(const CommonOptions& options) {
    if (options.sample) {
        platform::Clock clock = commandClock(options);
        return SnapshotSource{
            [clock]() -> std::optional<WidgetSnapshot> { return sampleSnapshot(clock()); }};
    }
    if (options.snapshotFile) {
        const std::string& path = *options.snapshotFile;
        auto bytes = platform::readFile(path);
        if (!bytes)
            return platform::Err{CommandFailure{"cannot read snapshot file " + path + ": " +
                                                platform::describe(bytes.error())}};
        std::optional<WidgetSnapshot> snapshot = decodeSnapshot(*bytes);
        if (!snapshot)
            return platform::Err{
                CommandFailure{"snapshot file " + path + " is not a valid widget snapshot"}};
        auto shared = std::make_shared<const WidgetSnapshot>(std::move(*snapshot));
        return SnapshotSource{[shared]() -> std::optional<WidgetSnapshot> { return *shared; }};
    }
    return SnapshotSource{
        [container = SharedContainer::ofRunningExtension()] { return container.loadSnapshot(); }};
}

platform::Result<Provider, CommandFailure> commandProvider(const CommonOptions& options) {
    auto source = commandSnapshotSource(options);
    TAVLIN_RETURN_IF_ERROR(source);
    return Provider(commandClock(options), std::move(source).value());
}
