#include "widgets/host/host_extension.h"

#include <charconv>
#include <cstdlib>
#include <string>

platform::Result<host::ExtensionClient, CommandFailure>
extensionClientFor(const CommonOptions& options, std::chrono::milliseconds wait) {
    host::ExtensionSettings settings;
    if (options.extension) {
        settings.path = *options.extension;
    } else if (auto found = host::defaultExtensionPath()) {
        settings.path = *found;
    } else {
        return platform::Err{CommandFailure{
            "no widget extension beside tavlin-widget-host (neither ../PlugIns/"
            "TavlinWidgets.appex nor ../TavlinWidgets.appex); name one with --extension PATH"}};
    }
    settings.wait = wait;
    settings.source.now = options.now;
    settings.source.snapshotFile = options.snapshotFile;
    settings.source.sample = options.sample;
    return host::ExtensionClient(std::move(settings));
}

std::chrono::milliseconds extensionWait(std::optional<std::string_view> text) {
    constexpr std::chrono::milliseconds fallback{5000};
    if (!text)
        return fallback;
    long long ms = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), ms);
    if (ec != std::errc() || end != text->data() + text->size() || ms < 1 || ms > 600'000)
        return fallback;
    return std::chrono::milliseconds(ms);
}

CommandFailure commandFailure(const host::ExtensionFailure& failure) {
    return CommandFailure{failure.message, failure.kind == host::ExtensionFailure::Kind::refused
                                               ? exitUsage
                                               : exitFailure};
}
