/*
 * Reads a command line's words in two passes. The first takes out the common options and keeps the
 * remaining words in their order; the second sorts those words into flags, values and positional
 * words by the options a command declares. Both split "--name=value" the same way and stop at the
 * first wrong word with a usage failure. A value that begins with "--" has to be joined with "="
 * in either pass.
 */
#include "widgets/command_line/command_options.h"

#include "widgets/model/rfc3339.h"

#include <algorithm>
#include <utility>

namespace {

// One dash is not enough: "-h" or "-5" can be a value or a positional word. A bare "--" counts as
// an option and does not end the options.
bool looksLikeOption(std::string_view word) {
    return word.starts_with("--");
}

// An option word split at its first "=": "--id=--x" is the option --id with the value "--x",
// the one way to give a value that itself begins with "--".
struct OptionWord {
    std::string_view name;
    std::optional<std::string_view> value;
};

OptionWord splitOption(std::string_view word) {
    // Only "--" words are split, so "a=b" stays whole. "--kind=" yields an empty value, which
    // differs from no value at all: it satisfies valueOf and is refused for a flag.
    if (const std::size_t equals = word.find('='); looksLikeOption(word) && equals != word.npos) {
        return {word.substr(0, equals), word.substr(equals + 1)};
    }
    return {word, std::nullopt};
}

// The value of the option `word` at `args[i]`, which takes one: after its "=", or the next word.
platform::Result<std::string, CommandFailure>
valueOf(const OptionWord& word, std::span<const std::string> args, std::size_t& i) {
    if (word.value) {
        return std::string(*word.value);
    }
    // Refusing a following "--" word keeps "--snapshot --sample" from taking --sample as a file
    // name.
    if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) {
        return platform::Err{usageFailure("option " + std::string(word.name) + " needs a value")};
    }
    // Moves the caller's index onto the value, so that its loop does not read the word again.
    ++i;
    return args[i];
}

platform::Err<CommandFailure> takesNoValue(std::string_view name) {
    return platform::Err{usageFailure("option " + std::string(name) + " takes no value")};
}

} // namespace

platform::Result<ParsedCommonOptions, CommandFailure>
parseCommonOptions(std::span<const std::string> args, bool takesExtension) {
    ParsedCommonOptions parsed;
    CommonOptions& options = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionWord option = splitOption(args[i]);
        const std::string_view word = option.name;
        if ((word == "--help" || word == "--sample") && option.value) {
            return takesNoValue(word);
        }
        if (word == "--help") {
            options.help = true;
        } else if (word == "--sample") {
            if (options.sample) {
                return platform::Err{usageFailure("option --sample given twice")};
            }
            options.sample = true;
        } else if (word == "--now" || word == "--snapshot" ||
                   (takesExtension && word == "--extension")) {
            // Null stands for --now, the one of the three whose text is parsed before it is
            // stored.
            std::optional<std::string>* text = word == "--snapshot"    ? &options.snapshotFile
                                               : word == "--extension" ? &options.extension
                                                                       : nullptr;
            bool given = text ? text->has_value() : options.now.has_value();
            if (given) {
                return platform::Err{usageFailure("option " + std::string(word) + " given twice")};
            }
            auto value = valueOf(option, args, i);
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
            // The whole word goes on, "=" part included, because parseArguments splits it again.
            // -h lands here as well, and so does --extension for a program that does not take it.
            parsed.rest.push_back(args[i]);
        }
    }
    // Checked after the loop, so the order of the two does not matter.
    if (options.sample && options.snapshotFile) {
        return platform::Err{usageFailure("--snapshot and --sample cannot be used together")};
    }
    return parsed;
}

bool ParsedArguments::has(std::string_view name) const {
    return values.contains(name) || std::find(flags.begin(), flags.end(), name) != flags.end();
}

// The view points into this object's values and must not outlive them. A flag gives nullopt here;
// has() finds it.
std::optional<std::string_view> ParsedArguments::value(std::string_view name) const {
    auto found = values.find(name);
    if (found == values.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

platform::Result<ParsedArguments, CommandFailure>
parseArguments(std::string_view command, std::span<const std::string> args,
               std::span<const OptionSpec> options, std::size_t maxPositionals) {
    ParsedArguments parsed;
    const std::string where = " for " + std::string(command);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& argument = args[i];
        if (!looksLikeOption(argument)) {
            // With a maximum of 0 the first such word is refused.
            if (parsed.positionals.size() >= maxPositionals) {
                return platform::Err{
                    usageFailure("unexpected argument '" + argument + "'" + where)};
            }
            parsed.positionals.push_back(argument);
            continue;
        }
        const OptionWord option = splitOption(argument);
        const std::string word(option.name);
        auto spec = std::find_if(options.begin(), options.end(),
                                 [&](const OptionSpec& o) { return o.name == word; });
        if (spec == options.end()) {
            return platform::Err{usageFailure("unknown option " + word + where)};
        }
        // Looks in both flags and values, so the emplace below never meets a name already present.
        if (parsed.has(word)) {
            return platform::Err{usageFailure("option " + word + " given twice")};
        }
        if (!spec->takesValue) {
            if (option.value) {
                return takesNoValue(word);
            }
            parsed.flags.push_back(word);
            continue;
        }
        auto value = valueOf(option, args, i);
        TAVLIN_RETURN_IF_ERROR(value);
        parsed.values.emplace(word, std::move(value).value());
    }
    return parsed;
}
