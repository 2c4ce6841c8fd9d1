#include "widgets/command_line/cli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// A command that says what it was given, so that a test sees whether it ran.
CommandResult echoArguments(const CommandInvocation& invocation) {
    std::string out = "ran " + std::string(invocation.name);
    for (const std::string& arg : invocation.args) {
        out += " " + arg;
    }
    return out;
}

constexpr Command commands[] = {
    {"draw", "--kind K [--open]", "draw one thing", echoArguments,
     "  --kind K   the thing\n  --open     open it (default: only print it)\n"},
    {"list", "", "list the things", echoArguments},
};
constexpr Program program{"tool", commands, false};

CommandResult run(const Words& args) {
    return runCommandLine(args, program);
}

TEST(CommandLine, CommandHelpListsTheCommandsOwnOptions) {
    const std::string help = commandHelp(program, commands[0]);
    EXPECT_TRUE(help.starts_with("usage: tool draw --kind K [--open] [COMMON OPTIONS]\n")) << help;
    EXPECT_NE(help.find("options:\n  --kind K   the thing\n  --open     open it (default: only "
                        "print it)\n\ncommon options:\n"),
              std::string::npos)
        << help;
    // A command without options of its own has no such section.
    EXPECT_EQ(commandHelp(program, commands[1]).find("\noptions:\n"), std::string::npos);
}

// Every way of asking for a command's help gives that help, and runs nothing: `help COMMAND`,
// and --help anywhere after the command, even beside words the command or the common options
// would refuse.
TEST(CommandLine, EveryWayOfAskingForHelpGivesIt) {
    const std::string drawHelp = commandHelp(program, commands[0]);
    const Words asks[] = {
        {"help", "draw"},
        {"draw", "--help"},
        {"draw", "--kind", "k", "--help"},
        {"draw", "--now", "yesterday", "--help"},
        {"draw", "--help", "--sample", "--sample"},
        {"draw", "--bogus", "--help"},
    };
    for (const Words& args : asks) {
        auto result = run(args);
        ASSERT_TRUE(result) << args.back() << ": " << result.error().message;
        EXPECT_EQ(result.value(), drawHelp);
    }
    for (const Words& args : {Words{"help"}, Words{"--help"}}) {
        auto result = run(args);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.value(), programHelp(program));
    }
    EXPECT_EQ(run({"draw", "--kind", "k"}).value(), "ran draw --kind k");
}

TEST(CommandLine, WrongCommandWordsAreUsageFailuresThatSayWhy) {
    struct Case {
        Words args;
        const char* says;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"paint"}, "unknown command 'paint'"},
        {{"help", "paint"}, "unknown command 'paint'"},
        {{"help", "draw", "list"}, "help takes one command"},
        // A common option before the command.
        {{"--sample", "draw"}, "options come after the command"},
        {{"--now", "2026-12-31T09:30:00Z", "list"}, "options come after the command"},
    };
    for (const Case& c : cases) {
        auto result = run(c.args);
        ASSERT_FALSE(result) << c.says;
        EXPECT_EQ(result.error().status, exitUsage) << c.says;
        EXPECT_NE(result.error().message.find(c.says), std::string::npos) << result.error().message;
        EXPECT_NE(result.error().message.find("'tool --help' lists the commands"),
                  std::string::npos)
            << result.error().message;
    }
}

} // namespace
