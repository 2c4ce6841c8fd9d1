/*
 * Turns a widget program's command line into text or a failure, and prints one or the other.
 * runMain hands the words to runCommandLine, which first answers requests for help, version and
 * manual section, then looks the command up in the program's table, splits off the common options
 * and calls the command's function with what is left. The help texts are built from that same
 * table, so a command's entry decides both what is shown and which options are accepted. A failure
 * found by runCommandLine itself leaves the command's function uncalled.
 */
#include "widgets/command_line/cli.h"

#include "widgets/command_line/help_text.h"
#include "widgets/command_line/manual_page.h"
#include "widgets/command_line/version.h"

#include <algorithm>
#include <cstdio>

namespace {

// Where the help puts the text of an option, and of a command in the program's list.
constexpr std::size_t optionTextColumn = 19;

// "  LABEL  text", the text wrapped at optionTextColumn; a label too long for its column
// stands on a line of its own.
std::string optionLines(std::string_view label, std::string_view text) {
    std::string line = "  " + std::string(label);
    // The two extra columns are the least gap between label and text. "  --snapshot FILE" is 17
    // long, and 17 + 2 = 19 still fits; a label one character longer goes on a line of its own.
    if (line.size() + 2 > optionTextColumn) {
        line += '\n';
        line.append(optionTextColumn, ' ');
    } else {
        line.append(optionTextColumn - line.size(), ' ');
    }
    line += wrapText(text, optionTextColumn, optionTextColumn);
    line += '\n';
    return line;
}

std::string commonHelp(const Program& program, const Command* command) {
    std::string text = "common options:\n";
    for (const CommandOption& option : commonOptionsOf(program, command)) {
        text += optionLines(optionLabel(option), option.help);
    }
    return text;
}

// "usage: PROGRAM WORDS", the words wrapped under the first of them (for a long program name,
// under its middle).
std::string usageLine(const Program& program, std::string_view words) {
    std::string line = "usage: " + std::string(program.name) + " ";
    // The cap leaves half of an 80-column line for the words when the program name is long. The
    // first line still starts at the real length; only the following ones use the indent. For
    // "tool" both are 12.
    const std::size_t indent = std::min<std::size_t>(line.size(), 40);
    return line + wrapText(words, line.size(), indent) + "\n";
}

// Names match exactly, with no abbreviations. The pointer goes into the program's own table and is
// valid as long as that is; null means no such command.
const Command* findCommand(std::span<const Command> commands, std::string_view name) {
    auto found = std::find_if(commands.begin(), commands.end(),
                              [&](const Command& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

bool isHelp(std::string_view word) {
    return word == "--help" || word == "-h";
}

// Whether the words after the command ask for its help: --help anywhere (an option's value
// never begins with "--"), or -h where it is not the value of the option before it.
bool asksForHelp(const Program& program, const Command& command,
                 std::span<const std::string> words) {
    // Knows an option only by its whole word, so "--kind=-x" takes nothing from the next word and
    // a -h after it still counts as help.
    auto takesValue = [&](std::string_view word) {
        if (word == "--now" || word == "--snapshot" ||
            (program.takesExtension && word == "--extension")) {
            return true;
        }
        return std::any_of(
            command.options.begin(), command.options.end(),
            [&](const CommandOption& o) { return o.option == word && !o.value.empty(); });
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (isHelp(words[i])) {
            return true;
        }
        // Steps over the value, so in "--kind -h" the -h is not read as a request. A next word
        // that begins with "--" is no value and must be looked at itself: "--kind --help" finds
        // the help on the next round.
        if (takesValue(words[i]) && i + 1 < words.size() && !words[i + 1].starts_with("--")) {
            ++i;
        }
    }
    return false;
}

// A common option given to a command it does not apply to.
std::optional<std::string> inapplicable(const Command& command, const CommonOptions& options) {
    if (!(command.common & takesNow) && options.now) {
        return "--now";
    }
    if (!(command.common & takesSource) && options.snapshotFile) {
        return "--snapshot";
    }
    if (!(command.common & takesSource) && options.sample) {
        return "--sample";
    }
    return std::nullopt;
}

} // namespace

platform::Result<ParsedArguments, CommandFailure>
parseOwnArguments(const CommandInvocation& invocation, std::size_t maxPositionals) {
    std::vector<OptionSpec> specs;
    if (invocation.command) {
        for (const CommandOption& option : invocation.command->options) {
            // An empty placeholder marks a flag; anything else makes the option take a value.
            // Without a command the list stays empty and every "--" word is refused as unknown.
            specs.push_back({option.option, !option.value.empty()});
        }
    }
    return parseArguments(invocation.name, invocation.args, specs, maxPositionals);
}

std::string programHelp(const Program& program) {
    std::size_t width = 0;
    for (const Command& command : program.commands) {
        width = std::max(width, command.name.size());
    }
    std::string text = usageLine(program, "COMMAND [ARGUMENTS] [COMMON OPTIONS]");
    text += "       " + std::string(program.name) + " --version\n\ncommands:\n";
    for (const Command& command : program.commands) {
        std::string line = "  " + std::string(command.name);
        // Pads to the longest name plus two, so the summaries start in one column: with names of
        // four letters, 2 + 4 + 2 = 8. The width is the maximum, so the subtraction never goes
        // below zero.
        line.append(width - command.name.size() + 2, ' ');
        text += line + wrapText(command.summary, line.size(), line.size()) + "\n";
    }
    text += '\n';
    text += commonHelp(program, nullptr);
    text += '\n';
    text += wrapText("'" + std::string(program.name) + " COMMAND --help' (or '" +
                         std::string(program.name) +
                         " help COMMAND') shows the arguments of one command and the common "
                         "options it takes.",
                     0, 0);
    text += '\n';
    return text;
}

std::string commandHelp(const Program& program, const Command& command) {
    std::string words(command.name);
    if (!command.arguments.empty()) {
        words += ' ';
        words += command.arguments;
    }
    words += " [COMMON OPTIONS]";
    std::string text = usageLine(program, words) + "\n";
    text += wrapText(command.summary, 0, 0) + "\n\n";
    if (!command.description.empty()) {
        text += wrapText(command.description, 0, 0) + "\n\n";
    }
    if (!command.options.empty()) {
        text += "options:\n";
        for (const CommandOption& option : command.options) {
            text += optionLines(optionLabel(option), option.help);
        }
        text += '\n';
    }
    text += commonHelp(program, &command);
    return text;
}

CommandResult runCommandLine(std::span<const std::string> args, const Program& program) {
    const std::string listed = "'" + std::string(program.name) + " --help' lists the commands";
    if (args.empty()) {
        return platform::Err{usageFailure("no command given; " + listed)};
    }
    const std::string& name = args.front();
    // Words after --help or -h are ignored here, while "help" with a word after it goes on to the
    // lookup below. These fixed words are tested before the table, so a command of the same name
    // could not be reached.
    if (isHelp(name) || (name == "help" && args.size() == 1)) {
        return programHelp(program);
    }
    if (name == "--version") {
        if (args.size() > 1) {
            return platform::Err{usageFailure("--version takes nothing after it")};
        }
        return std::string(program.name) + " " + std::string(projectVersion()) + "\n";
    }
    if (name == manualSectionOption) {
        // What the build puts into the manual page; not for people, so not in the help.
        std::optional<std::string> section =
            args.size() == 2 ? manualSection(program, args[1]) : std::nullopt;
        if (!section) {
            return platform::Err{usageFailure(std::string(manualSectionOption) + " takes one of " +
                                              std::string(manualSectionNames))};
        }
        return std::move(*section);
    }
    if (name == "help") {
        // `help COMMAND`, as `COMMAND --help`.
        if (args.size() > 2) {
            return platform::Err{usageFailure("help takes one command; " + listed)};
        }
        // Exactly two words are left at this point: "help" alone was answered above, and more than
        // two were refused just now.
        const Command* asked = findCommand(program.commands, args[1]);
        if (!asked) {
            return platform::Err{usageFailure("unknown command '" + args[1] + "'; " + listed)};
        }
        return commandHelp(program, *asked);
    }
    const Command* command = findCommand(program.commands, name);
    if (!command) {
        if (name.starts_with("-")) {
            return platform::Err{usageFailure("options come after the command, not before: '" +
                                              name + "' is not a command; " + listed)};
        }
        return platform::Err{usageFailure("unknown command '" + name + "'; " + listed)};
    }
    // A command line that asks for the help gets it, whatever else it holds.
    const std::span<const std::string> rest = args.subspan(1);
    // Has to come before parseCommonOptions, which would refuse a line such as "--now yesterday
    // --help" for its instant.
    if (asksForHelp(program, *command, rest)) {
        return commandHelp(program, *command);
    }

    auto parsed = parseCommonOptions(rest, program.takesExtension);
    TAVLIN_RETURN_IF_ERROR(parsed);
    if (auto option = inapplicable(*command, parsed.value().options)) {
        return platform::Err{usageFailure(*option + " does not apply to " + name + "; '" +
                                          std::string(program.name) + " " + name +
                                          " --help' lists what does")};
    }
    // Moves both parts out of the parse result, so nothing may read `parsed` after this; the check
    // of the options had to come first.
    CommandInvocation invocation{command->name, std::move(parsed.value().options),
                                 std::move(parsed.value().rest), command};
    return command->run(invocation);
}

int runMain(int argc, char** argv, const Program& program) {
    // With argc 0 there is no program name to skip, and the empty range ends as "no command
    // given".
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandResult result = runCommandLine(args, program);
    if (!result) {
        std::string line = std::string(program.name) + ": " + result.error().message;
        std::replace(line.begin(), line.end(), '\n', ' ');
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        return result.error().status;
    }
    const std::string& out = result.value();
    // Output is buffered, so a full disk may show only at the flush; both calls are checked so
    // that lost output does not end with status 0.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        const std::string line = std::string(program.name) + ": cannot write to standard output\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return exitFailure;
    }
    return 0;
}
