// Runs `TavlinWidgets perform` as the host does on a tap, against a container below a scratch
// XDG_DATA_HOME, and checks the files it leaves and what it prints.

#include "platform/small_disk_test_support.h"
#include "widgets/command_line/program_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using program_test::Outcome;
using program_test::readAll;

class PerformCommandTest : public program_test::ProgramTest {};

// The sort total is 4 although two rows are listed, so a total that is lowered by one (3) can be
// told from one recounted from the rows left (1).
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
    // The options come in the opposite order to the usage line, and the key holds a space, so it
    // must arrive whole as one argument.
    Outcome file = run(
        {"perform", "file", "--project", "p-7", "--key", "r 1", "--now", "2026-12-31T09:00:05Z"});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, "");

    // The queue keeps both taps, the earlier one first, each stamped with its own --now. A chat's
    // key is written under "id", just as a to-do's ID is, and the filed chat also carries its
    // project.
    EXPECT_EQ(readAll(container_ / "widget-actions.json"),
              R"([{"at":"2026-12-31T09:00:00Z","id":"a-1","kind":"done"},)"
              R"({"at":"2026-12-31T09:00:05Z","id":"r 1","kind":"file","project":"p-7"}])");
    EXPECT_EQ(readAll(container_ / "widgets.json"),
              R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[)"
              R"({"key":"r2","label":"Ben","place":"Mail"}],"total":3},)"
              R"("todos":[{"from":"Mail","id":"b","timed":false,"title":"Two"}],"todosOpen":1})");
}

// On a full disk the tap cannot be queued: perform says so, naming the file and the reason,
// and the next tap once there is room again is queued.
TEST_F(PerformCommandTest, ATapThatCannotBeSavedIsAFailureThatSaysWhy) {
    platform::test::onSmallDisk(container_, 64 * 1024, [&] {
        // The snapshot has to be stored before the disk is filled; afterwards there would be no
        // room for it.
        store(kStored);
        platform::test::fillDisk(container_);
        const Outcome full =
            run({"perform", "done", "--id", "a-1", "--now", "2026-12-31T09:00:00Z"});
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.out, "");
        EXPECT_EQ(full.err, "TavlinWidgets: the tap could not be saved: " +
                                (container_ / "widget-actions.json").string() +
                                ": no space left on the disk\n");
        EXPECT_FALSE(fs::exists(container_ / "widget-actions.json"));
        // a-1 is still listed. If a tap that was not queued removed it, the to-do would look done
        // while nothing was going to carry it out.
        EXPECT_EQ(readAll(container_ / "widgets.json"), kStored);
        // Nothing half-written is left behind.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(container_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no set order, so they are sorted before the
        // comparison. The list is compared whole, so a leftover temporary file would show up as an
        // extra name; the lock file is expected to stay.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{".widgets.lock", "filler", "widgets.json"}));

        fs::remove(container_ / "filler");
        const Outcome next = run({"perform", "done", "--id", "b", "--now", "2026-12-31T09:00:05Z"});
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.err, "");
        // Only b is queued: the tap on a-1 was reported as failed and is not kept for later.
        EXPECT_EQ(readAll(container_ / "widget-actions.json"),
                  R"([{"at":"2026-12-31T09:00:05Z","id":"b","kind":"done"}])");
    });
}

// A tap that was queued but whose change to the stored snapshot could not be written is no
// failure: the application carries it out. Without a container there is nothing to queue into.
TEST_F(PerformCommandTest, OnlyATapLeftOutOfTheQueueIsAFailure) {
    store(kStored);
    fs::remove(container_ / "widgets.json");
    // A folder with something in it now stands where the snapshot belongs, so no file can take its
    // place, while the queue beside it can still be written.
    fs::create_directories(container_ / "widgets.json" / "inner");
    const Outcome queued = run({"perform", "done", "--id", "a-1", "--now", "2026-12-31T09:00:00Z"});
    EXPECT_EQ(queued.status, 0) << queued.err;
    EXPECT_EQ(readAll(container_ / "widget-actions.json"),
              R"([{"at":"2026-12-31T09:00:00Z","id":"a-1","kind":"done"}])");

    fs::remove(container_ / "widget-actions.json");
    // Now the queue's own path is blocked too. runPerform reports a failure only when its path is
    // the container's actionsURL(), so this one ends with status 1.
    fs::create_directories(container_ / "widget-actions.json");
    const Outcome blocked = run({"perform", "done", "--id", "a-1"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "TavlinWidgets: the tap could not be saved: " +
                               (container_ / "widget-actions.json").string() + ": is a folder\n");
}

TEST_F(PerformCommandTest, WrongCommandLinesChangeNothing) {
    store(kStored);
    // Each line breaks a rule: a missing or unknown intent, a missing option or value, an option
    // of the other intent, an option given twice, a second positional, --sample, or a --now that
    // is no instant.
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
        const std::string line = program_test::shownLine(args);
        const Outcome o = run(args);
        // Status 2 stands for a wrong command line, apart from the 1 of a tap that could not be
        // saved.
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_EQ(o.out, "") << line;
        ASSERT_FALSE(o.err.empty()) << line;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << line << o.err; // one line
    }
    // Checking once after the loop is enough, since a single case that had run its tap would have
    // left a queue file behind.
    EXPECT_FALSE(fs::exists(container_ / "widget-actions.json"));
    EXPECT_EQ(readAll(container_ / "widgets.json"), kStored);
}

TEST_F(PerformCommandTest, HelpShowsUsageAndRunsNothing) {
    // Without --help this would be a complete, valid tap, so the missing queue file shows that
    // help wins over running the command.
    const Outcome o = run({"perform", "done", "--id", "a-1", "--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("perform done --id ID | file --key KEY --project ID"), std::string::npos)
        << o.out;
    EXPECT_FALSE(fs::exists(container_ / "widget-actions.json"));
}

} // namespace
