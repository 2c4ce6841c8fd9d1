/*
 * Checks the group folder's place, its permissions and the ids that are refused. Each test points
 * XDG_DATA_HOME, and where needed HOME, into a temporary folder of its own, so the real data home
 * is not used. What exists on disk afterwards matters as much as the returned path, since a lookup
 * or a refusal must leave nothing behind.
 */
#include "platform/group_container.h"

#include "platform/time_zone_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Env = platform::test::ScopedEnv;

// Gives 0 when the path cannot be read, which cannot be mistaken for the expected 0700.
unsigned modeOf(const fs::path& p) {
    struct stat info {};
    return ::stat(p.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

} // namespace

TEST(GroupContainer, LiesInTheDataHomeAndIsMadeOwnerOnly) {
    auto root = fs::temp_directory_path() / ("tavlin-group-" + std::to_string(::getpid()));
    fs::remove_all(root);
    {
        Env data("XDG_DATA_HOME", (root / "data").c_str());
        auto path = platform::groupContainerPath("TEAM.app.tavlin");
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, (root / "data/group-containers/TEAM.app.tavlin").string());
        EXPECT_TRUE(fs::is_directory(*path));
        EXPECT_EQ(modeOf(*path), 0700u);
        // The parent is made on the way to the container and must be just as private.
        EXPECT_EQ(modeOf(root / "data/group-containers"), 0700u);
    }
    // None of these values starts with a slash, so each falls back to .local/share under HOME.
    for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        Env home("HOME", (root / "home").c_str());
        Env data("XDG_DATA_HOME", unset);
        EXPECT_EQ(platform::groupContainerPath("g"),
                  (root / "home/.local/share/group-containers/g").string());
    }
    fs::remove_all(root);
}

TEST(GroupContainer, ItsLocationIsFoundWithoutMakingIt) {
    auto root = fs::temp_directory_path() / ("tavlin-group-where-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Env data("XDG_DATA_HOME", (root / "data").c_str());
    EXPECT_EQ(platform::groupContainerLocation("TEAM.app.tavlin"),
              (root / "data/group-containers/TEAM.app.tavlin").string());
    EXPECT_EQ(platform::groupContainerLocation(".."), std::nullopt);
    // The root was removed at the start, so its absence shows that asking for the location made no
    // folder.
    EXPECT_FALSE(fs::exists(root));
}

TEST(GroupContainer, RefusesIdsThatLeaveTheFolder) {
    auto root = fs::temp_directory_path() / ("tavlin-group-bad-" + std::to_string(::getpid()));
    Env data("XDG_DATA_HOME", root.c_str());
    // The last id is built with its length, as a plain literal would stop at the NUL and become
    // the valid id "a".
    for (std::string id : std::initializer_list<std::string>{"", ".", "..", "a/b", "/abs", "../x",
                                                             std::string("a\0b", 3)}) {
        EXPECT_EQ(platform::groupContainerPath(id), std::nullopt) << id;
    }
    // The id is checked before the first mkdir, so not even the shared parent appears.
    EXPECT_FALSE(fs::exists(root / "group-containers"));
    // A file where the folder should be gives no container.
    fs::create_directories(root / "group-containers");
    {
        std::FILE* f = std::fopen((root / "group-containers/taken").c_str(), "w");
        std::fclose(f);
    }
    // mkdir reports EEXIST for the file, which is let through; the folder check that follows then
    // turns it down.
    EXPECT_EQ(platform::groupContainerPath("taken"), std::nullopt);
    fs::remove_all(root);
}
