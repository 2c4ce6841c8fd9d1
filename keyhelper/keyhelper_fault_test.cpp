// The key helper under hostile conditions: a flood on standard input, and a parent that is
// gone by the time the helper looks at it.

#include "keyhelper/commands.h"
#include "keyhelper/home_mount_test_support.h"
#include "keyhelper/key_input.h"
#include "platform/property_list.h"
#include "platform/property_list_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace KeyHelper {
namespace {

namespace fs = std::filesystem;

const std::string validKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// A keyring that must never be reached: every call is counted.
struct UntouchableStore : KeyStore {
    int calls = 0;
    platform::Result<std::string, Status> find(std::string_view, std::string_view) override {
        ++calls;
        return platform::Err{Statuses::itemNotFound};
    }
    Status add(std::string_view, std::string_view, std::string_view, std::string_view) override {
        ++calls;
        return 0;
    }
    bool loginKeychainExists() override { return true; }
};

// `bytes` written into a pipe by another thread while `readBounded` reads the other end, as
// the helper reads its standard input. Gives what was read and how much the writer got rid
// of before the reader closed its end.
struct Piped {
    std::string read;
    std::size_t written = 0;
};

Piped throughPipe(const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::atomic<std::size_t> written{0};
    std::thread writer([&] {
        std::size_t at = 0;
        while (at < bytes.size()) {
            ssize_t n =
                ::write(fds[1], bytes.data() + at, std::min<std::size_t>(8192, bytes.size() - at));
            if (n <= 0) {
                break; // EPIPE: the reader has stopped
            }
            at += static_cast<std::size_t>(n);
        }
        written = at;
        ::close(fds[1]);
    });
    Piped result;
    result.read = readBounded(fds[0], maxKeyInput);
    ::close(fds[0]);
    writer.join();
    result.written = written;
    return result;
}

class StoreInputTest : public ::testing::Test {
protected:
    void SetUp() override { previous = std::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override { std::signal(SIGPIPE, previous); }
    void (*previous)(int) = nullptr;
};

// A megabyte on standard input is refused before the keyring is touched, and only a bounded
// part of it is ever read: the writer is cut off long before it has sent it all.
TEST_F(StoreInputTest, AFloodIsRefusedAndOnlyABoundedPartIsRead) {
    const std::size_t megabyte = 1 << 20;
    struct Case {
        const char* what;
        std::string input;
        bool accepted;
    };
    const std::string spaces(maxKeyInput - validKey.size() - 1, ' ');
    const Case cases[] = {
        {"a megabyte of digits", std::string(megabyte, 'a'), false},
        // Trimmed, this would be a valid key: the length alone refuses it.
        {"a key followed by a megabyte of spaces", validKey + std::string(megabyte, ' '), false},
        {"a key and white space filling the limit", spaces + validKey + "\n", true},
        {"one byte past the limit", spaces + " " + validKey + "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Piped piped = throughPipe(c.input);
        EXPECT_LE(piped.read.size(), maxKeyInput + 1);
        if (c.input.size() >= megabyte) {
            EXPECT_LT(piped.written, c.input.size() / 2);
        }

        UntouchableStore store;
        Seams seams{
            .trusted =
                [] {
                    return Trusted{"/n", "/s"};
                },
            .parent =
                [] {
                    return Parent{"/n", {"/n", "/s/cli.js"}, {}};
                },
            .store = store,
            .newKey = [] { return std::nullopt; },
            .readInput = [&] { return piped.read; },
        };
        Outcome outcome = run("store", seams);
        if (c.accepted) {
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome.value(), validKey);
        } else {
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error().reason, Stop::Reason::badInput);
            EXPECT_EQ(store.calls, 0);
        }
    }
}

// The helper's parent: a shell standing in for the bundle's Node, named as the trusted Node
// by the launch agent's settings (in the user's home, which a scratch folder stands in for).
// The settings file is a FIFO, so the helper waits inside its caller check until the test
// writes the settings, by which time the test decides whether the parent is still there.
class ParentGoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("tavlin-parent-gone-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "dist");
        fs::create_directories(root / "Library/LaunchAgents");
        settings = root / "Library/LaunchAgents/app.tavlin.serve.plist";
        ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
        auto prefix = keyhelper_test::homeMountPrefix(root.string());
        if (!prefix) {
            GTEST_SKIP() << keyhelper_test::cannotMountHome;
        }
        homeMount = std::move(*prefix);
        // Orphans of the parent come to us rather than to init, so their status can be read.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override {
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        fs::remove_all(root);
    }

    // Starts `sh dist/cli.js` with the script given; gives its pid.
    pid_t startParent(const std::string& script) {
        std::ofstream(root / "dist/cli.js") << script;
        std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + root.string(),
                                        "HELPER=" + std::string(TAVLIN_KEYHELPER_EXE),
                                        "OUT=" + root.string(),
                                        // No session bus: a caller that passes the check
                                        // meets no keyring and ends with status 4.
                                        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
        if (const char* asan = std::getenv("ASAN_OPTIONS")) {
            env.push_back(std::string("ASAN_OPTIONS=") + asan);
        }
        if (const char* lsan = std::getenv("LSAN_OPTIONS")) {
            env.push_back(std::string("LSAN_OPTIONS=") + lsan);
        }
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        // The mount's prefix execs the shell in the end: the process started is the parent.
        std::vector<std::string> words = homeMount;
        words.insert(words.end(), {"/bin/sh", (root / "dist/cli.js").string()});
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
        return pid;
    }

    // Writes settings that trust the shell running dist/cli.js; returns once the helper has
    // taken them.
    void releaseSettings() {
        platform::PlistDictionary dict{{"ProgramArguments",
                                        {platform::PlistArray{{std::string("/bin/sh")},
                                                              {(root / "dist/cli.js").string()},
                                                              {std::string("serve")}}}}};
        std::ofstream(settings) << platform::xmlPropertyList(dict);
    }

    std::string slurp(const std::string& name) const {
        std::ifstream in(root / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static int statusOf(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) {
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path root, settings;
    std::vector<std::string> homeMount;
};

TEST_F(ParentGoneTest, AParentThatStaysIsAcceptedAndOneThatExitsFirstIsRefused) {
    // The trusted shell waits for the helper: the check passes and the run goes on to the
    // keyring, which is not there.
    pid_t parent = startParent(R"("$HELPER" get >"$OUT/stays.out" 2>"$OUT/stays.err"
echo $? >"$OUT/stays.status"
)");
    releaseSettings();
    ASSERT_EQ(statusOf(parent), 0);
    EXPECT_EQ(slurp("stays.status"), "4\n") << slurp("stays.err");

    // The same shell starts the helper and ends before the helper has looked at it.
    parent = startParent(R"("$HELPER" get >"$OUT/gone.out" 2>"$OUT/gone.err" &
echo $! >"$OUT/gone.pid"
)");
    ASSERT_EQ(statusOf(parent), 0);
    pid_t helper = std::stoi(slurp("gone.pid"));
    releaseSettings();
    EXPECT_EQ(statusOf(helper), 3);
    EXPECT_EQ(slurp("gone.err"),
              "refused: only Tavlin's own service and tools may have the memory key\n");
    EXPECT_EQ(slurp("gone.out"), "");
}

} // namespace
} // namespace KeyHelper
