/*
 * Drives the command-line code through a small table of three commands with different options, all
 * run by one function that echoes what it was given. An output beginning with "ran" therefore
 * shows that the command was reached and which words got through to it; any other outcome shows
 * that runCommandLine answered or refused first. The tests cover the help texts, line wrapping,
 * the ways to ask for help, the version and the wording of refusals. No program is started: the
 * results are compared as values.
 */
#include "widgets/command_line/cli.h"

#include "widgets/command_line/help_text.h"
#include "widgets/command_line/version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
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

// The --appearance label is wider than the help's label column, which brings out the form with the
// text on the next line; --open has no placeholder and so is a flag.
constexpr CommandOption drawOptions[] = {
    {"--kind", "K", "the thing"},
    {"--open", "", "open it (default: only print it)"},
    {"--appearance", "light|dark", "how it looks"},
};
// The three differ in their common options: draw has the default and takes them all, list takes
// none, tell only --now. Tests index this table by position, so its order matters.
constexpr Command commands[] = {
    {"draw", "--kind K [--open] [--appearance light|dark]", "draw one thing", echoArguments,
     drawOptions, "Prints what it drew."},
    {"list", "", "list the things", echoArguments, {}, {}, takesNoCommonOption},
    {"tell", "", "tell the time", echoArguments, {}, {}, takesNow},
};
constexpr Program program{"tool", commands, false};

CommandResult run(const Words& args) {
    return runCommandLine(args, program);
}

TEST(CommandLine, CommandHelpListsTheOptionsThatApplyAndTheDescriptionApart) {
    const std::string help = commandHelp(program, commands[0]);
    EXPECT_EQ(help,
              "usage: tool draw --kind K [--open] [--appearance light|dark] [COMMON OPTIONS]\n"
              "\n"
              "draw one thing\n"
              "\n"
              "Prints what it drew.\n"
              "\n"
              "options:\n"
              "  --kind K         the thing\n"
              "  --open           open it (default: only print it)\n"
              "  --appearance light|dark\n"
              "                   how it looks\n"
              "\n"
              "common options:\n"
              "  --now INSTANT    the moment of the request, RFC 3339, such as\n"
              "                   2026-12-31T09:30:00Z (default: the clock)\n"
              "  --snapshot FILE  read the snapshot from FILE instead of the container\n"
              "  --sample         use the sample snapshot instead of the container\n"
              "  -h, --help       show this help and run nothing\n");
    // A command without options of its own has no such section, and one that takes no
    // common option lists only --help.
    const std::string list = commandHelp(program, commands[1]);
    // The leading newline matters: "common options:" also ends in "options:", but after a space.
    EXPECT_EQ(list.find("\noptions:\n"), std::string::npos) << list;
    EXPECT_EQ(list.find("--now"), std::string::npos) << list;
    EXPECT_EQ(list.find("--sample"), std::string::npos) << list;
    const std::string tell = commandHelp(program, commands[2]);
    EXPECT_NE(tell.find("--now"), std::string::npos) << tell;
    EXPECT_EQ(tell.find("--snapshot"), std::string::npos) << tell;
}

TEST(CommandLine, TextsWrapAtEightyColumnsUnderTheirIndent) {
    const std::string words =
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
        "fifteen sixteen seventeen eighteen nineteen twenty";
    const std::string wrapped = wrapText(words, 19, 19);
    std::istringstream lines(wrapped);
    std::string line;
    std::string joined;
    for (int n = 0; std::getline(lines, line); ++n) {
        EXPECT_LE((n == 0 ? 19 : 0) + line.size(), 80u) << line;
        if (n > 0) {
            // The indent must be exact: 19 spaces and then something else. This is an ASSERT
            // because substr(19) below throws on a shorter line.
            ASSERT_TRUE(line.starts_with(std::string(19, ' ')) && line[19] != ' ') << line;
            line = line.substr(19);
        }
        joined += (joined.empty() ? "" : " ") + line;
    }
    // Equality after joining with single spaces shows that no word was lost, split or moved, and
    // that no line ends in a space.
    EXPECT_EQ(joined, words);
    // Brackets hold their group together; a word longer than the line stands alone.
    EXPECT_EQ(wrapText("aaaa [--scale 1|2|3] b", 0, 2, 12), "aaaa\n  [--scale 1|2|3]\n  b");
    // Five columns are taken and the 30 letters pass the limit of 20, yet no break comes before
    // them; only y moves down, under the indent of 5.
    EXPECT_EQ(wrapText(std::string(30, 'x') + " y", 5, 5, 20), std::string(30, 'x') + "\n     y");
}

// Every help the programs print fits 80 columns, the usage lines too.
TEST(CommandLine, EveryHelpFitsEightyColumns) {
    std::vector<std::string> helps{programHelp(program)};
    for (const Command& command : commands) {
        helps.push_back(commandHelp(program, command));
    }
    for (const std::string& help : helps) {
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
    EXPECT_TRUE(programHelp(program).starts_with(
        "usage: tool COMMAND [ARGUMENTS] [COMMON OPTIONS]\n       tool --version\n"));
}

// Every way of asking for a command's help gives that help, and runs nothing: `help COMMAND`,
// and --help or -h after the command, even beside words the command or the common options
// would refuse; but -h as the value of an option is that value.
TEST(CommandLine, EveryWayOfAskingForHelpGivesIt) {
    const std::string drawHelp = commandHelp(program, commands[0]);
    // Some of these would fail if parsed: "yesterday" is no instant, and --sample stands twice.
    // "--kind=-x" carries its value inside the word, so the -h after it is a request.
    const Words asks[] = {
        {"help", "draw"},
        {"draw", "--help"},
        {"draw", "-h"},
        {"draw", "--kind", "k", "--help"},
        {"draw", "--kind", "k", "-h"},
        {"draw", "--now", "yesterday", "--help"},
        {"draw", "--help", "--sample", "--sample"},
        {"draw", "--bogus", "--help"},
        {"draw", "--open", "-h"},
        {"draw", "--kind=-x", "-h"},
    };
    for (const Words& args : asks) {
        auto result = run(args);
        ASSERT_TRUE(result) << args.back() << ": " << result.error().message;
        EXPECT_EQ(result.value(), drawHelp);
    }
    for (const Words& args : {Words{"help"}, Words{"--help"}, Words{"-h"}}) {
        auto result = run(args);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.value(), programHelp(program));
    }
    EXPECT_EQ(run({"draw", "--kind", "k"}).value(), "ran draw --kind k");
    EXPECT_EQ(run({"draw", "--kind", "-h"}).value(), "ran draw --kind -h");
    // --snapshot takes -h as its file name, and both are removed from the command's words;
    // echoArguments opens no file.
    EXPECT_EQ(run({"draw", "--kind", "k", "--snapshot", "-h"}).value(), "ran draw --kind k");
}

// The version is the project's, the one its Debian package carries in its changelog.
TEST(CommandLine, VersionIsTheProjectsOwn) {
    auto result = run({"--version"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value(), "tool " + std::string(projectVersion()) + "\n");
    // regex_match needs the whole string to fit, so a suffix after the third number fails.
    EXPECT_TRUE(std::regex_match(std::string(projectVersion()), std::regex(R"(\d+\.\d+\.\d+)")))
        << projectVersion();
    std::ifstream changelog(std::string(TAVLIN_SOURCE_DIR) + "/packaging/debian/changelog");
    std::string first;
    std::getline(changelog, first);
    // The parentheses make the match exact: 1.2.3 is not found in "(1.2.30)". A changelog that
    // cannot be opened leaves the line empty and fails here too.
    EXPECT_NE(first.find("(" + std::string(projectVersion()) + ")"), std::string::npos) << first;
    EXPECT_FALSE(run({"--version", "draw"}));
}

TEST(CommandLine, WrongCommandWordsAreUsageFailuresThatSayWhy) {
    struct Case {
        Words args;
        const char* says;
    };
    // Each message here ends with the hint about 'tool --help', which the loop checks; a failure
    // without that hint does not belong in this table.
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

// A common option the command does not take is refused before the command runs, naming it.
TEST(CommandLine, CommonOptionsThatDoNotApplyAreRefused) {
    struct Case {
        Words args;
        const char* option;
    };
    // f.json need not exist: the refusal comes from the command's table entry, before the command
    // could read the file.
    const Case cases[] = {
        {{"list", "--sample"}, "--sample"},
        {{"list", "--now", "2026-12-31T09:30:00Z"}, "--now"},
        {{"tell", "--snapshot", "f.json"}, "--snapshot"},
        {{"tell", "--sample"}, "--sample"},
    };
    for (const Case& c : cases) {
        auto result = run(c.args);
        ASSERT_FALSE(result) << c.option;
        EXPECT_EQ(result.error().status, exitUsage);
        EXPECT_NE(
            result.error().message.find(std::string(c.option) + " does not apply to " + c.args[0]),
            std::string::npos)
            << result.error().message;
    }
    // The accepted option does not show up after "ran tell", because runCommandLine keeps common
    // options out of args.
    EXPECT_EQ(run({"tell", "--now", "2026-12-31T09:30:00Z"}).value(), "ran tell");
    EXPECT_EQ(run({"draw", "--sample"}).value(), "ran draw");
}

} // namespace
