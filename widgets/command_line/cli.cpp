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
    text += "\n'" + std::string(program.name) +
            " COMMAND --help' shows the arguments of one command.\n";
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
    text += commonHelp(program);
    return text;
}

CommandResult runCommandLine(std::span<const std::string> args, const Program& program) {
    const std::string listed = "'" + std::string(program.name) + " --help' lists the commands";
    if (args.empty()) {
        return platform::Err{usageFailure("no command given; " + listed)};
    }
    const std::string& name = args.front();
    if (name == "--help" || name == "help") {
        return programHelp(program);
    }
    const Command* command = findCommand(program.commands, name);
    if (!command) {
        return platform::Err{usageFailure("unknown command '" + name + "'; " + listed)};
    }

    auto parsed = parseCommonOptions(args.subspan(1), program.takesExtension);
    TAVLIN_RETURN_IF_ERROR(parsed);
    if (parsed.value().options.help) {
        return commandHelp(program, *command);
    }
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
