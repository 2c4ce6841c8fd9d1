/*
 * Turns command options and environment settings into a ready ExtensionClient, and the client's
 * failures into the command's own. extensionWait and extensionMaxAnswer check their text through
 * wholeNumber and yield the limits that extensionClientFor takes. Nothing here runs the extension;
 * that happens when a request is made on the client.
 */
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
    // A path given by option wins over the default one. Only a folder is caught here; a path with
    // no executable is reported by the request itself, as Kind::missing.
    if (options.extension) {
        settings.path = *options.extension;
        // A bundle named in place of its executable would only fail to start, "permission
        // denied"; say what to name instead.
        std::error_code error;
        // The overload with an error code does not throw: a path that cannot be examined counts as
        // no folder and goes on to the client.
        if (std::filesystem::is_directory(settings.path, error)) {
            const std::filesystem::path inside =
                std::filesystem::path(settings.path) / "Contents" / "MacOS" / "TavlinWidgets";
            std::string hint = "name the extension's executable";
            // The inner path is suggested only if it exists. For build/TavlinWidgets.appex the
            // hint then ends in build/TavlinWidgets.appex/Contents/MacOS/TavlinWidgets.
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

// A variable's value for a message on one line of a terminal: control characters as "?".
std::string shownSetting(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative, pass as
        // below 0x20, and turn UTF-8 letters into question marks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return shown;
}

// A whole number within [low, high] in `text`, else `fallback` when there is no text; other
// text is refused, naming `variable` and the `unit` of its number.
platform::Result<long long, CommandFailure> wholeNumber(std::optional<std::string_view> text,
                                                        long long low, long long high,
                                                        long long fallback, const char* variable,
                                                        const char* unit) {
    if (!text) {
        return fallback;
    }
    long long n = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    // from_chars stops at the first character that is no digit, so the end must be checked too:
    // "1500ms" parses as 1500 but is refused for its tail. Empty text, a leading space or plus
    // sign, and numbers too big for long long are refused as well.
    if (ec != std::errc() || end != text->data() + text->size() || n < low || n > high) {
        return platform::Err{usageFailure(std::string(variable) + " must be a whole number of " +
                                          unit + " from " + std::to_string(low) + " to " +
                                          std::to_string(high) + ", not '" + shownSetting(*text) +
                                          "'")};
    }
    return n;
}

} // namespace

std::optional<std::string_view> environmentSetting(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the fallback applies and wholeNumber does not
    // see empty text.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    // The view points into the environment itself, so it must be used before that variable is
    // changed.
    return std::string_view(value);
}

platform::Result<std::chrono::milliseconds, CommandFailure>
extensionWait(std::optional<std::string_view> text, std::chrono::milliseconds fallback) {
    // From one millisecond to ten minutes. The fallback is returned without a range check, so the
    // caller answers for it.
    auto n = wholeNumber(text, 1, 600'000, fallback.count(), extensionWaitVariable, "milliseconds");
    TAVLIN_RETURN_IF_ERROR(n);
    return std::chrono::milliseconds(n.value());
}

platform::Result<std::size_t, CommandFailure>
extensionMaxAnswer(std::optional<std::string_view> text) {
    // At most 1 GiB; without text 64 MiB, the same as the default in ExtensionSettings.
    auto n = wholeNumber(text, 1, 1LL << 30, 64LL << 20, extensionMaxAnswerVariable, "bytes");
    TAVLIN_RETURN_IF_ERROR(n);
    return static_cast<std::size_t>(n.value());
}

CommandFailure commandFailure(const host::ExtensionFailure& failure) {
    // Only a refusal counts as wrong usage; a hung, missing or unreadable extension gives
    // exitFailure. The message is passed on unchanged.
    return CommandFailure{failure.message, failure.kind == host::ExtensionFailure::Kind::refused
                                               ? exitUsage
                                               : exitFailure};
}
