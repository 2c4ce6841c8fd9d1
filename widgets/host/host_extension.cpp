#include "widgets/host/host_extension.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

platform::Result<host::ExtensionClient, CommandFailure>
extensionClientFor(const CommonOptions& options, std::chrono::milliseconds wait,
                   std::size_t maxAnswer) {
    host::ExtensionSettings settings;
    if (options.extension) {
        settings.path = *options.extension;
        // A bundle named in place of its executable would only fail to start, "permission
        // denied"; say what to name instead.
        std::error_code error;
        if (std::filesystem::is_directory(settings.path, error)) {
            const std::filesystem::path inside =
                std::filesystem::path(settings.path) / "Contents" / "MacOS" / "TavlinWidgets";
            std::string hint = "name the extension's executable";
            if (std::filesystem::is_regular_file(inside, error)) {
                hint += ", " + inside.string();
            }
            return platform::Err{
                CommandFailure{"--extension " + settings.path + " is a folder; " + hint}};
        }
    } else if (auto found = host::defaultExtensionPath()) {
        settings.path = *found;
    } else {
        return platform::Err{CommandFailure{
            "no widget extension beside tavlin-widget-host (neither ../PlugIns/"
            "TavlinWidgets.appex nor ../TavlinWidgets.appex); name one with --extension PATH"}};
    }
    settings.wait = wait;
    settings.maxAnswer = maxAnswer;
    settings.source.now = options.now;
    settings.source.snapshotFile = options.snapshotFile;
    settings.source.sample = options.sample;
    return host::ExtensionClient(std::move(settings));
}

namespace {

// A whole number within [low, high] in `text`, else `fallback`.
long long wholeNumber(std::optional<std::string_view> text, long long low, long long high,
                      long long fallback) {
    if (!text) {
        return fallback;
    }
    long long n = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    if (ec != std::errc() || end != text->data() + text->size() || n < low || n > high) {
        return fallback;
    }
    return n;
}

} // namespace

std::chrono::milliseconds extensionWait(std::optional<std::string_view> text) {
    return std::chrono::milliseconds(wholeNumber(text, 1, 600'000, 5000));
}

std::size_t extensionMaxAnswer(std::optional<std::string_view> text) {
    return static_cast<std::size_t>(wholeNumber(text, 1, 1LL << 30, 64LL << 20));
}

CommandFailure commandFailure(const host::ExtensionFailure& failure) {
    return CommandFailure{failure.message, failure.kind == host::ExtensionFailure::Kind::refused
                                               ? exitUsage
                                               : exitFailure};
}
