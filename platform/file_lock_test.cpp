/*
 * Checks the lock between a parent and its forked child, and then between two takers in one
 * process. Two pipes fix the order: the child reports on `ready` once it has tried for the lock,
 * and holds it until a byte arrives on `release`. In between, the parent must time out.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(FileLock, KeepsOtherProcessesOutUntilReleased) {
    auto dir = fs::temp_directory_path() / ("tavlin-lock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto lockPath = (dir / ".lock").string();

    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = platform::FileLock::acquire(lockPath, 1s);
        char c = held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(held ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::FileLock::acquire(lockPath, 150ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);

    (void)!::write(release[1], "x", 1);
    {
        // The release byte lets the child exit, which closes its descriptor; the long wait covers
        // the time that takes.
        auto mine = platform::FileLock::acquire(lockPath, 5s);
        EXPECT_TRUE(mine);
        // A second taker in this same process waits for the first as well.
        EXPECT_FALSE(platform::FileLock::acquire(lockPath, 20ms));
    }
    // `mine` ended with its scope, so a single try without waiting is enough.
    EXPECT_TRUE(platform::FileLock::acquire(lockPath, 0ms));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // O_CREAT makes the lock file but not the folder above it, so the open fails.
    EXPECT_FALSE(platform::FileLock::acquire((dir / "missing" / ".lock").string(), 0ms));
    fs::remove_all(dir);
}
