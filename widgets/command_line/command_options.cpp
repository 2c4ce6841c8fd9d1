#include "widgets/command_line/command_options.h"

#include "widgets/model/rfc3339.h"

#include <algorithm>
#include <utility>

namespace {

bool looksLikeOption(std::string_view word) {
    return word.starts_with("--");
}

// The value after `args[i]`, which names an option that takes one.
platform::Result<std::string, CommandFailure> valueAfter(std::span<const std::string> args,
                                                         std::size_t& i) {
    if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) {
        return platform::Err{usageFailure("option " + args[i] + " needs a value")};
    }
    ++i;
    return args[i];
}

} // namespace

platform::Result<ParsedCommonOptions, CommandFailure>
parseCommonOptions(std::span<const std::string> args, bool takesExtension) {
    ParsedCommonOptions parsed;
    CommonOptions& options = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help") {
            options.help = true;
        } else if (word == "--sample") {
            if (options.sample) {
                return platform::Err{usageFailure("option --sample given twice")};
            }
            options.sample = true;
        } else if (word == "--now" || word == "--snapshot" ||
                   (takesExtension && word == "--extension")) {
            std::optional<std::string>* text = word == "--snapshot"    ? &options.snapshotFile
                                               : word == "--extension" ? &options.extension
                                                                       : nullptr;
            bool given = text ? text->has_value() : options.now.has_value();
            if (given) {
                return platform::Err{usageFailure("option " + word + " given twice")};
            }
            auto value = valueAfter(args, i);
            TAVLIN_RETURN_IF_ERROR(value);
            if (text) {
                *text = std::move(value).value();
                continue;
            }
            std::optional<platform::Instant> now = model::parseInstant(value.value());
            if (!now) {
                return platform::Err{usageFailure("--now needs an RFC 3339 instant such as "
                                                  "2026-12-31T09:30:00Z, not '" +
                                                  value.value() + "'")};
            }
            options.now = now;
        } else {
            parsed.rest.push_back(word);
        }
    }
    if (options.sample && options.snapshotFile) {
        return platform::Err{usageFailure("--snapshot and --sample cannot be used together")};
    }
    return parsed;
}

bool ParsedArguments::has(std::string_view name) const {
    return values.contains(name) || std::find(flags.begin(), flags.end(), name) != flags.end();
}

std::optional<std::string_view> ParsedArguments::value(std::string_view name) const {
    auto found = values.find(name);
    if (found == values.end()) {
        return std::nullopt;
    }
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
            if (parsed.positionals.size() >= maxPositionals) {
                return platform::Err{usageFailure("unexpected argument '" + word + "'" + where)};
            }
            parsed.positionals.push_back(word);
            continue;
        }
        auto spec = std::find_if(options.begin(), options.end(),
                                 [&](const OptionSpec& o) { return o.name == word; });
        if (spec == options.end()) {
            return platform::Err{usageFailure("unknown option " + word + where)};
        }
        if (parsed.has(word)) {
            return platform::Err{usageFailure("option " + word + " given twice")};
        }
        if (!spec->takesValue) {
            parsed.flags.push_back(word);
            continue;
        }
        auto value = valueAfter(args, i);
        TAVLIN_RETURN_IF_ERROR(value);
        parsed.values.emplace(word, std::move(value).value());
    }
    return parsed;
}
