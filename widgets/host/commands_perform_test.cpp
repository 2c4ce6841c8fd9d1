// Runs `TavlinWidgets perform` as the host does on a tap, against a container below a scratch
// XDG_DATA_HOME, and checks the files it leaves and what it prints.

#include "platform/property_list.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps a word in single quotes, where the shell expands nothing, so "r 1" stays one argument. A
// quote inside closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that is missing reads as empty text, so tests that care whether a file is there ask
// fs::exists instead.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PerformCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time apart; a folder left
        // under the same name is cleared first.
        dir_ = fs::temp_directory_path() /
               ("tavlin-perform-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The group named in the built bundle's Info.plist, beside Contents/MacOS/.
        const fs::path infoPlist =
            fs::path(TAVLIN_WIDGETS_EXE).parent_path().parent_path() / "Info.plist";
        // The group is read from the bundle rather than written here, so the tests look in the
        // folder named by the built program's own property list. A failed ASSERT in SetUp skips
        // the test body, so no test runs with container_ unset.
        auto info = platform::readPropertyListDictionary(infoPlist.string());
        ASSERT_TRUE(info);
        const std::string* group = (*info)["TavlinAppGroup"].string();
        ASSERT_TRUE(group);
        container_ = dir_ / "data" / "group-containers" / *group;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Goes through the shell, with XDG_DATA_HOME set for the child alone. Each run overwrites the
    // files out and err, so both are read back before returning.
    Outcome run(const std::vector<std::string>& args) {
        std::string command = "env XDG_DATA_HOME=" + quoted((dir_ / "data").string()) + " " +
                              quoted(TAVLIN_WIDGETS_EXE);
        for (const std::string& arg : args)
            command += " " + quoted(arg);
        command += " >" + quoted((dir_ / "out").string()) + " 2>" + quoted((dir_ / "err").string());
        const int raw = std::system(command.c_str());
        Outcome result;
        // std::system gives a wait status, not the exit code, which has to be unpacked. An
        // abnormal end becomes -1, a value no exit code can have.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = slurp(dir_ / "out");
        result.err = slurp(dir_ / "err");
        return result;
    }

    // The temporary stream closes at the end of its statement, so the snapshot is fully written
    // before a following run reads it.
    void store(const std::string& snapshot) {
        fs::create_directories(container_);
        std::ofstream(container_ / "widgets.json", std::ios::binary) << snapshot;
    }

    fs::path dir_;
    fs::path container_;
};

// Written compactly with sorted keys, since the tests compare whole files as text. The sort total
// of 4 exceeds its two rows, so a count lowered by one differs from a count of the rows left.
const std::string kStored =
    R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[)"
    R"({"key":"r 1","label":"Ana","place":"Slack"},{"key":"r2","label":"Ben","place":"Mail"}],)"
    R"("total":4},"todos":[{"from":"Slack","id":"a-1","timed":false,"title":"One"},)"
    R"({"from":"Mail","id":"b","timed":false,"title":"Two"}],"todosOpen":2})";

TEST_F(PerformCommandTest, TapsChangeTheContainerAndPrintNothing) {
    store(kStored);
    Outcome done = run({"perform", "done", "--id", "a-1", "--now", "2026-12-31T09:00:00Z"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "");
    EXPECT_EQ(done.err, "");
    Outcome file = run(
        {"perform", "file", "--project", "p-7", "--key", "r 1", "--now", "2026-12-31T09:00:05Z"});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, "");

    // Actions are appended in the order of the taps, each stamped with its own --now. A filed
    // chat's --key is stored under "id", as a to-do's id is.
    EXPECT_EQ(slurp(container_ / "widget-actions.json"),
              R"([{"at":"2026-12-31T09:00:00Z","id":"a-1","kind":"done"},)"
              R"({"at":"2026-12-31T09:00:05Z","id":"r 1","kind":"file","project":"p-7"}])");
    EXPECT_EQ(slurp(container_ / "widgets.json"),
              R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[)"
              R"({"key":"r2","label":"Ben","place":"Mail"}],"total":3},)"
              R"("todos":[{"from":"Mail","id":"b","timed":false,"title":"Two"}],"todosOpen":1})");
}

TEST_F(PerformCommandTest, WrongCommandLinesChangeNothing) {
    store(kStored);
    // Covers missing, repeated, unknown and mismatched words and options, and an instant that does
    // not parse. All run against one stored container, so a write by any of them shows in the
    // checks after the loop.
    const std::vector<std::vector<std::string>> cases = {
        {"perform"},
        {"perform", "done"},
        {"perform", "undo", "--id", "a-1"},
        {"perform", "done", "--id", "a-1", "--key", "r2"},
        {"perform", "done", "--id", "a-1", "--id", "b"},
        {"perform", "done", "done", "--id", "a-1"},
        {"perform", "file", "--key", "r2"},
        {"perform", "file", "--project", "p"},
        {"perform", "file", "--id", "a-1", "--key", "r2", "--project", "p"},
        {"perform", "done", "--id"},
        {"perform", "done", "--id", "a-1", "--sample"},
        {"perform", "done", "--id", "a-1", "--now", "yesterday"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_EQ(o.out, "") << line;
        // Must come before the newline check: with empty text, find gives npos and size() - 1
        // wraps to the same value, so that check would pass.
        ASSERT_FALSE(o.err.empty()) << line;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << line << o.err; // one line
    }
    EXPECT_FALSE(fs::exists(container_ / "widget-actions.json"));
    EXPECT_EQ(slurp(container_ / "widgets.json"), kStored);
}

TEST_F(PerformCommandTest, HelpShowsUsageAndRunsNothing) {
    // The action is complete without --help, so this shows that help wins over a command line that
    // could have run.
    const Outcome o = run({"perform", "done", "--id", "a-1", "--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("perform done --id ID | file --key KEY --project ID"), std::string::npos)
        << o.out;
    EXPECT_FALSE(fs::exists(container_ / "widget-actions.json"));
}

} // namespace
