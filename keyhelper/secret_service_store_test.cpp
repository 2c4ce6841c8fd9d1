#include "keyhelper/secret_service_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", root.c_str(), 1);
        unsetenv("XDG_CACHE_HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }
    // Where the lock goes once $XDG_RUNTIME_DIR is of no use: the user's runtime folder if
    // the system made one, else the cache folder given.
    static std::string fallback(const std::string& cache) {
        std::string userRuntime = "/run/user/" + std::to_string(getuid());
        struct stat info;
        if (stat(userRuntime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == getuid())
            return userRuntime + "/tavlin-keyhelper.lock";
        return cache + "/tavlin-keyhelper.lock";
    }

    std::string root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(LockFile, LivesInTheRuntimeFolderWhenThereIsOne) {
    fs::create_directories(root + "/run");
    setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    EXPECT_EQ(SecretServiceStore::lockFilePath(), root + "/run/tavlin-keyhelper.lock");
}

TEST_F(LockFile, FallsBackWhenTheRuntimeFolderIsUnsetRelativeOrMissing) {
    for (const char* runtime : {static_cast<const char*>(nullptr), "run", "/nonexistent/run"}) {
        SCOPED_TRACE(runtime ? runtime : "(unset)");
        if (runtime)
            setenv("XDG_RUNTIME_DIR", runtime, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(SecretServiceStore::lockFilePath(), fallback(root + "/.cache"));
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        EXPECT_EQ(SecretServiceStore::lockFilePath(), fallback(root + "/cache"));
        unsetenv("XDG_CACHE_HOME");
    }
    if (fallback(root + "/.cache") == root + "/.cache/tavlin-keyhelper.lock") {
        struct stat info;
        ASSERT_EQ(stat((root + "/.cache").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

} // namespace
} // namespace KeyHelper
