/*
 * Parses arguments in two passes and builds from the common options what a command works with.
 * parseCommonOptions runs first and takes out the options shared by the commands; the words it
 * does not know stay in order in `rest`, for parseArguments to check against one command's own
 * list. The clock and the snapshot source both derive from the same CommonOptions, and
 * commandProvider joins them. Wrong input comes back as a CommandFailure value.
 */
#include "widgets/host/command_options.h"

#include "platform/file.h"
#include "widgets/model/container.h"
#include "widgets/model/rfc3339.h"
#include "widgets/model/snapshot_codec.h"
#include "widgets/timeline/sample_snapshot.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A single dash does not count, so "-5" can be a value or a positional, while a bare "--" is taken
// for an option.
bool looksLikeOption(std::string_view word) {
    return word.starts_with("--");
}

// The value after `args[i]`, which names an option that takes one.
platform::Result<std::string, CommandFailure> valueAfter(std::span<const std::string> args,
                                                         std::size_t& i) {
    // A following option is never swallowed as a value: `--snapshot --sample` reports that
    // --snapshot needs a value.
    if (i + 1 >= args.size() || looksLikeOption(args[i + 1]))
        return platform::Err{usageFailure("option " + args[i] + " needs a value")};
    // Moves the caller's own index onto the value, so that its loop steps past it: from i = 0 the
    // value is args[1] and the loop goes on at 2.
    ++i;
    return args[i];
}

} // namespace

platform::Result<ParsedCommonOptions, CommandFailure>
parseCommonOptions(std::span<const std::string> args) {
    ParsedCommonOptions parsed;
    CommonOptions& options = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help") {
            options.help = true;
        } else if (word == "--sample") {
            if (options.sample)
                return platform::Err{usageFailure("option --sample given twice")};
            options.sample = true;
        } else if (word == "--now" || word == "--snapshot") {
            bool given =
                word == "--now" ? options.now.has_value() : options.snapshotFile.has_value();
            if (given)
                return platform::Err{usageFailure("option " + word + " given twice")};
            auto value = valueAfter(args, i);
            if (!value)
                return platform::Err{value.error()};
            if (word == "--snapshot") {
                options.snapshotFile = std::move(value).value();
                // The value has been moved from here, and the rest of the branch parses it as an
                // instant, which holds for --now alone.
                continue;
            }
            std::optional<platform::Instant> now = parseInstant(value.value());
            if (!now)
                return platform::Err{usageFailure("--now needs an RFC 3339 instant such as "
                                                  "2026-12-31T09:30:00Z, not '" +
                                                  value.value() + "'")};
            options.now = now;
        } else {
            // Unknown options land here too without a failure, since only the command's own list
            // can tell whether they are valid.
            parsed.rest.push_back(word);
        }
    }
    // Checked after the loop, so the conflict is found in whichever order the two were given.
    if (options.sample && options.snapshotFile)
        return platform::Err{usageFailure("--snapshot and --sample cannot be used together")};
    return parsed;
}

platform::Clock commandClock(const CommonOptions& options) {
    if (options.now) {
        // Copied into the closure, so the clock stays valid after `options` is gone and gives the
        // same instant at each call.
        const platform::Instant fixed = *options.now;
        return [fixed] { return fixed; };
    }
    return platform::systemNow;
}

platform::Result<SnapshotSource, CommandFailure>
commandSnapshotSource(const CommonOptions& options) {
    if (options.sample) {
        // The sample is built at each call from this clock, so --now fixes the sample's time as
        // well.
        platform::Clock clock = commandClock(options);
        return SnapshotSource{
            [clock]() -> std::optional<WidgetSnapshot> { return sampleSnapshot(clock()); }};
    }
    if (options.snapshotFile) {
        const std::string& path = *options.snapshotFile;
        // Read and decoded once, here, so a bad file fails before a source exists; later changes
        // to the file do not show.
        std::optional<std::string> bytes = platform::readFile(path);
        if (!bytes)
            return platform::Err{CommandFailure{"cannot read snapshot file " + path}};
        std::optional<WidgetSnapshot> snapshot = decodeSnapshot(*bytes);
        if (!snapshot)
            return platform::Err{
                CommandFailure{"snapshot file " + path + " is not a valid widget snapshot"}};
        auto shared = std::make_shared<const WidgetSnapshot>(std::move(*snapshot));
        return SnapshotSource{[shared]() -> std::optional<WidgetSnapshot> { return *shared; }};
    }
    // Loading waits until the source is called, so a missing snapshot is not a failure at this
    // point.
    return SnapshotSource{[] { return loadSnapshot(); }};
}

platform::Result<Provider, CommandFailure> commandProvider(const CommonOptions& options) {
    auto source = commandSnapshotSource(options);
    if (!source)
        return platform::Err{source.error()};
    return Provider(commandClock(options), std::move(source).value());
}

// Covers options with and without a value; parseArguments relies on that to catch repeats of
// either kind. Names include their dashes.
bool ParsedArguments::has(std::string_view name) const {
    return values.contains(name) || std::find(flags.begin(), flags.end(), name) != flags.end();
}

// The view points into this object's storage, so it must not outlive it. A flag without a value
// gives nothing, even when present.
std::optional<std::string_view> ParsedArguments::value(std::string_view name) const {
    auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    return std::string_view(found->second);
}

platform::Result<ParsedArguments, CommandFailure>
parseArguments(std::string_view command, std::span<const std::string> args,
               std::initializer_list<OptionSpec> options, std::size_t maxPositionals) {
    ParsedArguments parsed;
    const std::string where = " for " + std::string(command);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!looksLikeOption(word)) {
            if (parsed.positionals.size() >= maxPositionals)
                return platform::Err{usageFailure("unexpected argument '" + word + "'" + where)};
            parsed.positionals.push_back(word);
            continue;
        }
        // The whole word must match, so `--kind=K` is unknown where the list holds `--kind`; the
        // value has to be the next word.
        auto spec = std::find_if(options.begin(), options.end(),
                                 [&](const OptionSpec& o) { return o.name == word; });
        if (spec == options.end())
            return platform::Err{usageFailure("unknown option " + word + where)};
        if (parsed.has(word))
            return platform::Err{usageFailure("option " + word + " given twice")};
        if (!spec->takesValue) {
            parsed.flags.push_back(word);
            continue;
        }
        auto value = valueAfter(args, i);
        if (!value)
            return platform::Err{value.error()};
        parsed.values.emplace(word, std::move(value).value());
    }
    return parsed;
}
