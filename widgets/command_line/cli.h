#pragma once

// The command lines of the widget programs, TavlinWidgets (the extension) and
// tavlin-widget-host: `PROGRAM COMMAND [ARGUMENTS] [COMMON OPTIONS]`.
//
// Every command is a function that gets the parsed invocation and returns either the text
// for standard output or a failure; only main() prints and exits. The common options (--now,
// --snapshot, --sample, --help, and the host's --extension) are parsed once, before any
// command runs; `--help` on any command prints its usage without running it.
//
// Adding a command to a program:
//   1. In a file of its own in the program's folder (widgets/extension/ or widgets/host/),
//      commands_<topic>.cpp, write
//          CommandResult runThing(const CommandInvocation& invocation);
//      Read the command's own arguments from `invocation.args` with parseArguments()
//      (command_options.h), and return the output text, or usageFailure("...") for a wrong
//      argument, or CommandFailure{"...", exitFailure}.
//      and declare it in the folder's commands.h.
//   2. In that folder's command_table.cpp, add one line to the table:
//          {"thing", "--kind K [--open]", "what it does, in one line", runThing,
//           "  --open  what the flag does (default: what happens without it)\n"},
//   Re-run cmake so that the new file is built.

#include "platform/result.h"
#include "widgets/command_line/command_options.h"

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
// arguments ("" when it has none), shown in the help; `options` describes each of them, one
// indented line or more apiece ending in a newline, with its choices and default.
struct Command {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    CommandFunction run;
    std::string_view options = {};
};

// One program's command line: its name (in usage lines and messages), its commands in the
// order the help lists them, and whether it takes the host's --extension PATH.
struct Program {
    std::string_view name;
    std::span<const Command> commands;
    bool takesExtension = false;
};

// The program this executable is, from its folder's command_table.cpp.
const Program& thisProgram();

// Runs the command line `args` (the program name left out) against `program`.
CommandResult runCommandLine(std::span<const std::string> args, const Program& program);

// The help texts: the whole program's, and one command's.
std::string programHelp(const Program& program);
std::string commandHelp(const Program& program, const Command& command);

// The one place that prints and exits, shared by both programs' main(): the output of the
// command line on standard output, or its failure as one line on standard error (prefixed
// with the program's name, newlines flattened) with the failure's status.
int runMain(int argc, char** argv, const Program& program);
