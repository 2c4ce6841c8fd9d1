// Runs the built TavlinWidgets program and checks what it prints and how it exits.

#include "widgets/command_line/program_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using program_test::Outcome;

// A scratch folder per test: the program's output files and its data home (an empty
// container unless a test writes into it). The program runs in UTC.
class ProgramTest : public program_test::ProgramTest {
protected:
    ProgramTest() : program_test::ProgramTest("UTC") {}
};

// The sample snapshot made at 09:00 UTC on 31 December 2026.
const std::string sampleAtNine =
    R"({"at":"2026-12-31T09:00:00Z","meetings":[{"allDay":false,"end":"2026-12-31T10:10:00Z",)"
    R"("id":"m","project":"Lantern","proposed":false,"start":"2026-12-31T09:40:00Z","sub":"",)"
    R"("title":"Pricing follow-up"}],"names":true,"sort":{"rows":[{"key":"a","label":"A chat",)"
    R"("place":"WhatsApp"}],"total":3},"todos":[{"due":"2026-12-30T09:00:00Z",)"
    R"("from":"WhatsApp","id":"1","project":"Kestrel","timed":false,)"
    R"("title":"Send the launch checklist"},{"due":"2026-12-31T09:00:00Z","from":"Slack",)"
    R"("id":"2","project":"Lantern","timed":false,"title":"Share the pricing draft"},)"
    R"({"from":"Gmail","id":"3","timed":false,"title":"Reply about the contract"}],)"
    R"("todosOpen":4})";

std::string entry(const std::string& date, const std::string& snap = "") {
    return R"({"date":")" + date + "\"" + (snap.empty() ? "" : ",\"snap\":" + snap) + "}";
}

TEST_F(ProgramTest, TimelineOfTheSample) {
    Outcome r = run({"timeline", "--sample", "--now", "2026-12-31T09:00:00Z"});
    // The sample's meeting starts 40 minutes ahead and lasts half an hour; its hour-before
    // moment has passed. Then midnight.
    std::string expected = R"({"entries":[)";
    for (const char* date : {"2026-12-31T09:00:00Z", "2026-12-31T09:25:00Z", "2026-12-31T09:40:00Z",
                             "2026-12-31T10:10:00Z", "2027-01-01T00:00:00Z"}) {
        expected += (expected.back() == '[' ? "" : ",") + entry(date, sampleAtNine);
    }
    expected += R"(],"policy":"atEnd"})"
                "\n";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, TimelineForAKindAndFamilyCarriesEachEntrysView) {
    const std::string nine = "2026-12-31T09:00:00Z";
    Outcome r = run({"timeline", "--kind", "app.tavlin.meetings", "--family", "small", "--sample",
                     "--now", nine});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first entry: the plain timeline's entry with "view" added, the tree `view` prints
    // for the same moment. (The sample is made at --now, so later moments hold another.)
    Outcome view = run({"view", "--kind", "app.tavlin.meetings", "--family", "small", "--format",
                        "json", "--sample", "--now", nine});
    ASSERT_EQ(view.status, 0) << view.err;
    std::string first = entry(nine, sampleAtNine);
    first.pop_back();
    first += ",\"view\":" + view.out.substr(0, view.out.size() - 1) + "}";
    EXPECT_TRUE(r.out.starts_with(R"({"entries":[)" + first + ",")) << r.out;
    // Every one of the five entries carries a view; the answer is one line.
    std::size_t views = 0;
    for (std::size_t at = r.out.find("\"view\":{\"body\""); at != std::string::npos;
         at = r.out.find("\"view\":{\"body\"", at + 1)) {
        ++views;
    }
    EXPECT_EQ(views, 5u);
    EXPECT_TRUE(r.out.ends_with(R"(],"policy":"atEnd"})"
                                "\n"));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);

    // Kind and family go together and must be offered.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"timeline", "--kind", "app.tavlin.todos"},
          std::vector<std::string>{"timeline", "--family", "small"},
          std::vector<std::string>{"timeline", "--kind", "app.tavlin.sort", "--family", "large"},
          std::vector<std::string>{"timeline", "--kind", "app.tavlin.none", "--family", "small"}}) {
        Outcome o = run(wrong);
        EXPECT_EQ(o.status, 2) << program_test::shownLine(wrong);
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(ProgramTest, RequestsWithoutAndWithASnapshotFile) {
    const std::string now = "2026-12-31T09:00:00Z";
    // The container of the bundle holds no snapshot.
    EXPECT_EQ(run({"timeline", "--now", now}).out, R"({"entries":[)" + entry(now) + "," +
                                                       entry("2027-01-01T00:00:00Z") +
                                                       R"(],"policy":"atEnd"})"
                                                       "\n");
    EXPECT_EQ(run({"snapshot", "--now", now}).out, entry(now) + "\n");
    EXPECT_EQ(run({"snapshot", "--preview", "--now", now}).out, entry(now, sampleAtNine) + "\n");
    EXPECT_EQ(run({"placeholder", "--now", now}).out, entry(now, sampleAtNine) + "\n");

    // A file that decodes wins over the sample in a preview, and is passed through as read.
    const std::string stored = R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":false,)"
                               R"("sort":{"rows":[],"total":0},"todos":[],"todosOpen":5})";
    const std::string file = write("widgets.json", stored).string();
    Outcome preview = run({"snapshot", "--preview", "--snapshot", file, "--now", now});
    EXPECT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(preview.out, entry(now, stored) + "\n");
}

TEST_F(ProgramTest, BundleReadsTheContainerOfItsGroup) {
    // The fixture found the group named in the built bundle's Info.plist.
    const std::string stored =
        R"({"at":"2026-12-31T08:00:00Z","meetings":[{"allDay":false,"id":"x",)"
        R"("proposed":false,"start":"2026-12-31T11:00:00Z","sub":"","title":"Standup"}],)"
        R"("names":true,"sort":{"rows":[],"total":0},"todos":[],"todosOpen":0})";
    store(stored);

    const std::string now = "2026-12-31T09:00:00Z";
    EXPECT_EQ(run({"snapshot", "--now", now}).out, entry(now, stored) + "\n");
    std::string expected = R"({"entries":[)";
    for (const char* date :
         {"2026-12-31T09:00:00Z", "2026-12-31T10:00:00Z", "2026-12-31T10:45:00Z",
          "2026-12-31T11:00:00Z", "2026-12-31T11:30:00Z", "2027-01-01T00:00:00Z"}) {
        expected += (expected.back() == '[' ? "" : ",") + entry(date, stored);
    }
    expected += R"(],"policy":"atEnd"})"
                "\n";
    EXPECT_EQ(run({"timeline", "--now", now}).out, expected);
}

// The one line says which file and why.
TEST_F(ProgramTest, SnapshotFileThatCannotBeUsed) {
    const std::string missing = (dir_ / "missing.json").string();
    const std::string folder = (dir_ / "folder.json").string();
    std::filesystem::create_directories(folder);
    const std::string broken = write("broken.json", R"({"at":"2026-12-31T08:00:00Z"})").string();
    const std::string badDue =
        write("bad-due.json",
              R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,)"
              R"("sort":{"rows":[],"total":0},"todos":[{"due":"31.12.2026","from":"Mail",)"
              R"("id":"t1","timed":false,"title":"Pay"}],"todosOpen":1})")
            .string();
    const std::pair<std::string, std::string> cases[] = {
        {missing, "cannot read snapshot file " + missing + ": no such file"},
        {folder, "cannot read snapshot file " + folder + ": is a folder"},
        {broken, "snapshot file " + broken + ": needs \"names\""},
        {badDue,
         "snapshot file " + badDue + R"(: todos[0].due: not an RFC 3339 instant: "31.12.2026")"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        Outcome r = run({"timeline", "--snapshot", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "TavlinWidgets: " + message + "\n");
    }
}

TEST_F(ProgramTest, WrongCommandLinesAreUsageFailures) {
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"frobnicate"},
        {"timeline", "--bogus"},
        {"timeline", "extra"},
        {"placeholder", "--preview"},
        {"timeline", "--now"},
        {"timeline", "--now", "31.12.2026"},
        {"timeline", "--now", "2026-12-31"},
        {"timeline", "--snapshot"},
        {"timeline", "--sample", "--sample"},
        {"timeline", "--sample", "--snapshot", "x.json"},
    };
    for (const std::vector<std::string>& line : lines) {
        SCOPED_TRACE(program_test::shownLine(line));
        Outcome r = run(line);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        const std::string& err = r.err;
        EXPECT_TRUE(err.starts_with("TavlinWidgets: ")) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
}

TEST_F(ProgramTest, Help) {
    Outcome program = run({"--help"});
    EXPECT_EQ(program.status, 0);
    for (const char* name : {"placeholder", "snapshot", "timeline", "--now", "--sample"}) {
        EXPECT_NE(program.out.find(name), std::string::npos) << name;
    }

    // Every command takes --help, even beside arguments it would refuse, and runs nothing.
    for (const char* name : {"placeholder", "snapshot", "timeline"}) {
        SCOPED_TRACE(name);
        Outcome r = run({name, "--help", "--snapshot", (dir_ / "missing.json").string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(std::string("usage: TavlinWidgets ") + name)) << r.out;
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(run({"snapshot", "--help"}).out.find("[--preview]"), std::string::npos);

    // Each command's help, also as `help COMMAND`, names every option it takes, with the
    // choices and the default, and of the common options only those that apply; it fits 80
    // columns and its usage line names the options it lists.
    struct Help {
        std::string command;
        std::vector<std::string> says;
        std::vector<std::string> lacks;
    };
    const Help helps[] = {
        {"placeholder", {"--now INSTANT"}, {"--sample", "--snapshot"}},
        {"snapshot", {"--preview", "(default: the plain request)", "--sample"}, {}},
        {"timeline",
         {"--kind K", "app.tavlin.sort", "--family F", "small, medium or large", "--snapshot FILE"},
         {}},
        {"widgets", {"-h, --help"}, {"--now", "--sample", "--snapshot"}},
        {"view", {"--kind K", "--family F", "--format text|json", "(default: text)"}, {}},
        {"perform",
         {"done --id ID", "file --key KEY --project ID", "nothing is printed", "--now INSTANT"},
         {"--sample", "--snapshot"}},
    };
    for (const Help& h : helps) {
        SCOPED_TRACE(h.command);
        const Outcome help = run({"help", h.command});
        ASSERT_EQ(help.status, 0) << help.err;
        EXPECT_EQ(run({h.command, "--help"}).out, help.out);
        EXPECT_EQ(run({h.command, "-h"}).out, help.out);
        const std::string words = program_test::flattened(help.out);
        for (const std::string& word : h.says) {
            EXPECT_NE(words.find(word), std::string::npos) << word << "\n" << help.out;
        }
        for (const std::string& word : h.lacks) {
            EXPECT_EQ(words.find(word), std::string::npos) << word << "\n" << help.out;
        }
        EXPECT_EQ(program_test::helpProblems(help.out), std::vector<std::string>{}) << help.out;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(
        std::regex_match(version.out, std::regex("TavlinWidgets [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
}

} // namespace
