// Runs the built TavlinWidgets program's `widgets` and `view` commands and checks what they
// print and how they exit.

#include "widgets/command_line/program_test_support.h"
#include "widgets/elements/element_dump.h"
#include "widgets/elements/element_json.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/components.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using program_test::Outcome;

// 10:00 in New York on Wednesday 30 December 2026.
const char* const kNowText = "2026-12-30T15:00:00Z";
// The same moment as kNowText in Unix seconds: 20817 days of 86400 seconds plus 15 hours. The
// program is given the text and the in-process views this value, so the two must change together.
const platform::Instant kNow = platform::instantFromSeconds(1798642800);

// Each test gets an empty data home (so an empty container) and runs the program, and its own
// in-process views, in New York with US English formats.
class ViewCommands : public program_test::ProgramTest {
protected:
    ViewCommands() : ProgramTest("America/New_York", "en_US.UTF-8") {}
};

// The whole output is compared, which pins the order of widgets, keys and families as well as the
// wording.
TEST_F(ViewCommands, WidgetsPrintsTheBundle) {
    Outcome o = run({"widgets"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    // The pieces join into one literal. The final newline sits in an ordinary string because a raw
    // one would keep the backslash and the n as two characters.
    EXPECT_EQ(o.out,
              R"({"widgets":[)"
              R"({"description":"Your open to-dos, late ones first. Tick one to mark it done.",)"
              R"("displayName":"To-dos","families":["small","medium","large"],)"
              R"("kind":"app.tavlin.todos","name":"TodosWidget"},)"
              R"({"description":"What's next today, with its time and project.",)"
              R"("displayName":"Next meeting","families":["small","medium"],)"
              R"("kind":"app.tavlin.meetings","name":"MeetingsWidget"},)"
              R"({"description":"Chats waiting for a project. One tap files one where Tavlin )"
              R"(thinks it goes.","displayName":"To sort","families":["small","medium"],)"
              R"("kind":"app.tavlin.sort","name":"SortWidget"}]})"
              "\n");
}

TEST_F(ViewCommands, MeetingsJsonOnTheSample) {
    Outcome o = run({"view", "--kind", "app.tavlin.meetings", "--family", "medium", "--format",
                     "json", "--sample", "--now", kNowText});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    // What the medium meetings widget shows for the sample at 10:00: one meeting 40 minutes
    // ahead, for half an hour.
    for (const char* part :
         {R"("text":"WED")", R"("text":"30")", R"("key":"%lld %@\ntoday")",
          R"("text":"1 meeting\ntoday")", "\"text\":\"10:40\u202fAM\"", R"("text":"30 min")",
          R"("text":"Pricing follow-up")", "\"text\":\"\u2068Lantern\u2069\"",
          R"("kind":"widget","widgetURL":"tavlin://widget/meetings"})"}) {
        EXPECT_NE(o.out.find(part), std::string::npos) << part;
    }
    EXPECT_TRUE(o.out.starts_with(R"({"body":{)"));
    EXPECT_TRUE(o.out.ends_with("}\n"));
    // A count of one, with the ending checked above, means that the sole newline is the last
    // character and that line breaks inside texts stay escaped.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1);
}

// Every kind in every family it offers draws that kind's view for the entry at --now with
// the chosen snapshot, in either format.
TEST_F(ViewCommands, EveryKindAndFamilyDrawsItsOwnView) {
    const timeline::Entry entry{kNow, timeline::sampleSnapshot(kNow)};
    for (const views::WidgetDescription& widget : views::TavlinWidgetBundle()) {
        for (WidgetFamily family : widget.families) {
            const std::string family_name(familyName(family));
            SCOPED_TRACE(std::string(widget.kind) + " " + family_name);
            // Called directly in this process, so it relies on the fixture's time zone and locale
            // matching those of the program.
            const views::WidgetTree tree = widget.view(entry, family);
            Outcome json = run({"view", "--kind", std::string(widget.kind), "--family", family_name,
                                "--format", "json", "--sample", "--now", kNowText});
            EXPECT_EQ(json.status, 0) << json.err;
            EXPECT_EQ(json.out, views::widgetTreeJSON(tree) + "\n");
            // No --format here, which also checks that text is the default.
            Outcome text = run({"view", "--kind", std::string(widget.kind), "--family", family_name,
                                "--sample", "--now", kNowText});
            EXPECT_EQ(text.status, 0) << text.err;
            // Nothing is appended to the expected dump, unlike the JSON: the command adds a
            // newline only to a dump without one, so this holds as long as the dump ends its own
            // last line.
            EXPECT_EQ(text.out, views::dumpWidgetTree(tree));
        }
    }
}

// Tells an empty snapshot from an absent one: a file with no meetings draws the widget's own empty
// message, while no file at all draws the not-yet view.
TEST_F(ViewCommands, ReadsTheSnapshotFileOrShowsNotYetWithoutOne) {
    fs::path file = write("snap.json", R"({"at":"2026-12-30T14:00:00Z","meetings":[],)"
                                       R"("names":true,"sort":{"rows":[],"total":0},)"
                                       R"("todos":[],"todosOpen":0})");
    Outcome o = run({"view", "--kind", "app.tavlin.meetings", "--family", "small", "--snapshot",
                     file.string(), "--now", kNowText});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"No more meetings today\""), std::string::npos) << o.out;

    // The data home holds no container snapshot: the widget has nothing to show yet.
    Outcome none =
        run({"view", "--kind", "app.tavlin.meetings", "--family", "small", "--now", kNowText});
    // A missing snapshot is not an error, so the status is still 0.
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, views::dumpWidgetTree(views::NotYetWidget()));
    EXPECT_EQ(none.out.find("tavlin://"), std::string::npos);
}

// Covers each refusal of chooseWidget and the format check in runView. "large" is a known family
// that two kinds do not offer, while "huge" is no family at all, and the two get different
// messages.
TEST_F(ViewCommands, WrongRequestsFailWithOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is searched for as a part of the error, so it may stop early, as the sort case
    // does before the list of families.
    const Case cases[] = {
        {{"--kind", "app.tavlin.meetings", "--family", "large"},
         "app.tavlin.meetings cannot be placed in the large family; it offers small, medium"},
        {{"--kind", "app.tavlin.sort", "--family", "large"},
         "app.tavlin.sort cannot be placed in the large family"},
        {{"--kind", "meetings", "--family", "small"}, "unknown widget kind 'meetings'"},
        {{"--family", "small"}, "view needs --kind"},
        {{"--kind", "app.tavlin.todos"}, "view needs --family"},
        {{"--kind", "app.tavlin.todos", "--family", "huge"}, "unknown widget family 'huge'"},
        {{"--kind", "app.tavlin.todos", "--family", "small", "--format", "png"},
         "unknown format 'png'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"view"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // With a sample snapshot asked for, the mistake in the case is what fails, not a lack of
        // data.
        args.push_back("--sample");
        Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << c.message;
        // Nothing may reach standard output on failure, so a caller reading it never takes an
        // error for a view.
        EXPECT_EQ(o.out, "") << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.err.ends_with("\n")) << o.err;
    }
}

} // namespace
