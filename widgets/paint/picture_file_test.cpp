/*
 * Checks writePictureFile on a real file system, through what is left there afterwards: contents,
 * modes, owners, links and the names in each folder. Each test works in its own fresh Scratch
 * folder, so a listing of that folder shows a stray temporary file as an extra name. The tests
 * cover in turn files that are replaced, writes that fail, and streams that must be written in
 * place. Some steps change state of the whole process (the umask, standard output) and put it back
 * before the next assertion that could leave the test.
 */
#include "widgets/paint/picture_file.h"

#include "platform/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

// A folder that lives as long as the test's variable. The process number in its name keeps test
// programs running side by side apart.
struct Scratch {
    fs::path path =
        fs::temp_directory_path() / ("tavlin-picture-file-" + std::to_string(::getpid()));
    Scratch() {
        // A run that was killed may have left a folder under the same process number.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The names in `folder`, hidden ones too, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string contents(const std::string& path) {
    // A file that cannot be read gives a text that no test expects, so the comparison fails and
    // shows it.
    return platform::readFile(path).value_or("<missing>");
}

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Keeps the permission, set-id and sticky bits and drops the file type. If stat failed, the
    // zeroed struct gives 0.
    return info.st_mode & 07777;
}

TEST(PictureFile, ReplacesWholeFilesKeepingTheirModeAndLinks) {
    Scratch dir;
    // 0666 less 027 is 0640, the mode expected below. The old umask returns before the assertion,
    // which may leave the test.
    const mode_t umask = ::umask(027);
    const auto made = writePictureFile(dir / "new.png", "new");
    ::umask(umask);
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(contents(dir / "new.png"), "new");
    EXPECT_EQ(modeOf(dir / "new.png"), 0640u);

    // Longer than its replacement, so a write over the old bytes without cutting the file would
    // leave a tail that shows.
    put(dir / "old.png", "an old picture, longer than the new one");
    ::chmod((dir / "old.png").c_str(), 0604);
    // Only root can give a file to another user, so the owner is checked only then. User and group
    // differ, so that mixing them up would show.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown((dir / "old.png").c_str(), 4321, 4322), 0);
    }
    ASSERT_TRUE(writePictureFile(dir / "old.png", "new"));
    EXPECT_EQ(contents(dir / "old.png"), "new");
    EXPECT_EQ(modeOf(dir / "old.png"), 0604u);
    if (asRoot) {
        struct stat info {};
        ASSERT_EQ(::stat((dir / "old.png").c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
    }

    // A link stays a link and its target is replaced, in the target's folder; a link to a
    // missing file makes that file.
    fs::create_directory(dir.path / "pictures");
    put(dir / "pictures/target.png", "old");
    // A relative link counts from the folder that holds the link, an absolute one (dangling.png
    // below) does not: both ways of following are used.
    fs::create_symlink("pictures/target.png", dir.path / "link.png");
    fs::create_symlink("link.png", dir.path / "link-to-link.png");
    fs::create_symlink(dir.path / "pictures/made.png", dir.path / "dangling.png");
    ASSERT_TRUE(writePictureFile(dir / "link-to-link.png", "through two links"));
    ASSERT_TRUE(writePictureFile(dir / "dangling.png", "made"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.png"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "link-to-link.png"));
    EXPECT_EQ(contents(dir / "pictures/target.png"), "through two links");
    EXPECT_TRUE(fs::is_symlink(dir.path / "dangling.png"));
    EXPECT_EQ(contents(dir / "pictures/made.png"), "made");

    // No temporary file stays behind.
    EXPECT_EQ(namesIn(dir.path),
              (std::vector<std::string>{"dangling.png", "link-to-link.png", "link.png", "new.png",
                                        "old.png", "pictures"}));
    // The temporary file is made beside the target, not beside the link, so this folder has to be
    // looked at too.
    EXPECT_EQ(namesIn(dir.path / "pictures"), (std::vector<std::string>{"made.png", "target.png"}));
}

TEST(PictureFile, FailuresNameThePathAndTheReason) {
    Scratch dir;
    struct Case {
        std::string path;
        std::string says;
    };
    // Links to itself, so following it never reaches a file and gives up after 40 hops.
    fs::create_symlink("loop.png", dir.path / "loop.png");
    // Each case fails at another step: the write itself, finding the folder, following links, and
    // opening a folder to write.
    const Case cases[] = {
        {"/dev/full", "cannot write /dev/full: no space left on the disk"},
        {dir / "missing/w.png", "cannot write " + (dir / "missing/w.png") + ": no such file"},
        {dir / "loop.png",
         "cannot write " + (dir / "loop.png") + ": too many levels of symbolic links"},
        {dir.path.string(), "cannot write " + dir.path.string() + ": is a folder"},
    };
    for (const Case& c : cases) {
        const auto written = writePictureFile(c.path, "picture");
        ASSERT_FALSE(written) << c.path;
        EXPECT_EQ(written.error(), c.says);
    }
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"loop.png"});
}

// A FIFO, or /dev/stdout led to a pipe or a file, takes the picture as a stream, where it is:
// nothing is made beside it.
TEST(PictureFile, StreamsAreWrittenWhereTheyAre) {
    Scratch dir;
    const std::string picture(3000, 'p');

    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    std::string read;
    // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
    // own.
    std::thread reader([&] { read = contents(dir / "fifo.png"); });
    const auto written = writePictureFile(dir / "fifo.png", picture);
    // Before the assertion: leaving the test with the thread unjoined would end the program, and
    // `read` may be looked at only once the thread is done.
    reader.join();
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(read, picture);
    EXPECT_TRUE(fs::is_fifo(dir.path / "fifo.png"));

    // Standard output, led for a moment to a pipe (large enough for the picture) and to a file.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int file = ::open((dir / "out.png").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(file, &before), 0);
    // Text still in the buffer would otherwise come out in the pipe or the file, mixed with the
    // picture.
    std::fflush(stdout);
    const int standardOutput = ::dup(STDOUT_FILENO);
    for (int target : {pipeEnds[1], file}) {
        ::dup2(target, STDOUT_FILENO);
        // No assertion until standard output is back, or its message would go into the pipe or the
        // file.
        const auto streamed = writePictureFile("/dev/stdout", picture);
        ::dup2(standardOutput, STDOUT_FILENO);
        ASSERT_TRUE(streamed) << streamed.error();
    }
    ::close(standardOutput);
    ::close(pipeEnds[1]);
    ::close(file);
    // One byte more than the picture, so that anything written after it would show in the count.
    // The write end is closed by now, so an empty pipe gives 0 instead of blocking.
    std::string piped(picture.size() + 1, '\0');
    EXPECT_EQ(::read(pipeEnds[0], piped.data(), piped.size()),
              static_cast<ssize_t>(picture.size()));
    piped.resize(picture.size());
    ::close(pipeEnds[0]);
    EXPECT_EQ(piped, picture);
    EXPECT_EQ(contents(dir / "out.png"), picture);
    struct stat after {};
    ASSERT_EQ(::stat((dir / "out.png").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // the same file, not one put in its place

    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"fifo.png", "out.png"}));
}

} // namespace
} // namespace host
