#include "widgets/command_line/cli.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view commonOptionsHelp =
    "common options:\n"
    "  --now INSTANT    the moment of the request, RFC 3339 (default: the clock)\n"
    "  --snapshot FILE  read the snapshot from FILE instead of the container\n"
    "  --sample         use the sample snapshot instead of the container\n";
constexpr std::string_view extensionOptionHelp =
    "  --extension PATH the widget extension to ask (default: the bundle's PlugIns, or the\n"
    "                   build tree)\n";
constexpr std::string_view helpOptionHelp = "  --help           show this help\n";

std::string commonHelp(const Program& program) {
    std::string text(commonOptionsHelp);
    if (program.takesExtension) {
        text += extensionOptionHelp;
    }
    text += helpOptionHelp;
    return text;
}

const Command* findCommand(std::span<const Command> commands, std::string_view name) {
    auto found = std::find_if(commands.begin(), commands.end(),
                              [&](const Command& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

} // namespace

std::string programHelp(const Program& program) {
    std::size_t width = 0;
    for (const Command& command : program.commands) {
        width = std::max(width, command.name.size());
    }
    std::string text = "usage: " + std::string(program.name) +
                       " COMMAND [ARGUMENTS] [COMMON OPTIONS]\n\ncommands:\n";
    for (const Command& command : program.commands) {
        text += "  ";
        text += command.name;
        text.append(width - command.name.size() + 2, ' ');
        text += command.summary;
        text += '\n';
    }
    text += '\n';
    text += commonHelp(program);
    text += "\n'" + std::string(program.name) + " COMMAND --help' (or '" +
            std::string(program.name) + " help COMMAND') shows the arguments of one command.\n";
    return text;
}

std::string commandHelp(const Program& program, const Command& command) {
    std::string text = "usage: " + std::string(program.name) + " ";
    text += command.name;
    if (!command.arguments.empty()) {
        text += ' ';
        text += command.arguments;
    }
    text += " [COMMON OPTIONS]\n\n";
    text += command.summary;
    text += "\n\n";
    if (!command.options.empty()) {
        text += "options:\n";
        text += command.options;
        text += '\n';
    }
    text += commonHelp(program);
    return text;
}

CommandResult runCommandLine(std::span<const std::string> args, const Program& program) {
    const std::string listed = "'" + std::string(program.name) + " --help' lists the commands";
    if (args.empty()) {
        return platform::Err{usageFailure("no command given; " + listed)};
    }
    const std::string& name = args.front();
    if (name == "--help" || (name == "help" && args.size() == 1)) {
        return programHelp(program);
    }
    if (name == "help") {
        // `help COMMAND`, as `COMMAND --help`.
        if (args.size() > 2) {
            return platform::Err{usageFailure("help takes one command; " + listed)};
        }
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
    // --help is never an option's value (an option's value never begins with "--"), so a
    // command line that holds it asks for the help, whatever else it holds.
    const std::span<const std::string> rest = args.subspan(1);
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        return commandHelp(program, *command);
    }

    auto parsed = parseCommonOptions(rest, program.takesExtension);
    TAVLIN_RETURN_IF_ERROR(parsed);
    CommandInvocation invocation{command->name, std::move(parsed.value().options),
                                 std::move(parsed.value().rest)};
    return command->run(invocation);
}

int runMain(int argc, char** argv, const Program& program) {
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
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        const std::string line = std::string(program.name) + ": cannot write to standard output\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return exitFailure;
    }
    return 0;
}
