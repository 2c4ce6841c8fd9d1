/*
 * Tests atomic replacement on real files: one test checks contents, mode, leftovers and the error
 * number, the other kills a writing child process and checks what remains. Both work in a
 * TempFolder of their own, which is removed with its contents when the test ends.
 */
#include "platform/atomic_file.h"

#include "platform/file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempFolder {
    // The process id and the clock reading keep folders of parallel runs and of successive tests
    // apart.
    fs::path path = fs::temp_directory_path() /
                    ("tavlin-atomic-" + std::to_string(::getpid()) + "-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

} // namespace

TEST(AtomicFile, ReplacesWholeFilesOwnerOnly) {
    TempFolder dir;
    auto file = (dir.path / "data.json").string();
    ASSERT_TRUE(platform::replaceFileAtomically(file, "first"));
    EXPECT_EQ(platform::readFile(file).value_or("<missing>"), "first");
    // The explicit length keeps the null byte and what follows it, which shows that the content is
    // not cut at a null.
    ASSERT_TRUE(platform::replaceFileAtomically(file, std::string("a\0b", 3)));
    EXPECT_EQ(platform::readFile(file).value_or("<missing>"), std::string("a\0b", 3));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1);

    EXPECT_EQ(
        platform::replaceFileAtomically((dir.path / "missing" / "x").string(), "x"),
        (platform::Result<void, platform::FileError>(platform::Err{platform::FileError{ENOENT}})));
}

// A writer killed at any moment leaves the old or the new file, whole: never a mix, a cut-off
// file or nothing.
TEST(AtomicFile, WriterKilledMidWriteLeavesOldOrNew) {
    TempFolder dir;
    auto file = (dir.path / "big.json").string();
    // The two contents differ in both letter and length, so a mixed or shortened file equals
    // neither.
    const std::string oldBytes(4 << 20, 'o');
    const std::string newBytes((4 << 20) + 7, 'n');
    for (int round = 0; round < 12; ++round) {
        // Starts each round from a whole file, so there is one to find even if the child dies
        // before its first replacement is done.
        ASSERT_TRUE(platform::replaceFileAtomically(file, oldBytes));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it can't run on into the parent's checks or
            // remove the folder.
            for (int i = 0;; ++i) {
                (void)platform::replaceFileAtomically(file, i % 2 == 0 ? newBytes : oldBytes);
            }
        }
        // The delay grows from 3 ms in round 0 to 80 ms in round 11, to spread the kills over
        // different moments of the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds{3 + 7 * round});
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        auto left = platform::readFile(file);
        ASSERT_TRUE(left) << "round " << round;
        EXPECT_TRUE(*left == oldBytes || *left == newBytes)
            << "round " << round << ": " << left->size() << " bytes";
    }
}
