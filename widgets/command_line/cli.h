#pragma once

// The command lines of the widget programs, TavlinWidgets (the extension) and
// tavlin-widget-host: `PROGRAM COMMAND [ARGUMENTS] [COMMON OPTIONS]`.
//
// Every command is a function that gets the parsed invocation and returns either the text
// for standard output or a failure; only main() prints and exits. The common options (--now,
// --snapshot, --sample, --help, and the host's --extension) are parsed once, before any
// command runs; `--help` (or `-h`) on any command prints its usage without running it.
//
// Adding a command to a program:
//   1. In a file of its own in the program's folder (widgets/extension/ or widgets/host/),
//      commands_<topic>.cpp, write
//          CommandResult runThing(const CommandInvocation& invocation);
//      Read the command's own arguments with parseOwnArguments(invocation), which knows
//      the options of its line in the table (step 2), and return the output text, or
//      usageFailure("...") for a wrong argument, or CommandFailure{"...", exitFailure}. and declare
//      it in the folder's commands.h.
//   2. In that folder's command_table.cpp, list its options and add one line to the table:
//          constexpr CommandOption thingOptions[] = {
//              {"--kind", "K", "the widget: ..."},
//              {"--open", "", "open it (default: only print it)"},
//          };
//          {"thing", "--kind K [--open]", "what it does, in one line", runThing, thingOptions,
//           "What it prints, when that needs saying.", takesNow},
//   The help, and the host's manual page, are made from the table; re-run cmake so that the
//   new file is built.

#include "platform/result.h"
#include "widgets/command_line/command_options.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Command;

// What one command line asked for: the command's name, the common options and the
// command's own arguments (everything that is not a common option, in order), and the
// command's line of the table.
struct CommandInvocation {
    std::string_view name;
    CommonOptions options;
    std::vector<std::string> args;
    const Command* command = nullptr;
};

// The text for standard output, or the failure.
using CommandResult = platform::Result<std::string, CommandFailure>;
using CommandFunction = CommandResult (*)(const CommandInvocation& invocation);

// One of a command's own options, as its help and the manual page show it: the option
// ("--kind"), the placeholder of its value ("K", "light|dark"; empty for a flag), and what it
// does with its choices and default, one paragraph that the help wraps.
struct CommandOption {
    std::string_view option;
    std::string_view value;
    std::string_view help;
};

// Which of the common options a command takes, beside --help (which every command takes) and
// the host's --extension (which every command of the host takes).
enum CommonOptionSet : unsigned {
    takesNoCommonOption = 0,
    takesNow = 1,    // --now INSTANT
    takesSource = 2, // --snapshot FILE | --sample
    takesEveryCommonOption = takesNow | takesSource,
};

// One line of the command table. `arguments` is the synopsis of the command's own arguments
// ("" when it has none); `summary` what it does, one line of the program's help; `options`
// its own options, each of them named in the synopsis; `description`, when set, what else
// there is to say of the command as a whole (what it prints, what does not apply), shown after
// the summary.
struct Command {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    CommandFunction run;
    std::span<const CommandOption> options = {};
    std::string_view description = {};
    unsigned common = takesEveryCommonOption;
};

// One program's command line: its name (in usage lines and messages), its commands in the
// order the help lists them, and whether it takes the host's --extension PATH.
struct Program {
    std::string_view name;
    std::span<const Command> commands;
    bool takesExtension = false;
};

// The command's own arguments in `invocation`, read against the options its line of the
// command table lists (any other option is unknown), with at most `maxPositionals` positional
// words (perform's "done").
platform::Result<ParsedArguments, CommandFailure>
parseOwnArguments(const CommandInvocation& invocation, std::size_t maxPositionals = 0);

// The program this executable is, from its folder's command_table.cpp.
const Program& thisProgram();

// Runs the command line `args` (the program name left out) against `program`. Besides the
// commands, `--help`, `-h` and `help` give the program's help and `--version` its version.
CommandResult runCommandLine(std::span<const std::string> args, const Program& program);

// The help texts, wrapped at 80 columns: the whole program's, and one command's.
std::string programHelp(const Program& program);
std::string commandHelp(const Program& program, const Command& command);

// The one place that prints and exits, shared by both programs' main(): the output of the
// command line on standard output, or its failure as one line on standard error (prefixed
// with the program's name, newlines flattened) with the failure's status.
int runMain(int argc, char** argv, const Program& program);
