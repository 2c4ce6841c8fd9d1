/*
 * Exercises both file readers against real files in a temporary folder named after the process id.
 * Each test first reads a good file, checking its bytes and the spare capacity asked for, and then
 * walks a table of paths that must fail with a given error number. The first test also checks the
 * wording that describe gives for error numbers.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(File, ReadsWholeFilesAndSaysWhyNot) {
    const fs::path dir = fs::temp_directory_path() / ("tavlin-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // The explicit length 3 keeps the NUL and the byte after it; a plain literal would end at "a".
    std::ofstream(dir / "data", std::ios::binary) << std::string("a\0b", 3);

    auto data = readFile((dir / "data").string());
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, std::string("a\0b", 3));
    auto spacious = readFile((dir / "data").string(), 64);
    ASSERT_TRUE(spacious);
    EXPECT_EQ(*spacious, std::string("a\0b", 3));
    // Three bytes are read, so the capacity must be at least 67.
    EXPECT_GE(spacious->capacity() - spacious->size(), 64u);

    struct Case {
        fs::path path;
        int number;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "missing", ENOENT, "no such file"},
        {dir / "folder", EISDIR, "is a folder"},
        {dir / "data/below", ENOTDIR, "a folder on its path is a file"},
    };
    for (const Case& c : cases) {
        auto read = readFile(c.path.string());
        // Stops here on an unexpected success, because the next lines take the error out of the
        // result.
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error(), FileError{c.number}) << c.path;
        EXPECT_EQ(describe(read.error()), c.reason);
    }
    // These errors are hard to bring about in a test, so only their wording is checked.
    EXPECT_EQ(describe(FileError{EACCES}), "permission denied");
    EXPECT_EQ(describe(FileError{ENOSPC}), "no space left on the disk");
    EXPECT_EQ(describe(FileError{EBUSY}), "device or resource busy");
    fs::remove_all(dir);
}

// Only what was opened is checked and read: a link is not followed, and a pipe (with no
// writer, which would block an ordinary open) or a device is refused at once.
TEST(File, ARegularFileIsReadOnlyWhenThatIsWhatWasOpened) {
    const fs::path dir =
        fs::temp_directory_path() / ("tavlin-regular-" + std::to_string(::getpid()));
    // Leftovers under the same name would make create_symlink and mkfifo fail, since neither
    // replaces an existing entry.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "data", std::ios::binary) << "plain";
    fs::create_symlink(dir / "data", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);

    auto data = readRegularFile((dir / "data").string(), 16);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, "plain");
    EXPECT_GE(data->capacity() - data->size(), 16u);
    struct Case {
        fs::path path;
        int number;
    };
    // The link fails in open itself, where O_NOFOLLOW gives ELOOP. The pipe and the device do
    // open, and are then refused with EINVAL by the check of their mode; reading /dev/zero would
    // never reach an end.
    const Case cases[] = {
        {dir / "missing", ENOENT}, {dir / "folder", EISDIR}, {dir / "link", ELOOP},
        {dir / "pipe", EINVAL},    {"/dev/zero", EINVAL},
    };
    for (const Case& c : cases) {
        auto read = readRegularFile(c.path.string());
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error(), FileError{c.number}) << c.path;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace platform
