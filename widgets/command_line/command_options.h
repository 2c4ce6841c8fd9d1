#pragma once

#include "platform/instant.h"
#include "platform/result.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of TavlinWidgets and tavlin-widget-host: 0 success, 1 a failure while
// running, 2 a wrong command line.
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// Why a command did not run or did not finish: one line for standard error, and the exit
// status.
struct CommandFailure {
    std::string message;
    int status = exitFailure;
    bool operator==(const CommandFailure&) const = default;
};

inline CommandFailure usageFailure(std::string message) {
    return CommandFailure{std::move(message), exitUsage};
}

// The options every command takes.
struct CommonOptions {
    // --now INSTANT: the clock stands still at this instant (RFC 3339).
    std::optional<platform::Instant> now;
    // --snapshot FILE: read the snapshot from this file instead of the container.
    std::optional<std::string> snapshotFile;
    // --sample: use the sample snapshot instead of the container.
    bool sample = false;
    // --extension PATH (tavlin-widget-host only): the widget extension to ask.
    std::optional<std::string> extension;
    // --help: print the command's usage and do nothing else.
    bool help = false;
    bool operator==(const CommonOptions&) const = default;
};

struct ParsedCommonOptions {
    CommonOptions options;
    // Everything that is not a common option, in order: the command's own arguments.
    std::vector<std::string> rest;
};

// Picks the common options out of `args`, wherever they stand. A missing value, a value
// that does not parse, an option given twice, or --snapshot together with --sample is a
// usage failure. --extension is a common option only when `takesExtension`; otherwise it is
// left in the rest like any other word.
platform::Result<ParsedCommonOptions, CommandFailure>
parseCommonOptions(std::span<const std::string> args, bool takesExtension = false);

// A command's own arguments: options by name ("--kind") with their values, flags ("--open"),
// and positional words ("done").
struct OptionSpec {
    std::string_view name;
    bool takesValue = false;
};

struct ParsedArguments {
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> flags;
    std::vector<std::string> positionals;

    bool has(std::string_view name) const;
    std::optional<std::string_view> value(std::string_view name) const;
};

// Reads `args` against `options`. An unknown option, a missing value, an option given twice
// or more than `maxPositionals` positional words is a usage failure naming `command`.
platform::Result<ParsedArguments, CommandFailure>
parseArguments(std::string_view command, std::span<const std::string> args,
               std::span<const OptionSpec> options, std::size_t maxPositionals = 0);
inline platform::Result<ParsedArguments, CommandFailure>
parseArguments(std::string_view command, std::span<const std::string> args,
               std::initializer_list<OptionSpec> options, std::size_t maxPositionals = 0) {
    return parseArguments(command, args,
                          std::span<const OptionSpec>(options.begin(), options.size()),
                          maxPositionals);
}
