/*
 * Checks the path text functions against fixed inputs and expected texts. The standardisation
 * cases run through one loop that prints the failing path, while the component functions are
 * checked call by call. The home folder is looked up at run time, so the tilde cases hold for
 * whichever account runs them.
 */
#include "platform/path_text.h"

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(PathText, StandardizedPathIsLexical) {
    const std::string home = homeDirectory();
    struct Case {
        std::string path;
        std::string expected;
    };
    // A ".." at the root vanishes, but a relative path keeps one it cannot cancel: in "a/../../b"
    // the first removes "a" and the second stays, giving "../b". A tilde counts only as the whole
    // first component.
    const std::vector<Case> cases = {
        {"/a/b/c", "/a/b/c"},
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/a/../..", "/"},
        {"/..", "/"},
        {"/", "/"},
        {"a/./b", "a/b"},
        {"a/../../b", "../b"},
        {"./", "."},
        {".", "."},
        {"", ""},
        {"~", home},
        {"~/x/../y", home + "/y"},
        {"~user/x", "~user/x"},
        {"a/~/b", "a/~/b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(standardizedPath(c.path), c.expected) << c.path;
    }
}

TEST(PathText, ComponentOperations) {
    EXPECT_EQ(lastComponent("/a/b/c"), "c");
    EXPECT_EQ(lastComponent("/a/b/"), "b");
    EXPECT_EQ(lastComponent("c"), "c");
    EXPECT_EQ(lastComponent("/"), "");
    EXPECT_EQ(lastComponent(""), "");
    EXPECT_EQ(deletingLastComponent("/a/b/c"), "/a/b");
    EXPECT_EQ(deletingLastComponent("/a/b/"), "/a");
    EXPECT_EQ(deletingLastComponent("/a"), "/");
    EXPECT_EQ(deletingLastComponent("/"), "/");
    EXPECT_EQ(deletingLastComponent("a"), "");
    EXPECT_EQ(appendingComponent("/a", "b"), "/a/b");
    EXPECT_EQ(appendingComponent("/a/", "/b/c"), "/a/b/c");
    EXPECT_EQ(appendingComponent("/", "b"), "/b");
    EXPECT_EQ(appendingComponent("", "b"), "b");
}

} // namespace
} // namespace platform
