/*
 * Pins the roff that manualSection produces for a small made-up program, then the escaping helpers
 * on their own. The three commands differ in options, description and common-option mask, so that
 * the builders' branches show up in the expected text. Two sections are compared whole, while the
 * common options are checked by fragments.
 */
#include "widgets/command_line/manual_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Succeeds with empty output; it fills the handler place in each row of the table.
CommandResult nothing(const CommandInvocation&) {
    return std::string();
}

constexpr CommandOption drawOptions[] = {
    {"--kind", "K", "the thing"},
    {"--open", "", "open it"},
};
// "draw" has options and a description and leaves the mask at its default, "list" takes no common
// option, and "tell" takes --now alone. These masks give the "not for" lists expected below.
constexpr Command commands[] = {
    {"draw", "--kind K [--open]", "draw one thing", nothing, drawOptions, "Prints what it drew."},
    {"list", "", "list the things", nothing, {}, {}, takesNoCommonOption},
    {"tell", "[--at-dawn] [DAY]...", "tell the time", nothing, {}, {}, takesNow},
};
// The last value turns on --extension, which the common options test looks for.
constexpr Program program{"tool", commands, true};

TEST(ManualPage, TheSynopsisShowsEachCommandWithOptionsBoldAndPlaceholdersItalic) {
    // "list" has no arguments, so its line starts directly with the common options group. The dots
    // after DAY stay outside the font changes.
    EXPECT_EQ(manualSection(program, "synopsis"),
              ".SH SYNOPSIS\n"
              ".SY tool\n.B draw\n"
              "\\fB\\-\\-kind\\fR \\fIK\\fR [\\fB\\-\\-open\\fR] [\\fICOMMON\\fR \\fIOPTIONS\\fR]\n"
              ".YS\n"
              ".SY tool\n.B list\n[\\fICOMMON\\fR \\fIOPTIONS\\fR]\n.YS\n"
              ".SY tool\n.B tell\n"
              "[\\fB\\-\\-at\\-dawn\\fR] [\\fIDAY\\fR]... [\\fICOMMON\\fR \\fIOPTIONS\\fR]\n.YS\n"
              ".SY tool\n.B \\-\\-version\n.YS\n");
}

TEST(ManualPage, CommandsCarryTheirSummaryDescriptionAndOwnOptions) {
    // Just "draw" gets .IP and the .RS block. "tell" has --at-dawn in its usage line but no option
    // entries, so nothing is nested under it.
    EXPECT_EQ(manualSection(program, "commands"),
              ".SH COMMANDS\n"
              ".TP\n.B draw\ndraw one thing.\n.IP\nPrints what it drew.\n"
              ".RS\n"
              ".TP\n\\fB\\-\\-kind\\fR \\fIK\\fR\nthe thing\n"
              ".TP\n\\fB\\-\\-open\\fR\nopen it\n"
              ".RE\n"
              ".TP\n.B list\nlist the things.\n"
              ".TP\n.B tell\ntell the time.\n");
}

// Each common option says which commands it is not for.
TEST(ManualPage, CommonOptionsNameTheCommandsTheyAreNotFor) {
    const std::optional<std::string> section = manualSection(program, "common-options");
    ASSERT_TRUE(section);
    // The line ends in the fragments matter: "not for list" followed by a newline proves that
    // "tell" is not named for --now, while --sample names both.
    for (const char* says :
         {"\\fB\\-\\-now\\fR \\fIINSTANT\\fR\n", "(default: the clock); not for list\n",
          "\\fB\\-\\-sample\\fR\n", "instead of the container; not for list, tell\n",
          "\\fB\\-\\-extension\\fR \\fIPATH\\fR\n", "\\fB\\-h,\\fR \\fB\\-\\-help\\fR\n"}) {
        EXPECT_NE(section->find(says), std::string::npos) << says << "\n" << *section;
    }
    EXPECT_TRUE(section->starts_with(".SH COMMON OPTIONS\n.TP\n"));
    EXPECT_EQ(manualSection(program, "bogus"), std::nullopt);
    // The same sections are asked for through the command line: an unknown name must fail there,
    // and a known one must return the very text manualSection gives.
    EXPECT_FALSE(runCommandLine(std::vector<std::string>{std::string(manualSectionOption), "bogus"},
                                program));
    EXPECT_EQ(runCommandLine(std::vector<std::string>{std::string(manualSectionOption), "commands"},
                             program)
                  .value(),
              manualSection(program, "commands"));
}

// Text that roff would read as a request, an escape or a hyphen stays what it says.
TEST(ManualPage, TextIsEscapedForRoff) {
    struct Case {
        std::string text;
        std::string roff;
    };
    // A dot or quote is guarded at the start of the text and left alone in the middle.
    const Case cases[] = {
        {"--now", "\\-\\-now"},
        {".hidden file", "\\&.hidden file"},
        {"'quoted' first", "\\&'quoted' first"},
        {"a\\b", "a\\eb"},
        {"in the middle .x 'y'", "in the middle .x 'y'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roffText(c.text), c.roff) << c.text;
    }
    // The bar separates two placeholders, each with its own font change, while the dots inside
    // them are kept as part of the word.
    EXPECT_EQ(roffSynopsis("FILE.png|FILE.svg"), "\\fIFILE.png\\fR|\\fIFILE.svg\\fR");
    // A colon does not separate, so KIND:FAMILY is a single italic word.
    EXPECT_EQ(roffSynopsis("[--widget KIND:FAMILY]..."),
              "[\\fB\\-\\-widget\\fR \\fIKIND:FAMILY\\fR]...");
}

} // namespace
