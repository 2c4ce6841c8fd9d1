#pragma once

// The command line of TavlinWidgets: `TavlinWidgets COMMAND [ARGUMENTS] [COMMON OPTIONS]`.
//
// The host's requests and the developer's tools are commands. Every command is a function
// that gets the parsed invocation and returns either the text for standard output or a
// failure; only main() prints and exits. The common options (--now, --snapshot, --sample,
// --help) are parsed once, before any command runs; `--help` on any command prints its
// usage without running it.
//
// Adding a command:
//   1. In a file of its own, widgets/host/commands_<topic>.cpp, write
//          CommandResult runThing(const CommandInvocation& invocation);
//      Read the command's own arguments from `invocation.args` with parseArguments()
//      (command_options.h), get the clock and the snapshot source from
//      commandClock() / commandProvider(), and return the output text, or
//      usageFailure("...") for a wrong argument, or CommandFailure{"...", exitFailure}.
//   2. In command_table.cpp, declare it and add one line to the table:
//          {"thing", "--kind K [--open]", "what it does, in one line", runThing},
//   Re-run cmake so that the new file is built.

#include "platform/result.h"
#include "widgets/host/command_options.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// What one command line asked for: the command's name, the common options and the
// command's own arguments (everything that is not a common option, in order).
struct CommandInvocation {
    std::string_view name;
    CommonOptions options;
    std::vector<std::string> args;
};

// The text for standard output, or the failure.
using CommandResult = platform::Result<std::string, CommandFailure>;
using CommandFunction = CommandResult (*)(const CommandInvocation& invocation);

// One line of the command table. `arguments` is the synopsis of the command's own
// arguments ("" when it has none), shown in the help.
struct Command {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    CommandFunction run;
};

// Every command, in the order the help lists them (command_table.cpp).
std::span<const Command> commandTable();

// Runs the command line `args` (the program name left out) against `commands`.
CommandResult runCommandLine(std::span<const std::string> args, std::span<const Command> commands);

// The help texts: the whole program's, and one command's.
std::string programHelp(std::span<const Command> commands);
std::string commandHelp(const Command& command);
