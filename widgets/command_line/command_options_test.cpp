/*
 * Checks the two stages that take a command line apart: parseCommonOptions picks out the shared
 * options and hands back the other words in order, and parseArguments reads a command's words
 * against a table of option specs. The tests pin what counts as a value, which words pass through
 * untouched and which lines are refused. They call the parsers directly on word lists, so no
 * program is run.
 */
#include "widgets/command_line/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(CommandOptions, CommonOptionsStandAnywhereAndTheRestKeepsItsOrder) {
    const Words args{"done", "--now", "2026-12-31T10:30:00+01:00", "--id", "t1", "--sample"};
    auto parsed = parseCommonOptions(args);
    ASSERT_TRUE(parsed);
    // 10:30 at +01:00 is 09:30 UTC, 52200 seconds before 2027 begins at 1798761600, which gives
    // 1798709400.
    EXPECT_EQ(parsed.value().options.now, platform::instantFromSeconds(1798709400));
    EXPECT_TRUE(parsed.value().options.sample);
    EXPECT_FALSE(parsed.value().options.snapshotFile);
    EXPECT_EQ(parsed.value().rest, (Words{"done", "--id", "t1"}));

    // --extension is a common option of the host's only.
    const Words host{"render", "--extension", "/x/TavlinWidgets", "--kind", "k"};
    auto forHost = parseCommonOptions(host, true);
    ASSERT_TRUE(forHost);
    EXPECT_EQ(forHost.value().options.extension, "/x/TavlinWidgets");
    EXPECT_EQ(forHost.value().rest, (Words{"render", "--kind", "k"}));
    // Without the second argument the same words come back whole, --extension and its path
    // included.
    auto forExtension = parseCommonOptions(host);
    ASSERT_TRUE(forExtension);
    EXPECT_FALSE(forExtension.value().options.extension);
    EXPECT_EQ(forExtension.value().rest, host);
    EXPECT_FALSE(parseCommonOptions(Words{"--extension"}, true));
}

// "--name=value" gives a value that may itself look like an option (a to-do's id of "--help").
TEST(CommandOptions, ValuesJoinedToTheirOptions) {
    auto common =
        parseCommonOptions(Words{"perform", "done", "--id=--help",
                                 "--now=2026-12-31T10:30:00+01:00", "--snapshot=--x.json"});
    ASSERT_TRUE(common);
    // Help must not be recognised inside a joined value: --id=--help is one word and goes to the
    // rest as it stands.
    EXPECT_FALSE(common.value().options.help);
    EXPECT_EQ(common.value().options.now, platform::instantFromSeconds(1798709400));
    EXPECT_EQ(common.value().options.snapshotFile, "--x.json");
    EXPECT_EQ(common.value().rest, (Words{"perform", "done", "--id=--help"}));

    const auto parse = [](const Words& args) {
        return parseArguments("perform", args, {{"--id", true}, {"--open"}}, 1);
    };
    struct Case {
        Words args;
        std::optional<std::string> id; // nothing: refused
    };
    // A joined value runs from the first equals sign to the end, so --id=a=b yields a=b. In the
    // separate form a next word that looks like an option is not taken as the value, so "--id
    // --help" is refused.
    const Case cases[] = {
        {{"done", "--id=--help"}, "--help"},
        {{"done", "--id=a=b"}, "a=b"},
        {{"done", "--id="}, ""},
        {{"done", "--id", "t1"}, "t1"},
        {{"done", "--id", "--help"}, std::nullopt},
        {{"done", "--id=a", "--id=b"}, std::nullopt},
        {{"done", "--open=yes"}, std::nullopt},
        {{"done", "--other=1"}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = parse(c.args);
        // An absent id stands for a refusal. ASSERT leaves the test on a mismatch, before value()
        // is read from a failed result.
        ASSERT_EQ(bool(parsed), bool(c.id)) << c.args.back();
        if (c.id) {
            EXPECT_EQ(parsed.value().value("--id"), *c.id) << c.args.back();
        }
    }
    EXPECT_FALSE(parseCommonOptions(Words{"--sample=yes"}));
    EXPECT_FALSE(parseCommonOptions(Words{"--help=1"}));
}

TEST(CommandOptions, CommandArguments) {
    const auto parse = [](const Words& args) {
        return parseArguments("tap", args, {{"--kind", true}, {"--x", true}, {"--open"}}, 1);
    };
    auto good = parse({"here", "--x", "12", "--open", "--kind", "app.tavlin.todos"});
    ASSERT_TRUE(good);
    EXPECT_EQ(good.value().value("--kind"), "app.tavlin.todos");
    EXPECT_EQ(good.value().value("--x"), "12");
    // A flag is recorded without a value, so has() is the way to ask for it.
    EXPECT_EQ(good.value().value("--open"), std::nullopt);
    EXPECT_TRUE(good.value().has("--open"));
    // One positional word is an upper limit, not a demand: an empty list parses too.
    EXPECT_FALSE(parse({}).value().has("--open"));
    EXPECT_EQ(good.value().positionals, Words{"here"});

    const Words wrong[] = {
        {"--y", "1"},         // unknown option
        {"--kind"},           // missing value
        {"--kind", "--open"}, // an option where the value belongs
        {"--open", "--open"}, // given twice
        {"--x", "1", "--x", "2"},
        {"one", "two"}, // one positional word at most
    };
    for (const Words& args : wrong) {
        auto parsed = parse(args);
        ASSERT_FALSE(parsed) << args.front();
        // The status must be 2; a CommandFailure built without one would carry 1.
        EXPECT_EQ(parsed.error().status, exitUsage);
    }
}

} // namespace
