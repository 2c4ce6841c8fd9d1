#pragma once

// A disk that fills up, for the tests of what a program does when a write finds no space: a
// small tmpfs mounted over a folder, in a mount namespace of a child process's own, so that
// nothing of it outlives the child or shows outside it. Mounting takes root (CI runs the
// tests as root); elsewhere the test says why it was skipped.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace platform::test {

// Runs `body` in a child process with a tmpfs of `bytes` bytes mounted at `folder` (made when
// missing); the child and the mount end when `body` returns, and a failure inside it fails
// the test. Skips the test, saying why, when the file system cannot be mounted here (so put
// the whole of the test in `body`).
inline void onSmallDisk(const std::filesystem::path& folder, std::size_t bytes,
                        const std::function<void()>& body) {
    constexpr int cannotMount = 77;
    std::filesystem::create_directories(folder);
    const std::filesystem::path why = folder.string() + ".why";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string size = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tavlin-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) !=
                0) {
            std::ofstream(why) << std::strerror(errno);
            ::_exit(cannotMount);
        }
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child on the small disk was killed";
    if (WEXITSTATUS(status) == cannotMount) {
        std::ifstream in(why);
        std::string reason((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(why);
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << reason
                     << "): mounting one in a mount namespace of its own takes root";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a check on the small disk failed (above)";
}

// Fills the file system holding `folder` with a file there, `name`, until a write finds no
// space left.
inline void fillDisk(const std::filesystem::path& folder, const std::string& name = "filler") {
    const std::string chunk(4096, 'x');
    std::FILE* file = std::fopen((folder / name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    while (std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size()) {
    }
    // A last few bytes, for the part of a page that may be left.
    while (std::fwrite(chunk.data(), 1, 1, file) == 1) {
    }
    std::fclose(file);
}

} // namespace platform::test
