#include "platform/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(File, ReadsWholeFilesAndSaysWhyNot) {
    const fs::path dir = fs::temp_directory_path() / ("tavlin-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "data", std::ios::binary) << std::string("a\0b", 3);

    auto data = readFile((dir / "data").string());
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, std::string("a\0b", 3));
    auto spacious = readFile((dir / "data").string(), 64);
    ASSERT_TRUE(spacious);
    EXPECT_EQ(*spacious, std::string("a\0b", 3));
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
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error(), FileError{c.number}) << c.path;
        EXPECT_EQ(describe(read.error()), c.reason);
    }
    EXPECT_EQ(describe(FileError{EACCES}), "permission denied");
    EXPECT_EQ(describe(FileError{EBUSY}), "device or resource busy");
    fs::remove_all(dir);
}

} // namespace
} // namespace platform
