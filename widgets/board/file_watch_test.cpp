#include "widgets/board/file_watch.h"

#include "widgets/board/board_test_support.h"

#include <cstdio>

namespace {

using namespace board;
using namespace board_test;
using namespace std::chrono_literals;

// As the application writes the snapshot: a temporary file in the same folder, renamed
// over.
void replace(const std::filesystem::path& path, std::string_view text) {
    const auto temporary = path.parent_path() / (".tmp-" + path.filename().string());
    writeText(temporary, text);
    std::filesystem::rename(temporary, path);
}

TEST(FileWatch, ARenameIsToldAtOnceAndABurstAtMostTwice) {
    const auto root = scratchFolder();
    const auto file = root / "widgets.json";
    writeText(file, "{}");
    int told = 0;
    FileWatch watch(file.string(), [&] { ++told; });
    EXPECT_EQ(watch.watchedFolder(), root.string());

    replace(file, "1");
    ASSERT_TRUE(runUntil([&] { return told == 1; }, 2s));
    // A lone change is told once, with nothing gathered after it.
    runFor(100ms);
    EXPECT_EQ(told, 1);
    // The first of a burst at once, and the rest once when it is over.
    for (int i = 0; i < 5; ++i) {
        replace(file, std::to_string(i));
    }
    ASSERT_TRUE(runUntil([&] { return told >= 2; }, 2s));
    runFor(100ms);
    EXPECT_GE(told, 2);
    EXPECT_LE(told, 3);
    const int afterBurst = told;

    // Other files of the folder are not its business.
    writeText(root / "widget-actions.json", "[]");
    replace(root / "other.json", "x");
    runFor(100ms);
    EXPECT_EQ(told, afterBurst);

    // Removed, and written in place: both told.
    std::filesystem::remove(file);
    ASSERT_TRUE(runUntil([&] { return told == afterBurst + 1; }, 2s));
    writeText(file, "{}");
    ASSERT_TRUE(runUntil([&] { return told >= afterBurst + 2; }, 2s));
}

TEST(FileWatch, AFolderThatAppearsLaterIsPickedUp) {
    const auto root = scratchFolder();
    const auto container = root / "data/group-containers/TEAM.app.tavlin";
    int told = 0;
    FileWatch watch((container / "widgets.json").string(), [&] { ++told; });
    EXPECT_EQ(watch.watchedFolder(), root.string());

    std::filesystem::create_directories(container);
    ASSERT_TRUE(runUntil([&] { return watch.watchedFolder() == container.string(); }, 2s));
    const int before = told;
    replace(container / "widgets.json", "{}");
    ASSERT_TRUE(runUntil([&] { return told > before; }, 2s));

    // The container goes away and comes back.
    std::filesystem::remove_all(root / "data");
    ASSERT_TRUE(runUntil([&] { return watch.watchedFolder() == root.string(); }, 2s));
    std::filesystem::create_directories(container);
    ASSERT_TRUE(runUntil([&] { return watch.watchedFolder() == container.string(); }, 2s));
    const int again = told;
    replace(container / "widgets.json", "{}");
    ASSERT_TRUE(runUntil([&] { return told > again; }, 2s));
}

} // namespace
