/*
 * Runs model::SharedContainer against real files in a scratch folder that the fixture makes afresh
 * for each test. The container finds its folder through the group named in Info.plist, and keeps a
 * snapshot in widgets.json and a queue of taps in widget-actions.json. recordAction ties the two
 * together: it appends an action to the queue, applies the caller's change to the stored snapshot
 * and announces the tap on D-Bus. The tests compare bytes on disk as well as decoded values, and
 * the last two fork processes that compete for the same files.
 */
#include "widgets/model/container.h"

#include "platform/dbus_test_support.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/property_list.h"
#include "widgets/model/action_codec.h"
#include "widgets/model/container_test_support.h"
#include "widgets/model/snapshot_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::instantFromSeconds;

namespace {

using container_test::done;
using container_test::kGroup;
using container_test::writeBytes;

// The instants encode as 2025-03-14T09:30:00Z for the snapshot and 17:00:00Z, 27000 seconds later,
// for the second to-do. The open count is far above the two listed to-dos, so tests can lower it
// many times and read off how many updates landed.
model::WidgetSnapshot smallSnapshot() {
    model::WidgetSnapshot s;
    s.at = instantFromSeconds(1741944600);
    s.names = true;
    s.todos = {{"t1", "Send the deck", "Atlas", "Slack", std::nullopt, false},
               {"t2", "Book the room", std::nullopt, "Mail", instantFromSeconds(1741971600), true}};
    s.todosOpen = 100;
    return s;
}

// A private data home with an Info.plist that names the group, pointed at by the container.
class ContainerTest : public container_test::TemporaryContainerTest {
protected:
    // The raw file, for tests that pin the exact encoding; nothing when it cannot be read.
    std::optional<std::string> queueBytes() const {
        auto bytes = platform::readFile((container / "widget-actions.json").string());
        return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
    }
    // A missing queue and one that does not decode both come back empty here, so a test that must
    // tell them apart has to use queueBytes().
    std::vector<model::WidgetAction> queue() const {
        auto bytes = queueBytes();
        auto actions = bytes ? model::decodeActions(*bytes) : std::nullopt;
        return actions.value_or(std::vector<model::WidgetAction>{});
    }
};

} // namespace

TEST_F(ContainerTest, FindsTheGroupAndItsFilesAfreshAtEveryCall) {
    EXPECT_EQ(shared.appGroupIdentifier(), kGroup);
    EXPECT_EQ(shared.snapshotURL(), (container / "widgets.json").string());
    EXPECT_EQ(shared.actionsURL(), (container / "widget-actions.json").string());

    // The fixture's `shared` is not rebuilt after the plist changes, so the new name can only
    // appear if the plist is read again, here in its binary form.
    setGroup(platform::PlistValue{std::string("OTHER.app.tavlin")}, /*binary=*/true);
    EXPECT_EQ(shared.appGroupIdentifier(), "OTHER.app.tavlin");

    // No group, a group that is not a string, and a name that as a path component would climb out
    // of the group folder: none of them may yield a path.
    for (auto group : {std::optional<platform::PlistValue>{},
                       std::optional<platform::PlistValue>{{std::int64_t{7}}},
                       std::optional<platform::PlistValue>{{std::string("..")}}}) {
        setGroup(group);
        EXPECT_EQ(shared.snapshotURL(), std::nullopt);
        EXPECT_EQ(shared.actionsURL(), std::nullopt);
    }
    fs::remove(plistPath());
    EXPECT_EQ(shared.appGroupIdentifier(), std::nullopt);
}

TEST_F(ContainerTest, SnapshotWritesAndLoads) {
    EXPECT_EQ(shared.loadSnapshot(), std::nullopt); // no file yet
    // Reading, and asking where the files are, leave no folder behind; the write makes it.
    EXPECT_TRUE(shared.snapshotURL() && shared.actionsURL());
    // The check is on the data home itself, two levels above the container, so a parent folder
    // made too early would show as well.
    EXPECT_FALSE(fs::exists(root / "data"));
    EXPECT_TRUE(shared.writeSnapshot(smallSnapshot()).ok());
    EXPECT_EQ(shared.loadSnapshot(), smallSnapshot());
    // The file holds the encoder's output byte for byte, with nothing added around it.
    EXPECT_EQ(platform::readFile((container / "widgets.json").string()),
              model::encodeSnapshot(smallSnapshot()));
    writeBytes(container / "widgets.json", R"({"at":"2025-03-14T09:30:00Z"})");
    EXPECT_EQ(shared.loadSnapshot(), std::nullopt); // does not decode
}

// Why the snapshot does not load, for the board: the file and what is wrong with it, or
// nothing when it loads.
TEST_F(ContainerTest, SnapshotProblemNamesTheFileAndWhatIsWrong) {
    const std::string file = (container / "widgets.json").string();
    EXPECT_EQ(shared.snapshotProblem(), file + ": no such file");
    ASSERT_TRUE(shared.writeSnapshot(smallSnapshot()).ok());
    EXPECT_EQ(shared.snapshotProblem(), std::nullopt);

    std::string bytes = *model::encodeSnapshot(smallSnapshot());
    bytes.replace(bytes.find("2025-03-14T17:00:00Z"), 4, "year");
    writeBytes(file, bytes);
    EXPECT_EQ(shared.snapshotProblem(),
              file + R"(: todos[1].due: not an RFC 3339 instant: "year-03-14T17:00:00Z")");

    // The old file has to go first, because create_symlink fails on an existing path. The link's
    // target then gets a valid snapshot, so the link itself is the only reason left to refuse it.
    fs::remove(file);
    fs::create_symlink(root / "elsewhere.json", file);
    writeBytes(root / "elsewhere.json", *model::encodeSnapshot(smallSnapshot()));
    EXPECT_EQ(shared.loadSnapshot(), std::nullopt);
    EXPECT_EQ(shared.snapshotProblem(), file + ": a symbolic link, which is not followed");

    // Without a group there is no file to name, so only the presence of a problem is checked.
    setGroup(std::nullopt);
    EXPECT_NE(shared.snapshotProblem(), std::nullopt);
}

TEST_F(ContainerTest, QueueKeepsTheNewest50InCompactSortedForm) {
    // The extra half second is dropped in the file: both actions are written as 09:30:00Z. The
    // expected text also shows keys in alphabetical order and no "project" key for an action
    // without one.
    model::WidgetAction filed{"file", "c1", "p1", instantFromSeconds(1741944600) + 500ms};
    EXPECT_TRUE(shared.writeActions({done("t1"), filed}).ok());
    EXPECT_EQ(queueBytes(),
              R"([{"at":"2025-03-14T09:30:00Z","id":"t1","kind":"done"},)"
              R"({"at":"2025-03-14T09:30:00Z","id":"c1","kind":"file","project":"p1"}])");

    // Exactly 50 actions, old0 to old49, fill the queue without pushing anything out.
    std::vector<model::WidgetAction> many;
    for (int i = 0; i < 50; ++i) {
        many.push_back(done("old" + std::to_string(i), 1741944600 + i));
    }
    EXPECT_TRUE(shared.writeActions(many).ok());
    EXPECT_EQ(queue(), many);

    // The new action carries the same time as old0, earlier than the rest, yet it is old0 that
    // goes. Newest therefore means last in the queue, not latest by timestamp.
    EXPECT_TRUE(shared.recordAction(done("new"), nullptr).ok());
    auto after = queue();
    ASSERT_EQ(after.size(), 50u);
    EXPECT_EQ(after.front().id, "old1");
    EXPECT_EQ(after.back(), done("new"));
    // old1 to old49 must fill the first 49 places in order. The size assertion above keeps this
    // three-iterator comparison within `after`.
    EXPECT_TRUE(std::equal(many.begin() + 1, many.end(), after.begin()));

    many.push_back(done("x"));
    many.push_back(done("y"));
    // Writing a whole list trims it too: of 52 actions, old0 and old1 are dropped.
    EXPECT_TRUE(shared.writeActions(many).ok());
    EXPECT_EQ(queue(), std::vector<model::WidgetAction>(many.end() - 50, many.end()));
}

TEST_F(ContainerTest, UnusableQueueIsReplacedByTheNewAction) {
    // Apart from the missing file and the empty list, each entry breaks one thing: the outer type,
    // a required key, the instant's format, a field's type or an element's type. The last one
    // holds a good t1 before the stray 7, and t1 is still discarded, so a queue is accepted whole
    // or not at all.
    const char* queues[] = {
        nullptr, // no file
        "[]",
        "not JSON at all",
        R"({"at":"2025-03-14T09:30:00Z","id":"t1","kind":"done"})",
        R"([{"at":"2025-03-14T09:30:00Z","id":"t1"}])",
        R"([{"at":"14/03/2025","id":"t1","kind":"done"}])",
        R"([{"at":"2025-03-14T09:30:00Z","id":"t1","kind":"done","project":5}])",
        R"([{"at":"2025-03-14T09:30:00Z","id":"t1","kind":"done"},7])",
    };
    for (const char* before : queues) {
        fs::remove(container / "widget-actions.json");
        if (before) {
            // An ofstream does not create folders. In the first round, which has no file,
            // recordAction has to make the folder itself.
            fs::create_directories(container);
            writeBytes(container / "widget-actions.json", before);
        }
        EXPECT_TRUE(shared.recordAction(done("t9"), nullptr).ok());
        EXPECT_EQ(queueBytes(), R"([{"at":"2025-03-14T09:30:00Z","id":"t9","kind":"done"}])")
            << (before ? before : "(none)");
    }
    // A readable queue is kept, also with null projects and unknown keys.
    writeBytes(
        container / "widget-actions.json",
        R"([{"kind":"done","id":"t1","project":null,"at":"2025-03-14T10:30:00+01:00","by":"x"}])");
    EXPECT_TRUE(shared.recordAction(done("t2"), nullptr).ok());
    // 10:30 at +01:00 is the same instant as 09:30Z, so the rewritten entry equals done("t1").
    EXPECT_EQ(queue(), (std::vector<model::WidgetAction>{done("t1"), done("t2")}));
}

TEST_F(ContainerTest, TapUpdatesOnlyASnapshotThatLoads) {
    // Needs at least one to-do, since erasing begin() of an empty vector is undefined;
    // smallSnapshot() has two.
    auto removeFirst = [](model::WidgetSnapshot& s) {
        s.todos.erase(s.todos.begin());
        --s.todosOpen;
    };
    // No snapshot file: the queue is written, no snapshot is made.
    EXPECT_TRUE(shared.recordAction(done("t1"), removeFirst).ok());
    EXPECT_EQ(queue().size(), 1u);
    EXPECT_FALSE(fs::exists(container / "widgets.json"));

    // A snapshot that does not decode stays as it is.
    const std::string broken = R"({"at":"2025-03-14T09:30:00Z","names":1})";
    writeBytes(container / "widgets.json", broken);
    EXPECT_TRUE(shared.recordAction(done("t1"), removeFirst).ok());
    EXPECT_EQ(platform::readFile((container / "widgets.json").string()), broken);
    // The same to-do ticked twice stays as two entries; the queue does not merge equal actions.
    EXPECT_EQ(queue().size(), 2u);

    EXPECT_TRUE(shared.writeSnapshot(smallSnapshot()).ok());
    EXPECT_TRUE(shared.recordAction(done("t1"), removeFirst).ok());
    // The same change applied in memory gives the expected result, so the stored snapshot must
    // differ from the original by that change alone.
    auto expected = smallSnapshot();
    removeFirst(expected);
    EXPECT_EQ(shared.loadSnapshot(), expected);
}

TEST_F(ContainerTest, WithoutAGroupNothingIsWrittenAndTheTapIsStillAnnounced) {
    // Listening for the signal needs a bus of its own, so outside one the test runs itself again
    // under dbus-run-session and only checks the exit status. The name passed below repeats this
    // test's own, so a rename must change both.
    if (!dbus_test::onPrivateBus()) {
        std::string runner = dbus_test::findDbusRunSession();
        if (runner.empty()) {
            GTEST_SKIP() << "dbus-run-session is not installed";
        }
        EXPECT_EQ(
            dbus_test::rerunOnPrivateBus(
                runner, "ContainerTest.WithoutAGroupNothingIsWrittenAndTheTapIsStillAnnounced"),
            0);
        return;
    }
    // Declared outside the lambda so that the result of the latest tap can still be read once
    // listenWhile has returned.
    model::SharedContainer::WriteResult written;
    auto tap = [&] {
        written = shared.recordAction(done("t1"), [](model::WidgetSnapshot& s) { --s.todosOpen; });
    };
    auto withGroup =
        dbus_test::listenWhile("/app/tavlin/widgets", "app.tavlin.widgets", "tapped", tap);
    EXPECT_EQ(withGroup.count, 1);
    EXPECT_TRUE(withGroup.withoutArguments);
    EXPECT_TRUE(written.ok());
    EXPECT_TRUE(fs::exists(container / "widget-actions.json"));

    // Clears what the first tap wrote; otherwise the final check that no data folder exists would
    // prove nothing.
    fs::remove_all(root / "data");
    setGroup(std::nullopt);
    auto without =
        dbus_test::listenWhile("/app/tavlin/widgets", "app.tavlin.widgets", "tapped", tap);
    EXPECT_EQ(without.count, 1);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().reason, model::SharedContainer::WriteFailure::Reason::noContainer);
    EXPECT_FALSE(fs::exists(root / "data"));
}

// Taps from several processes, each with two threads, at the same moment: every action is
// queued and every update lands on the snapshot the previous one wrote.
TEST_F(ContainerTest, OverlappingTapsLoseNothing) {
    EXPECT_TRUE(shared.writeSnapshot(smallSnapshot()).ok());
    // The total must stay below 50, or the queue would trim old entries and look as if taps were
    // lost, and below the snapshot's 100 open to-dos.
    const int processes = 6, threads = 2, taps = 3; // 36 taps, below the queue's 50
    // The pipe is a starting gate: a read on it reaches end of file only when every copy of the
    // write end is closed. Each child inherits a copy, so it has to close its own before it waits.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            char c;
            (void)!::read(gate[0], &c, 1); // returns when the parent closes the gate
            std::vector<std::thread> workers;
            for (int t = 0; t < threads; ++t) {
                // p and t are captured by value because the loop changes t while earlier threads
                // are still running.
                workers.emplace_back([=, this] {
                    for (int i = 0; i < taps; ++i) {
                        std::string id =
                            std::to_string(p) + "-" + std::to_string(t) + "-" + std::to_string(i);
                        (void)shared.recordAction(done(id),
                                                  [](model::WidgetSnapshot& s) { --s.todosOpen; });
                    }
                });
            }
            // The threads must finish before _exit, which would cut their taps short. _exit also
            // keeps the child from returning into the test framework and running TearDown, which
            // deletes the folder the others are using.
            for (auto& w : workers) {
                w.join();
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]); // all children start together
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto actions = queue();
    std::set<std::string> ids;
    for (const auto& a : actions) {
        ids.insert(a.id);
    }
    // The size shows that no tap was lost or doubled, and the distinct ids show that each of the
    // 36 is there, from 0-0-0 to 5-1-2.
    EXPECT_EQ(actions.size(), std::size_t(processes * threads * taps));
    EXPECT_EQ(ids.size(), std::size_t(processes * threads * taps));
    auto snapshot = shared.loadSnapshot();
    ASSERT_TRUE(snapshot);
    // 100 - 36 = 64. Had two taps read the same snapshot and both written it back, one decrement
    // would be missing and the count would be higher.
    EXPECT_EQ(snapshot->todosOpen, 100 - processes * threads * taps);
}

// Another writer that keeps the lock past the wait delays a tap but does not drop it.
TEST_F(ContainerTest, LockHeldTooLongStillRecordsTheTap) {
    EXPECT_TRUE(shared.writeSnapshot(smallSnapshot()).ok());
    // Carries one byte from the holder once its attempt at the lock is over, so the parent does
    // not tap before the lock is really taken.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // `lock` stays in scope through the sleep, so the lock is held until the parent kills the
        // process. The folder for the lock file already exists thanks to the snapshot written
        // above.
        auto lock = platform::FileLock::acquire((container / ".widgets.lock").string(), 1s);
        (void)!::write(ready[1], lock ? "y" : "n", 1);
        ::sleep(30); // killed by the parent
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // Far shorter than the holder's 30 seconds, so the wait is sure to run out while the lock is
    // still held.
    shared.lockWait = 150ms;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(
        shared.recordAction(done("t1"), [](model::WidgetSnapshot& s) { --s.todosOpen; }).ok());
    // Shows that the tap really waited for the lock instead of passing it by.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(queue(), std::vector<model::WidgetAction>{done("t1")});
    // 100 - 1 = 99: the snapshot update also goes through after the wait, not just the queue
    // entry.
    EXPECT_EQ(shared.loadSnapshot()->todosOpen, 99);
}
