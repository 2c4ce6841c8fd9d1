/*
 * Runs the path functions against a real folder tree, built under /tmp for each fixture test.
 * SetUp creates the files and links and remembers the working folder and $HOME; the tests may
 * change both, and TearDown puts them back before deleting the tree. The last test needs no tree
 * and checks the running program's own path.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class PathsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/paths-test-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        // The canonical form makes expected paths built from root match realpath's output even
        // where /tmp is itself a link.
        root = fs::canonical(pattern).string();
        fs::create_directories(root + "/real/inner");
        std::ofstream(root + "/real/file") << "x";
        std::ofstream(root + "/real/x") << "x";
        // On disk "link/.." is root/real, but lexically it is root. The file x exists only in
        // root/real, so the tests can tell the two readings apart.
        fs::create_symlink(root + "/real/inner", root + "/link");
        fs::create_symlink("real/file", root + "/relative-link");
        char* cwd = getcwd(nullptr, 0);
        savedCwd = cwd;
        std::free(cwd);
        const char* home = std::getenv("HOME");
        savedHome = home ? home : "";
    }
    void TearDown() override {
        // The working folder may lie inside the tree, so it is left before the tree is removed.
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove_all(root);
    }
    std::string root, savedCwd, savedHome;
};

TEST_F(PathsOnDisk, ResolvedPathFollowsLinksAndFallsBackLexically) {
    ASSERT_EQ(chdir((root + "/real").c_str()), 0);
    struct Case {
        std::string path;
        std::string expected;
    };
    // The last three paths name nothing on disk, so realpath fails and the text decides, after a
    // relative path has been joined to the working folder.
    const std::vector<Case> cases = {
        {root + "/relative-link", root + "/real/file"},
        {root + "/link/../x", root + "/real/x"}, // ".." after a link is the real parent's
        {root + "/./real//file", root + "/real/file"},
        {"file", root + "/real/file"}, // relative to the working folder
        {"../link", root + "/real/inner"},
        {root + "/link/missing", root + "/link/missing"}, // missing: lexical, links kept
        {root + "/a/./b/../c", root + "/a/c"},
        {"missing/./y", root + "/real/missing/y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolvedPath(c.path), c.expected) << c.path;
    }
}

TEST_F(PathsOnDisk, ATildeIsTheHomeFolderAndTheRestIsResolvedOnDisk) {
    setenv("HOME", root.c_str(), 1);
    EXPECT_EQ(resolvedPath("~/relative-link"), root + "/real/file");
    // The ".." is taken on disk after the link, as for any other path.
    EXPECT_EQ(resolvedPath("~/link/../x"), root + "/real/x");
    // "nothing" does not exist, so the fallback cancels it against the ".." and gives root/x,
    // although no such file exists.
    EXPECT_EQ(resolvedPath("~/nothing/../x"), root + "/x");
}

TEST_F(PathsOnDisk, FileTests) {
    fs::permissions(root + "/real/file", fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(root + "/real/tool") << "#!/bin/sh\n";
    fs::permissions(root + "/real/tool", fs::perms::owner_all);
    EXPECT_TRUE(fileExists(root + "/real/file"));
    EXPECT_TRUE(fileExists(root + "/link"));
    EXPECT_FALSE(fileExists(root + "/missing"));
    EXPECT_TRUE(isDirectory(root + "/link"));
    EXPECT_FALSE(isDirectory(root + "/real/file"));
    EXPECT_TRUE(isExecutableFile(root + "/real/tool"));
    EXPECT_FALSE(isExecutableFile(root + "/real"));
    // stat follows the link to its missing target, so the link's own presence does not count.
    fs::create_symlink(root + "/nowhere", root + "/dangling");
    EXPECT_FALSE(fileExists(root + "/dangling"));
}

TEST(Paths, ExecutablePathIsThisProgram) {
    auto path = executablePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(resolvedPath(*path), *path);
}

} // namespace
} // namespace platform
