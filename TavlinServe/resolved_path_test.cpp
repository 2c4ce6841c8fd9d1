#include "TavlinServe/resolved_path.h"
#include "TavlinServe/serve_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using namespace serve_test;

namespace {

// What the C library's realpath gives, or "" when it fails.
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : "";
}

TEST(ResolvedPath, FollowsLinksAsRealpathDoes) {
    TempFolder temp;
    const fs::path root = temp.path();
    fs::create_directories(root / "a" / "b" / "c");
    writeText(root / "a" / "b" / "c" / "file", "x");
    fs::create_symlink("b/c", root / "a" / "relative");              // relative target
    fs::create_symlink(root / "a" / "b", root / "absolute");         // absolute target
    fs::create_symlink("../relative/file", root / "a" / "b" / "up"); // ".." after a link
    fs::create_symlink("absolute", root / "chain");
    fs::create_symlink("loop2", root / "loop1");
    fs::create_symlink("loop1", root / "loop2");
    fs::create_symlink("missing", root / "dangling");
    const std::string r = root.string();
    const std::string cases[] = {
        r + "/a/b/c/file",
        r + "/a/relative/file",
        r + "//a/./relative//file/",
        r + "/absolute/c/../c/file",
        r + "/a/b/up",
        r + "/chain/../b/c",
        r + "/a/relative/../../b",
        "/..",
        "/",
        r + "/loop1",
        r + "/dangling",
        r + "/missing/x",
        r + "/a/b/c/file/x",
    };
    for (const std::string& path : cases) {
        TavlinServe::TextBuffer resolved;
        const bool found = TavlinServe::resolvePath(path, resolved);
        const std::string expected = realPath(path);
        EXPECT_EQ(found, !expected.empty()) << path;
        if (found) {
            EXPECT_EQ(resolved.view(), expected) << path;
        }
    }
}

TEST(ResolvedPath, WithoutLinksIsTheTextAloneAndRefusesARelativePath) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/a/./b//c/", "/a/b/c"}, {"/a/../../b", "/b"}, {"/..", "/"}, {"//", "/"},
        {"/a/b/..", "/a"},
    };
    for (const Case& c : cases) {
        TavlinServe::TextBuffer resolved;
        ASSERT_TRUE(TavlinServe::resolvePath(c.path, resolved, /*followLinks=*/false)) << c.path;
        EXPECT_EQ(resolved.view(), c.expected) << c.path;
    }
    TavlinServe::TextBuffer resolved;
    EXPECT_FALSE(TavlinServe::resolvePath("a/b", resolved));
    EXPECT_FALSE(TavlinServe::resolvePath("", resolved, false));
}

} // namespace
