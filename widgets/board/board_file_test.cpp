/*
 * Exercises the board's text form and its file, from parsing one widget to saving, loading and
 * setting a file aside. The file cases work on real paths in a scratch folder and compare the
 * config, the state and the problem line that come back. Three outcomes are kept apart: a missing
 * file quietly gives the default board, unusable content is broken, and something other than a
 * regular file is left alone. Several messages are compared word for word, so rewording one in the
 * board code means changing it here too.
 */
#include "widgets/board/board_file.h"

#include "widgets/board/board_test_support.h"

#include <sys/stat.h>

namespace {

using namespace board;
using namespace board_test;

TEST(PlacedWidget, ParsesKindAndFamily) {
    struct Case {
        std::string_view text;
        std::optional<PlacedWidget> expected;
    };
    // The kind may itself hold colons, so the family is what follows the last one: "a:b:large" is
    // kind "a:b" in the large family. An empty kind, an empty family and an unknown family are
    // each refused.
    const Case cases[] = {
        {"app.tavlin.todos:medium", PlacedWidget{"app.tavlin.todos", WidgetFamily::systemMedium}},
        {"app.tavlin.sort:small", PlacedWidget{"app.tavlin.sort", WidgetFamily::systemSmall}},
        {"a:b:large", PlacedWidget{"a:b", WidgetFamily::systemLarge}},
        {"app.tavlin.todos", std::nullopt},
        {":medium", std::nullopt},
        {"app.tavlin.todos:huge", std::nullopt},
        {"app.tavlin.todos:", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePlacedWidget(c.text), c.expected) << c.text;
        // Text that parses must also be written back unchanged, because saving a board and loading
        // it again depends on that round trip.
        if (c.expected) {
            EXPECT_EQ(placedWidgetText(*c.expected), c.text);
        }
    }
}

TEST(BoardFile, MissingGivesTheDefaultWithoutComplaint) {
    const auto root = scratchFolder();
    const LoadedBoard loaded = loadBoard((root / "none.ini").string());
    EXPECT_EQ(loaded.config, defaultBoard());
    // The default is spelled out here as well, since comparing with defaultBoard() alone would
    // still pass if that function changed.
    EXPECT_EQ(loaded.config.widgets.size(), 1u);
    EXPECT_EQ(loaded.config.widgets[0].kind, "app.tavlin.todos");
    EXPECT_EQ(loaded.config.widgets[0].family, WidgetFamily::systemMedium);
    EXPECT_FALSE(loaded.problem);
}

TEST(BoardFile, SavesAtomicallyAndLoadsTheSameBoard) {
    const auto root = scratchFolder();
    // Neither "new" nor "folder" exists yet, so the save has to create both levels before it can
    // write.
    const auto path = root / "new/folder/widget-board.ini";
    // The same kind is placed twice with different families, which shows that order is kept and
    // that repeated kinds are not merged.
    const BoardConfig config{{{"app.tavlin.sort", WidgetFamily::systemSmall},
                              {"app.tavlin.todos", WidgetFamily::systemLarge},
                              {"app.tavlin.sort", WidgetFamily::systemMedium}}};
    ASSERT_TRUE(saveBoard(path.string(), config));
    const LoadedBoard loaded = loadBoard(path.string());
    EXPECT_FALSE(loaded.problem);
    EXPECT_EQ(loaded.config, config);
    EXPECT_EQ(readText(path),
              "[Board]\nWidgets=app.tavlin.sort:small;app.tavlin.todos:large;app.tavlin.sort:"
              "medium;\n");
    struct stat info {};
    ASSERT_EQ(stat(path.parent_path().c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0700 means that the created
    // folder is open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Only the file itself is left in the folder: the replace leaves no temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    // An emptied board stays empty.
    ASSERT_TRUE(saveBoard(path.string(), BoardConfig{}));
    // An empty list must stay distinct from a missing file: falling back to the default here would
    // bring back a widget that had been removed.
    EXPECT_EQ(loadBoard(path.string()).config, BoardConfig{});
}

TEST(BoardFile, KeepsTheWindowsSizeBesideTheWidgets) {
    const auto root = scratchFolder();
    const auto path = root / "widget-board.ini";
    const BoardConfig config{{{"app.tavlin.sort", WidgetFamily::systemSmall}}};
    ASSERT_TRUE(saveBoard(path.string(), config, WindowSize{780, 420}));
    // The window group follows the board group after a blank line. The save without a size, tested
    // above, writes no such group.
    EXPECT_EQ(readText(path),
              "[Board]\nWidgets=app.tavlin.sort:small;\n\n[Window]\nWidth=780\nHeight=420\n");
    LoadedBoard loaded = loadBoard(path.string());
    EXPECT_FALSE(loaded.problem);
    EXPECT_EQ(loaded.config, config);
    EXPECT_EQ(loaded.window, (WindowSize{780, 420}));

    // A size that is not one is left out, and the widgets are kept.
    for (std::string_view window :
         {"Width=780\n", "Width=0\nHeight=420\n", "Width=-5\nHeight=420\n",
          "Width=wide\nHeight=420\n", "Width=780\nHeight=99999999999\n"}) {
        writeText(path,
                  "[Board]\nWidgets=app.tavlin.sort:small;\n[Window]\n" + std::string(window));
        loaded = loadBoard(path.string());
        // A bad size is not reported either. Treating it as a broken file would cost the person
        // their widgets over a detail.
        EXPECT_FALSE(loaded.problem) << window;
        EXPECT_EQ(loaded.config, config) << window;
        EXPECT_FALSE(loaded.window) << window;
    }
}

TEST(BoardFile, BrokenFileGivesTheDefaultAndOneShortLine) {
    const auto root = scratchFolder();
    // One bad entry rejects the whole list: in the fourth text the valid small widget is not kept
    // beside the "giant" one, and the default board is loaded instead.
    const std::string_view broken[] = {
        "this is not a key file\n",
        "[Board]\n",                                  // no Widgets key
        "[Other]\nWidgets=app.tavlin.todos:small;\n", // no Board group
        "[Board]\nWidgets=app.tavlin.todos:small;app.tavlin.sort:giant;\n",
        "[Board]\nWidgets=nofamily;\n",
        "\xff\xfe[Board]\n",
    };
    const auto path = root / "widget-board.ini";
    for (std::string_view text : broken) {
        writeText(path, text);
        const LoadedBoard loaded = loadBoard(path.string());
        EXPECT_EQ(loaded.config, defaultBoard()) << text;
        EXPECT_EQ(loaded.state, BoardFileState::broken) << text;
        // This has to be an assertion that stops the test, because the next lines dereference the
        // problem.
        ASSERT_TRUE(loaded.problem) << text;
        // The problem goes to a log as one line, so it may hold no line break, and it must name
        // the file it is about.
        EXPECT_EQ(loaded.problem->find('\n'), std::string::npos) << *loaded.problem;
        EXPECT_NE(loaded.problem->find(path.string()), std::string::npos) << *loaded.problem;
    }

    // A huge bad entry, or a huge line that is none, is quoted by its start only; a file
    // larger than any board is not read at all.
    const std::string huge = "[Board]\nWidgets=" + std::string(200'000, 'k') + ";\n";
    const std::string hugeLine = "[Board]\n" + std::string(200'000, 'x') + "\n";
    const std::string tooLarge = "[Board]\nWidgets=" + std::string(2'000'000, 'k') + ";\n";
    // Pointers are listed because an initializer list of strings would copy these large texts.
    for (const std::string* text : {&huge, &hugeLine, &tooLarge}) {
        writeText(path, *text);
        const LoadedBoard loaded = loadBoard(path.string());
        EXPECT_EQ(loaded.state, BoardFileState::broken);
        ASSERT_TRUE(loaded.problem);
        // The allowance of 240 bytes beyond the path leaves room for the quoted start and the
        // explanation, but not for the bad text itself.
        EXPECT_LT(loaded.problem->size(), path.string().size() + 240) << *loaded.problem;
    }
    writeText(path, huge);
    // Of the 200,000 letters 60 are quoted, followed by an ellipsis and the form that was
    // expected.
    EXPECT_EQ(loadBoard(path.string()).problem,
              path.string() + ": \"" + std::string(60, 'k') + "…\" is not KIND:small|medium|large");
}

TEST(BoardFile, QuotesOnlyTheStartAndNothingThatBreaksTheLine) {
    struct Case {
        std::string_view text;
        std::size_t limit;
        std::string_view quoted;
    };
    // Control characters become one question mark each, so a line break, a tab and an escape give
    // three, and each invalid byte becomes a replacement character. The ellipsis comes on top of
    // the limit: a limit of 5 turns ten digits into five and the mark.
    const Case cases[] = {
        {"short", 60, "short"},
        {"a\nb\tc\x1b[31m", 60, "a?b?c?[31m"},
        {"\xff\xfe", 60, "\uFFFD\uFFFD"},
        {"0123456789", 5, "01234…"},
        // Cut before a character, never inside it.
        {"abcd\u00e9\u00e9\u00e9", 5, "abcd\u00e9…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quotable(c.text, c.limit), c.quoted) << c.text;
    }
}

TEST(BoardFile, WhatIsNotAFileIsLeftAloneAndNeverWaitedFor) {
    const auto root = scratchFolder();
    const auto fifo = root / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading, a FIFO without a writer would block here.
    LoadedBoard loaded = loadBoard(fifo.string());
    // This state differs from broken so that a caller can tell a damaged board, which may be moved
    // aside, from something that was not a board file to begin with.
    EXPECT_EQ(loaded.state, BoardFileState::leftAlone);
    EXPECT_EQ(loaded.config, defaultBoard());
    EXPECT_EQ(loaded.problem, fifo.string() + ": is a FIFO, not a board file");

    std::filesystem::create_directories(root / "folder.ini");
    loaded = loadBoard((root / "folder.ini").string());
    EXPECT_EQ(loaded.state, BoardFileState::leftAlone);
    EXPECT_EQ(loaded.problem, (root / "folder.ini").string() + ": is a folder, not a board file");

    loaded = loadBoard("/dev/null");
    EXPECT_EQ(loaded.state, BoardFileState::leftAlone);
    EXPECT_EQ(loaded.problem, "/dev/null: is a device, not a board file");
}

TEST(BoardFile, ABrokenFileIsKeptAside) {
    const auto root = scratchFolder();
    const auto path = root / "widget-board.ini";
    writeText(path, "[Board]\nWidgets=mine:huge;\n");
    // An older kept file is already in the way, and the newer broken one must replace it rather
    // than fail.
    writeText(root / "widget-board.ini.broken", "an older one");
    ASSERT_TRUE(keepBrokenBoard(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(readText(brokenBoardPath(path.string())), "[Board]\nWidgets=mine:huge;\n");
    // The first call moved the file away, so the second finds nothing to move and has to say so.
    const auto failed = keepBrokenBoard(path.string());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(),
              path.string() + ": cannot be kept as " + path.string() + ".broken: no such file");
}

// A board that cannot be saved says where and why, in one line.
TEST(BoardFile, SavingSaysWhyItFailed) {
    const auto root = scratchFolder();
    // A plain file stands where the path needs a folder, so creating the parent folder must fail
    // before anything is written.
    writeText(root / "file", "a file where a folder should be");
    const std::string underFile = (root / "file/widget-board.ini").string();
    const auto blocked = saveBoard(underFile, BoardConfig{});
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error(),
              underFile + ": cannot make its folder: a folder on its path is a file");

    // The inner folder keeps "taken.ini" from being empty, so it cannot simply be replaced by the
    // saved file.
    std::filesystem::create_directories(root / "taken.ini/inner"); // a folder in its place
    const std::string taken = (root / "taken.ini").string();
    const auto overFolder = saveBoard(taken, BoardConfig{});
    ASSERT_FALSE(overFolder.ok());
    EXPECT_EQ(overFolder.error(), taken + ": is a folder");
}

} // namespace
