/*
 * Intents are run against a container on disk, and both of its files are then read back: the
 * action queue as exact text and the snapshot as a decoded value. Most container tests first store
 * baseSnapshot, so each expected result is that value less the intent's own change. A fixed clock
 * makes the queue text predictable. The last test calls markDone and fileRow directly on snapshots
 * in memory.
 */
#include "widgets/timeline/intents.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/property_list.h"
#include "widgets/model/container.h"
#include "widgets/model/container_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

using Todo = model::WidgetSnapshot::Todo;
using Row = model::WidgetSnapshot::Sort::Row;
using Project = model::WidgetSnapshot::Sort::Project;

const platform::Instant kTap = platform::instantFromSeconds(1798711200); // 2026-12-31T10:00:00Z
platform::Instant fixedClock() {
    return kTap;
}

// Fields other than the id are constant, so to-dos built from the same id compare equal.
Todo todo(std::string id) {
    Todo t;
    t.id = std::move(id);
    t.title = "t";
    t.from = "Slack";
    return t;
}
Row row(std::string key) {
    Row r;
    r.key = std::move(key);
    r.label = "l";
    r.place = "WhatsApp";
    return r;
}

std::vector<std::string> ids(const model::WidgetSnapshot& s) {
    std::vector<std::string> out;
    for (const auto& t : s.todos) {
        out.push_back(t.id);
    }
    return out;
}
std::vector<std::string> keys(const model::WidgetSnapshot& s) {
    std::vector<std::string> out;
    for (const auto& r : s.sort.rows) {
        out.push_back(r.key);
    }
    return out;
}

// A real container below a temporary XDG_DATA_HOME, found through a temporary Info.plist.
class IntentContainerTest : public container_test::TemporaryContainerTest {
protected:
    // The base class prepares `shared` and so must run first. The tests dereference both paths
    // unchecked; a failed assertion here keeps the test body from running.
    void SetUp() override {
        TemporaryContainerTest::SetUp();
        ASSERT_TRUE(shared.actionsURL().has_value());
        ASSERT_TRUE(shared.snapshotURL().has_value());
    }

    // The fallback is not valid JSON, so an unreadable queue cannot pass for an empty one.
    std::string queueText() const {
        return platform::readFile(*shared.actionsURL()).value_or("<none>");
    }
};

model::WidgetSnapshot baseSnapshot() {
    model::WidgetSnapshot s;
    s.at = platform::instantFromSeconds(1798700000);
    s.names = true;
    s.todos = {todo("a"), todo("b"), todo("a"), todo("c")};
    s.todosOpen = 3;
    s.sort.total = 2;
    s.sort.rows = {row("r1"), row("r2")};
    return s;
}

TEST_F(IntentContainerTest, DoneRemovesEveryMatchLowersCountOnceAndQueuesWithoutProject) {
    ASSERT_TRUE(shared.writeSnapshot(baseSnapshot()).ok());
    timeline::DoneIntent("a").perform(shared, fixedClock);

    const auto after = shared.loadSnapshot();
    ASSERT_TRUE(after);
    // Both "a" entries go and the other two keep their order, yet the count below falls only from
    // 3 to 2.
    EXPECT_EQ(ids(*after), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(after->todosOpen, 2);
    EXPECT_EQ(after->sort, baseSnapshot().sort); // the sort section is untouched
    // The comparison covers the whole file, so it also proves that an absent project leaves out
    // its key instead of writing null.
    EXPECT_EQ(queueText(), R"([{"at":"2026-12-31T10:00:00Z","id":"a","kind":"done"}])");
}

TEST_F(IntentContainerTest, IdsMatchUpToCanonicalEquivalence) {
    auto s = baseSnapshot();
    // The first two ids are the same word with a composed accent and with a combining one; the
    // third has no accent and must survive.
    s.todos = {todo("caf\u00e9"), todo("cafe\u0301"), todo("cafe")};
    // The first three keys are canonically the same letter, and plain "A" is not.
    s.sort.rows = {row("\u00c5"), row("A\u030a"), row("\u212b"), row("A")};
    ASSERT_TRUE(shared.writeSnapshot(s).ok());

    timeline::DoneIntent("cafe\u0301").perform(shared, fixedClock);
    timeline::FileIntent("\u00c5", "p1").perform(shared, fixedClock);

    const auto after = shared.loadSnapshot();
    ASSERT_TRUE(after);
    EXPECT_EQ(ids(*after), (std::vector<std::string>{"cafe"}));
    EXPECT_EQ(keys(*after), (std::vector<std::string>{"A"})); // U+212B is canonically U+00C5
}

TEST_F(IntentContainerTest, FilingARowThatIsGoneStillQueuesAndLowersTotal) {
    ASSERT_TRUE(shared.writeSnapshot(baseSnapshot()).ok());
    // No row has this key, so the rows stay as they are, but total still falls from 2 to 1 and the
    // action is still queued.
    timeline::FileIntent("gone", "proj-7").perform(shared, fixedClock);

    const auto after = shared.loadSnapshot();
    ASSERT_TRUE(after);
    EXPECT_EQ(keys(*after), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(after->sort.total, 1);
    EXPECT_EQ(after->todos, baseSnapshot().todos);
    EXPECT_EQ(queueText(),
              R"([{"at":"2026-12-31T10:00:00Z","id":"gone","kind":"file","project":"proj-7"}])");
}

TEST_F(IntentContainerTest, TapsAppendInOrderToAnExistingQueue) {
    ASSERT_TRUE(shared.writeSnapshot(baseSnapshot()).ok());
    timeline::DoneIntent("b").perform(shared, fixedClock);
    // The second tap is stamped five seconds after the first, so the queue text shows that each
    // run reads the clock it was given.
    timeline::FileIntent("r1", "p").perform(shared, [] { return kTap + std::chrono::seconds(5); });

    EXPECT_EQ(queueText(),
              R"([{"at":"2026-12-31T10:00:00Z","id":"b","kind":"done"},)"
              R"({"at":"2026-12-31T10:00:05Z","id":"r1","kind":"file","project":"p"}])");
    const auto after = shared.loadSnapshot();
    ASSERT_TRUE(after);
    EXPECT_EQ(ids(*after), (std::vector<std::string>{"a", "a", "c"}));
    EXPECT_EQ(keys(*after), (std::vector<std::string>{"r2"}));
}

TEST_F(IntentContainerTest, WithoutSnapshotFileTheTapIsQueuedAndNoSnapshotIsCreated) {
    // No snapshot was written beforehand, so there is nothing for the intent's change to apply to.
    timeline::DoneIntent("x").perform(shared, fixedClock);
    timeline::FileIntent("k", "p").perform(shared, fixedClock);

    EXPECT_FALSE(platform::fileExists(*shared.snapshotURL()));
    EXPECT_EQ(queueText(),
              R"([{"at":"2026-12-31T10:00:00Z","id":"x","kind":"done"},)"
              R"({"at":"2026-12-31T10:00:00Z","id":"k","kind":"file","project":"p"}])");
}

TEST_F(IntentContainerTest, AnUndecodableSnapshotIsLeftAsItIs) {
    // An output stream does not create missing folders, so the parent must exist before the file
    // is opened.
    std::filesystem::create_directories(std::filesystem::path(*shared.snapshotURL()).parent_path());
    // `names` is a bool in the snapshot, so a number there makes decoding fail. The temporary
    // stream closes at the end of the statement, which puts the text on disk before the intent
    // runs.
    std::ofstream(*shared.snapshotURL()) << "{\"names\":1}";
    timeline::DoneIntent("x").perform(shared, fixedClock);

    EXPECT_EQ(platform::readFile(*shared.snapshotURL()).value_or("<none>"), "{\"names\":1}");
    EXPECT_EQ(queueText(), R"([{"at":"2026-12-31T10:00:00Z","id":"x","kind":"done"}])");
}

TEST_F(IntentContainerTest, IntentsWithoutParameterValuesRecordNothing) {
    ASSERT_TRUE(shared.writeSnapshot(baseSnapshot()).ok());
    timeline::DoneIntent().perform(shared, fixedClock);
    timeline::FileIntent().perform(shared, fixedClock);
    // One of two parameters is not enough: with a key but no project, record returns early just as
    // it does with neither.
    timeline::FileIntent unfinished;
    unfinished.key = "r1";
    unfinished.perform(shared, fixedClock);

    // The queue file is not even created, so an incomplete intent differs from one that matches
    // nothing, which is still queued.
    EXPECT_FALSE(platform::fileExists(*shared.actionsURL()));
    EXPECT_EQ(shared.loadSnapshot(), baseSnapshot());
}

// perform reports nothing whatever happens; record, the same run, says what recordAction did:
// which write failed (the queue's first) and why, or nothing when there was nothing to record.
TEST_F(IntentContainerTest, RecordSaysWhatPerformKeepsToItself) {
    ASSERT_TRUE(shared.writeSnapshot(baseSnapshot()).ok());
    // A folder at the queue's path makes replacing the file fail with EISDIR, while the snapshot
    // beside it can still be written.
    std::filesystem::create_directories(*shared.actionsURL());
    timeline::DoneIntent("a").perform(shared, fixedClock);
    timeline::FileIntent("r1", "p").perform(shared, fixedClock);
    using WriteFailure = model::SharedContainer::WriteFailure;
    const auto queueRefused = platform::Err{
        WriteFailure{WriteFailure::Reason::cannotReplace, {EISDIR}, *shared.actionsURL()}};
    EXPECT_EQ(timeline::DoneIntent("a").record(shared, fixedClock), queueRefused);
    EXPECT_EQ(timeline::FileIntent("r1", "p").record(shared, fixedClock), queueRefused);
    EXPECT_EQ(model::describe(queueRefused.error), *shared.actionsURL() + ": is a folder");
    // Without an id, record returns before it reaches the container, so the blocked queue does not
    // matter.
    EXPECT_TRUE(timeline::DoneIntent().record(shared, fixedClock).ok());
    // The change to the snapshot was made all the same.
    EXPECT_EQ(shared.loadSnapshot()->todosOpen, 1); // 3, less one per tick
}

TEST(IntentUpdate, CountsDropByOnePerTapAndNeverBelowZero) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // Each pair is the count before and after one call. The lowest value is included because
    // subtracting one from it would overflow.
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {3, 2}, {1, 0}, {0, 0}, {-4, 0}, {kMin, 0}};
    for (const auto& [before, expected] : cases) {
        model::WidgetSnapshot s;
        s.todos = {todo("a")};
        s.todosOpen = before;
        s.sort.total = before;
        // An id that matches nothing isolates the count: it changes while the list keeps its one
        // to-do.
        timeline::markDone(s, "not-there");
        timeline::fileRow(s, "not-there");
        EXPECT_EQ(s.todosOpen, expected) << before;
        EXPECT_EQ(s.sort.total, expected) << before;
        EXPECT_EQ(s.todos.size(), 1u);
    }
}

} // namespace
