/*
 * Checks which lock file SecretServiceStore picks and that add fails when the path is not a plain
 * file. The fixture gives each test a new folder under /tmp and puts three environment variables
 * back afterwards, so a test may change both. One test calls lockFilePath without arguments while
 * it changes the environment, another passes it runtime and home folders from a table, and the
 * last gives unsuitable paths to the store itself.
 */
#include "keyhelper/secret_service_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace KeyHelper {
namespace {

namespace fs = std::filesystem;

class LockFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/keyhelper-lock-XXXXXX";
        // mkdtemp writes the final name into its argument, so the pattern has to be a writable
        // array and not a pointer to a literal.
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
        chmod(root.c_str(), 0700);
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can tell which to unset.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        fs::remove_all(root);
    }
    // A folder made with exactly `mode`.
    std::string folder(const std::string& name, mode_t mode) {
        std::string path = root + "/" + name;
        fs::create_directories(path);
        // The umask limits the mode a folder is created with, so the mode is set in a second step:
        // under a umask of 022, a folder meant to be 0777 would come out as 0755.
        chmod(path.c_str(), mode);
        return path;
    }

    std::string root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(LockFile, TheCallersEnvironmentDoesNotChooseIt) {
    const std::string chosen = SecretServiceStore::lockFilePath();
    ASSERT_FALSE(chosen.empty());
    fs::create_directories(root + "/run");
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"}) {
        SCOPED_TRACE(name);
        setenv(name, (root + "/run").c_str(), 1);
        EXPECT_EQ(SecretServiceStore::lockFilePath(), chosen);
        unsetenv(name);
        EXPECT_EQ(SecretServiceStore::lockFilePath(), chosen);
    }
    // rfind from position 0 can match only at the start, so npos means that the path does not lie
    // under the test's folder.
    EXPECT_EQ(chosen.rfind(root, 0), std::string::npos) << chosen;
}

TEST_F(LockFile, APrivateFolderOfTheUsersOrNone) {
    const std::string lock = "/tavlin-keyhelper.lock";
    struct Case {
        const char* name;
        std::function<std::pair<std::string, std::string>()> folders; // runtime, home
        std::function<std::string()> expected;
    };
    const std::vector<Case> cases = {
        {"the runtime folder",
         [&] {
             return std::pair{folder("r1", 0700), folder("h1", 0755)};
         },
         [&] { return root + "/r1" + lock; }},
        {"runtime missing: the home's cache, made 0700",
         [&] {
             return std::pair{root + "/none", folder("h2", 0755)};
         },
         [&] { return root + "/h2/.cache" + lock; }},
        {"runtime writable by others",
         [&] {
             return std::pair{folder("r3", 0777), folder("h3", 0700)};
         },
         [&] { return root + "/h3/.cache" + lock; }},
        {"runtime through a link",
         [&] {
             fs::create_symlink(folder("r4real", 0700), root + "/r4");
             return std::pair{root + "/r4", folder("h4", 0700)};
         },
         [&] { return root + "/h4/.cache" + lock; }},
        {"home writable by its group",
         [&] {
             // The empty runtime folder leaves only the home to choose from, so the home's mode
             // alone decides the result.
             return std::pair{std::string(), folder("h5", 0770)};
         },
         [] { return ""; }},
        {"cache writable by others",
         [&] {
             // This creates h6 on the way; the next call finds it there and sets it to 0700, which
             // leaves the cache's mode as the only reason to refuse.
             folder("h6/.cache", 0777);
             return std::pair{std::string(), folder("h6", 0700)};
         },
         [] { return ""; }},
        {"cache a link",
         [&] {
             folder("h7", 0700);
             fs::create_symlink(folder("elsewhere", 0700), root + "/h7/.cache");
             return std::pair{std::string(), root + "/h7"};
         },
         [] { return ""; }},
        {"no home",
         [] {
             return std::pair{std::string(), std::string()};
         },
         [] { return ""; }},
        {"relative home",
         [] {
             return std::pair{std::string(), std::string("home")};
         },
         [] { return ""; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [runtime, home] = c.folders();
        EXPECT_EQ(SecretServiceStore::lockFilePath(runtime, home), c.expected());
    }
    // The second case made only h2, so its .cache folder comes from lockFilePath, and its mode is
    // checked here.
    struct stat info;
    ASSERT_EQ(stat((root + "/h2/.cache").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LockFile, AnAddTakesNoLockThroughALinkOrOnAnythingButAFile) {
    std::ofstream(root + "/file") << "";
    fs::create_symlink(root + "/file", root + "/link");
    fs::create_directories(root + "/folder");
    // Opening a FIFO for reading or writing alone blocks until the other end is opened, so a plain
    // open of this path would hang the test.
    mkfifo((root + "/fifo").c_str(), 0600);
    for (const std::string& path :
         {root + "/link", root + "/folder", root + "/fifo", std::string()}) {
        SCOPED_TRACE(path);
        SecretServiceStore store(path);
        EXPECT_EQ(store.add("app.tavlin.db", "tavlin-helper", "label", std::string(64, 'a')),
                  Statuses::ioError);
    }
}

} // namespace
} // namespace KeyHelper
