/*
 * Turns the words after the program name into one call of a command's function, into help text, or
 * into a failure. The first word picks the command; the rest pass through parseCommonOptions, and
 * what that leaves over becomes the command's own arguments. Help and failures alike go back to
 * the caller as a CommandResult.
 */
#include "widgets/host/cli.h"

#include <algorithm>

namespace {

constexpr std::string_view commonOptionsHelp =
    "common options:\n"
    "  --now INSTANT    the moment of the request, RFC 3339 (default: the clock)\n"
    "  --snapshot FILE  read the snapshot from FILE instead of the container\n"
    "  --sample         use the sample snapshot instead of the container\n"
    "  --help           show this help\n";

// Null means no such command; otherwise the pointer leads into the caller's table, where the first
// of two equal names wins.
const Command* findCommand(std::span<const Command> commands, std::string_view name) {
    auto found = std::find_if(commands.begin(), commands.end(),
                              [&](const Command& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

} // namespace

std::string programHelp(std::span<const Command> commands) {
    std::size_t width = 0;
    for (const Command& command : commands)
        width = std::max(width, command.name.size());
    std::string text = "usage: TavlinWidgets COMMAND [ARGUMENTS] [COMMON OPTIONS]\n\ncommands:\n";
    for (const Command& command : commands) {
        text += "  ";
        text += command.name;
        // With a longest name of 8 characters, a name of 3 gets 8 - 3 + 2 = 7 spaces, so the
        // summaries line up. `width` is the maximum, so the unsigned subtraction cannot wrap.
        text.append(width - command.name.size() + 2, ' ');
        text += command.summary;
        text += '\n';
    }
    text += '\n';
    text += commonOptionsHelp;
    text += "\n'TavlinWidgets COMMAND --help' shows the arguments of one command.\n";
    return text;
}

std::string commandHelp(const Command& command) {
    std::string text = "usage: TavlinWidgets ";
    text += command.name;
    if (!command.arguments.empty()) {
        text += ' ';
        text += command.arguments;
    }
    text += " [COMMON OPTIONS]\n\n";
    text += command.summary;
    text += "\n\n";
    text += commonOptionsHelp;
    return text;
}

CommandResult runCommandLine(std::span<const std::string> args, std::span<const Command> commands) {
    if (args.empty())
        return platform::Err{
            usageFailure("no command given; 'TavlinWidgets --help' lists the commands")};
    const std::string& name = args.front();
    if (name == "--help" || name == "help")
        return programHelp(commands);
    const Command* command = findCommand(commands, name);
    if (!command)
        return platform::Err{usageFailure("unknown command '" + name +
                                          "'; 'TavlinWidgets --help' lists the commands")};

    auto parsed = parseCommonOptions(args.subspan(1));
    if (!parsed)
        return platform::Err{parsed.error()};
    // Tested only after parsing succeeds, so a malformed common option fails even beside --help,
    // while the command's own arguments are still unchecked.
    if (parsed.value().options.help)
        return commandHelp(*command);
    CommandInvocation invocation{command->name, std::move(parsed.value().options),
                                 std::move(parsed.value().rest)};
    return command->run(invocation);
}
