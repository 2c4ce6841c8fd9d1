// The shared container when things go wrong around it: folders that cannot be written,
// files that are folders, snapshots nested absurdly deep or very large, and another program
// holding the container's lock.

#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/property_list.h"
#include "widgets/model/action_codec.h"
#include "widgets/model/container.h"
#include "widgets/model/container_test_support.h"
#include "widgets/model/snapshot_codec.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::instantFromSeconds;

namespace {

using container_test::done;
using container_test::kGroup;
using container_test::writeBytes;
using WriteFailure = model::SharedContainer::WriteFailure;
using Reason = WriteFailure::Reason;

model::WidgetSnapshot goodSnapshot() {
    model::WidgetSnapshot s;
    s.at = instantFromSeconds(1741944600);
    s.names = true;
    s.todos = {{"t1", "Send the deck", "Atlas", "Slack", std::nullopt, false}};
    s.todosOpen = 10;
    return s;
}

// A snapshot document whose to-dos are the given JSON text.
std::string snapshotWithTodos(std::string_view todos) {
    return R"({"at":"2025-03-14T09:30:00Z","names":true,"todos":)" + std::string(todos) +
           R"(,"todosOpen":1,"meetings":[],"sort":{"total":0,"rows":[]}})";
}

// Every name in `folder`, to see that a failed write leaves nothing behind.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A private data home with an Info.plist naming the group, and the group's container.
class ContainerFaultTest : public container_test::TemporaryContainerTest {
protected:
    void SetUp() override {
        TemporaryContainerTest::SetUp();
        fs::create_directories(container);
    }
    void TearDown() override {
        fs::permissions(container, fs::perms::owner_all, fs::perm_options::add);
        TemporaryContainerTest::TearDown();
    }

    fs::path snapshotFile() const { return container / "widgets.json"; }
    fs::path queueFile() const { return container / "widget-actions.json"; }
    std::string bytesOf(const fs::path& path) const {
        return platform::readFile(path.string()).value_or("<unreadable>");
    }

    // Runs `body` as a user the folder's permissions bind. As root (who may write anywhere)
    // the test data are handed to "nobody" and `body` runs in a child that has become it.
    void asUnprivileged(const std::function<void()>& body) {
        if (::geteuid() != 0) {
            body();
            return;
        }
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            ASSERT_EQ(::lchown(item.path().c_str(), 65534, 65534), 0) << item.path();
        }
        ASSERT_EQ(::chown(root.c_str(), 65534, 65534), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(2);
            }
            body();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            (void)!::lchown(item.path().c_str(), 0, 0);
        }
    }
};

} // namespace

// A container the extension may read but not write: the widgets keep showing the last good
// snapshot, a tap changes neither file and leaves no temporary file behind.
TEST_F(ContainerFaultTest, ReadOnlyContainerKeepsTheLastGoodFiles) {
    EXPECT_TRUE(shared.writeSnapshot(goodSnapshot()).ok());
    EXPECT_TRUE(shared.writeActions({done("t0")}).ok());
    const std::string snapshotBefore = bytesOf(snapshotFile());
    const std::string queueBefore = bytesOf(queueFile());
    const auto namesBefore = namesIn(container);

    fs::permissions(container, fs::perms::owner_read | fs::perms::owner_exec);
    asUnprivileged([&] {
        ASSERT_EQ(::access(container.c_str(), W_OK), -1) << "the folder is still writable";
        shared.lockWait = 200ms;
        // The tap's first failure is the queue's: the tap itself was not saved.
        const auto refused = [](const fs::path& file) {
            return platform::Err{WriteFailure{Reason::cannotReplace, {EACCES}, file.string()}};
        };
        EXPECT_EQ(
            shared.recordAction(done("t1"), [](model::WidgetSnapshot& s) { s.todos.clear(); }),
            refused(queueFile()));
        EXPECT_EQ(shared.writeSnapshot(model::WidgetSnapshot{}), refused(snapshotFile()));
        EXPECT_EQ(shared.loadSnapshot(), goodSnapshot());
    });
    fs::permissions(container, fs::perms::owner_all);

    EXPECT_EQ(bytesOf(snapshotFile()), snapshotBefore);
    EXPECT_EQ(bytesOf(queueFile()), queueBefore);
    EXPECT_EQ(namesIn(container), namesBefore);
}

// The two files, or the container itself, replaced by something that is not a file: nothing
// loads (the widgets show NotYet), a tap goes through without touching what is there, and a
// folder's contents survive.
TEST_F(ContainerFaultTest, FilesReplacedByFoldersLoadNothingAndSurviveATap) {
    fs::create_directories(snapshotFile() / "inner");
    fs::create_directories(queueFile());
    writeBytes(snapshotFile() / "inner/keep.txt", "keep");
    writeBytes(queueFile() / "keep.txt", "keep");

    EXPECT_EQ(shared.loadSnapshot(), std::nullopt);
    const auto overFolder = [](const fs::path& file) {
        return platform::Err{WriteFailure{Reason::cannotReplace, {EISDIR}, file.string()}};
    };
    EXPECT_EQ(shared.recordAction(done("t1"), [](model::WidgetSnapshot& s) { s.todos.clear(); }),
              overFolder(queueFile()));
    EXPECT_EQ(shared.writeSnapshot(goodSnapshot()), overFolder(snapshotFile()));
    EXPECT_EQ(shared.writeActions({done("t2")}), overFolder(queueFile()));
    EXPECT_EQ(shared.loadSnapshot(), std::nullopt);
    EXPECT_TRUE(fs::is_directory(snapshotFile()));
    EXPECT_TRUE(fs::is_directory(queueFile()));
    EXPECT_EQ(bytesOf(snapshotFile() / "inner/keep.txt"), "keep");
    EXPECT_EQ(bytesOf(queueFile() / "keep.txt"), "keep");

    // The container's own path taken by a plain file.
    fs::remove_all(container);
    writeBytes(container, "not a folder");
    EXPECT_EQ(shared.loadSnapshot(), std::nullopt);
    const auto noContainer = platform::Err{WriteFailure{Reason::noContainer, {}, {}}};
    EXPECT_EQ(shared.recordAction(done("t3"), [](model::WidgetSnapshot& s) { s.todos.clear(); }),
              noContainer);
    EXPECT_EQ(shared.writeSnapshot(goodSnapshot()), noContainer);
    EXPECT_EQ(bytesOf(container), "not a folder");
}

// Links in place of the two files, to plain files that would decode: neither is followed.
// Nothing loads, a tap does not read the queue it points to, and the files they point to are
// left as they were (the tap's queue replaces the link itself).
TEST_F(ContainerFaultTest, LinksInPlaceOfTheFilesAreNotFollowed) {
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string snapshot = model::encodeSnapshot(goodSnapshot()).value();
    const std::string queue = model::encodeActions({done("t0")}).value();
    writeBytes(elsewhere / "widgets.json", snapshot);
    writeBytes(elsewhere / "widget-actions.json", queue);
    fs::create_symlink(elsewhere / "widgets.json", snapshotFile());
    fs::create_symlink(elsewhere / "widget-actions.json", queueFile());

    EXPECT_EQ(shared.loadSnapshot(), std::nullopt);
    EXPECT_TRUE(
        shared.recordAction(done("t1"), [](model::WidgetSnapshot& s) { s.todos.clear(); }).ok());
    EXPECT_EQ(model::decodeActions(bytesOf(queueFile())),
              std::vector<model::WidgetAction>{done("t1")});
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(queueFile())));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(snapshotFile())));
    EXPECT_EQ(bytesOf(elsewhere / "widgets.json"), snapshot);
    EXPECT_EQ(bytesOf(elsewhere / "widget-actions.json"), queue);
}

// A pipe in place of either file (or a link to one): nothing loads and a tap goes through
// at once, its queue a plain file again, instead of waiting with the lock held for a writer
// that never comes. The snapshot's pipe is left where it is. Run in a child with an alarm,
// so that a read that blocks fails the test rather than hanging it.
TEST_F(ContainerFaultTest, APipeInPlaceOfTheFilesIsNotWaitedOn) {
    ASSERT_EQ(::mkfifo((container / "pipe").c_str(), 0600), 0);
    fs::create_symlink(container / "pipe", snapshotFile());
    ASSERT_EQ(::mkfifo(queueFile().c_str(), 0600), 0);
    shared.lockWait = 200ms;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(5);
        const bool nothingLoads = shared.loadSnapshot() == std::nullopt;
        const bool tapped = shared.recordAction(done("t1"), {}).ok();
        ::_exit(nothingLoads && tapped ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(queueFile())));
    EXPECT_EQ(model::decodeActions(bytesOf(queueFile())),
              std::vector<model::WidgetAction>{done("t1")});
    EXPECT_TRUE(fs::is_fifo(container / "pipe"));
    EXPECT_TRUE(fs::is_symlink(snapshotFile()));
}

// Nesting a hundred thousand levels deep, in a key nobody reads or where the to-dos belong,
// is refused without following it down the stack; a queue nested that deep counts as
// unusable and is replaced by the new tap.
TEST_F(ContainerFaultTest, DeepNestingIsRefusedNotFollowed) {
    const std::size_t depth = 100000;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i) {
        objects += R"({"a":)";
    }
    objects += "1" + std::string(depth, '}');

    const std::string documents[] = {
        snapshotWithTodos("[]").insert(1, R"("extra":)" + arrays + ","),
        snapshotWithTodos("[]").insert(1, R"("extra":)" + objects + ","),
        snapshotWithTodos(arrays),
        snapshotWithTodos("[" + objects + "]"),
    };
    for (const std::string& document : documents) {
        writeBytes(snapshotFile(), document);
        EXPECT_FALSE(model::decodeSnapshot(document).ok());
        EXPECT_EQ(shared.loadSnapshot(), std::nullopt);
    }
    // The same document, shallow, does decode: it is the depth that is refused.
    EXPECT_TRUE(
        model::decodeSnapshot(snapshotWithTodos("[]").insert(1, R"("extra":[[[]]],)")).ok());

    writeBytes(queueFile(), arrays);
    EXPECT_TRUE(shared.recordAction(done("t1"), {}).ok());
    EXPECT_EQ(model::decodeActions(bytesOf(queueFile())),
              std::vector<model::WidgetAction>{done("t1")});
}

// A snapshot of some 100 MB loads whole and right.
TEST_F(ContainerFaultTest, AHundredMegabyteSnapshotLoads) {
    const std::string todo =
        R"({"id":"t%07zu","title":"A to-do with a title long enough to fill the file",)"
        R"("project":"Atlas","from":"Slack","due":"2025-03-14T17:00:00Z","timed":true})";
    std::string todos = "[";
    const std::size_t count = 100'000'000 / (todo.size() - 2);
    todos.reserve(count * (todo.size() + 1) + 2);
    char buffer[256];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, todo.c_str(), i);
        if (i > 0) {
            todos += ',';
        }
        todos += buffer;
    }
    todos += "]";
    std::string document = snapshotWithTodos(todos);
    ASSERT_GE(document.size(), 100'000'000u);
    writeBytes(snapshotFile(), document);
    document.clear();
    document.shrink_to_fit();

    auto snapshot = shared.loadSnapshot();
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->todos.size(), count);
    EXPECT_EQ(snapshot->todos.back().id, "t" + std::to_string(count - 1 + 10'000'000).substr(1));
    EXPECT_EQ(snapshot->todos.back().project, "Atlas");
}

// The application holds the container's lock while it carries out the queue and rewrites
// both files. A tap meanwhile waits for it and then lands on what the application wrote: it
// is appended to the emptied queue and applied to the fresh snapshot, and nothing it would
// have read before the application's write survives.
TEST_F(ContainerFaultTest, ATapWaitsForAnotherWritersLockAndLandsOnItsFiles) {
    EXPECT_TRUE(shared.writeSnapshot(goodSnapshot()).ok());
    EXPECT_TRUE(shared.writeActions({done("old-1"), done("old-2")}).ok());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t application = ::fork();
    ASSERT_GE(application, 0);
    if (application == 0) {
        auto lock = platform::FileLock::acquire((container / ".widgets.lock").string(), 1s);
        (void)!::write(ready[1], lock ? "y" : "n", 1);
        ::usleep(300'000); // the tap starts while the lock is held
        model::WidgetSnapshot fresh = goodSnapshot();
        fresh.todosOpen = 50;
        writeBytes(container / "next.json", *model::encodeSnapshot(fresh));
        fs::rename(container / "next.json", snapshotFile());
        writeBytes(container / "next.json", "[]");
        fs::rename(container / "next.json", queueFile());
        ::_exit(0); // the lock goes with the process
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    shared.lockWait = 10s; // far longer than the application holds it
    EXPECT_TRUE(
        shared.recordAction(done("t1"), [](model::WidgetSnapshot& s) { --s.todosOpen; }).ok());
    int status = 0;
    ASSERT_EQ(::waitpid(application, &status, 0), application);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(model::decodeActions(bytesOf(queueFile())),
              std::vector<model::WidgetAction>{done("t1")});
    auto snapshot = shared.loadSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->todosOpen, 49);
}
