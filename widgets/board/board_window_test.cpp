// The board as a person sees it: a real window on a private X server, photographed and
// clicked.

#include "widgets/board/window_test_support.h"

#include <ctime>

namespace {

using namespace window_test;

constexpr std::string_view kTodosA =
    R"({"at":"2026-01-01T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},)"
    R"("todos":[{"from":"Slack","id":"1","timed":false,"title":"Water the plants"},)"
    R"({"from":"Gmail","id":"2","timed":false,"title":"Book the train"},)"
    R"({"from":"WhatsApp","id":"3","timed":false,"title":"Call the bank"}],"todosOpen":3})";

constexpr std::string_view kTodosB =
    R"({"at":"2026-01-01T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},)"
    R"("todos":[{"from":"Slack","id":"9","timed":false,"title":"Renew the passport"}],)"
    R"("todosOpen":1})";

// The to-dos pictures do not change with the moment they are drawn for.
constexpr const char* kAnyMoment = "2026-06-01T12:00:00Z";

std::string rfc3339(std::time_t t) {
    char text[32];
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

class BoardWindow : public BoardWindowTest {
protected:
    std::filesystem::path saved(std::string_view name, std::string_view json) {
        const auto path = root / name;
        board_test::writeText(path, json);
        return path;
    }
};

TEST_F(BoardWindow, ShowsTheRenderersPixelsAndATickQueuesOneActionAndRedraws) {
    writeSnapshot(kTodosA);
    startBoard({"--widget", "app.tavlin.todos:medium"});
    Picture picture = rendered("app.tavlin.todos", "medium", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(picture);
    const std::optional<Match> at = waitForPicture(picture.get());
    ASSERT_TRUE(at) << "the window never showed the rendered widget";

    // The first to-do's tick, at (24, 45) in the widget's points.
    clickAt(at->x + 24 * kScale, at->y + 45 * kScale);
    const auto queue = container / "widget-actions.json";
    for (int i = 0; i < 200 && !std::filesystem::exists(queue); ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(queue));
    const std::string actions = board_test::readText(queue);
    EXPECT_EQ(actions.rfind("[{\"at\":", 0), 0u) << actions;
    EXPECT_NE(actions.find(R"("id":"1","kind":"done"})"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("},{"), std::string::npos) << "more than one action: " << actions;

    const std::string after = board_test::readText(container / "widgets.json");
    EXPECT_EQ(after.find("Water the plants"), std::string::npos);
    Picture redrawn = rendered("app.tavlin.todos", "medium", "", kAnyMoment);
    ASSERT_TRUE(redrawn);
    EXPECT_TRUE(waitForPicture(redrawn.get())) << "the window still shows the ticked to-do";
    EXPECT_TRUE(board.running());
}

TEST_F(BoardWindow, ReplacingTheSnapshotFromOutsideRedraws) {
    writeSnapshot(kTodosA);
    startBoard({"--widget", "app.tavlin.todos:medium"});
    Picture a = rendered("app.tavlin.todos", "medium", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(a && waitForPicture(a.get()));
    writeSnapshot(kTodosB);
    Picture b = rendered("app.tavlin.todos", "medium", saved("b.json", kTodosB), kAnyMoment);
    ASSERT_TRUE(b);
    EXPECT_TRUE(waitForPicture(b.get(), 5s));
}

TEST_F(BoardWindow, AnEntrysDatePassingSwitchesIt) {
    // A meeting that ends in a few seconds: its end is an entry of the timeline.
    const std::time_t now = std::time(nullptr);
    const std::string end = rfc3339(now + 10);
    const std::string json =
        R"({"at":")" + rfc3339(now) + R"(","meetings":[{"allDay":false,"end":")" + end +
        R"(","id":"m","proposed":false,)" + R"("start":")" + rfc3339(now - 600) +
        R"(","sub":"","title":"Stand-up"}],"names":true,"sort":{"rows":[],"total":0},)"
        R"("todos":[],"todosOpen":0})";
    writeSnapshot(json);
    startBoard({"--widget", "app.tavlin.meetings:small"});
    const auto file = saved("m.json", json);
    Picture during = rendered("app.tavlin.meetings", "small", file, rfc3339(now + 2));
    Picture after = rendered("app.tavlin.meetings", "small", file, end);
    ASSERT_TRUE(during && after);
    ASSERT_TRUE(waitForPicture(during.get(), 7s));
    // The meeting is over at the entry's date; nothing else changes the window.
    EXPECT_TRUE(waitForPicture(after.get(), 15s));
}

TEST_F(BoardWindow, BrokenBoardFileGivesTheDefaultBoard) {
    writeSnapshot(kTodosA);
    const auto file = root / "config/tavlin/widget-board.ini";
    std::filesystem::create_directories(file.parent_path());
    board_test::writeText(file, "[Board]\nWidgets=app.tavlin.todos:enormous;\n");
    startBoard();
    Picture a = rendered("app.tavlin.todos", "medium", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(a);
    EXPECT_TRUE(waitForPicture(a.get()));
    EXPECT_TRUE(board.running());
    const std::string log = boardLog();
    EXPECT_NE(log.find("widget-board.ini"), std::string::npos) << log;
    EXPECT_EQ(board_test::readText(file), "[Board]\nWidgets=app.tavlin.todos:medium;\n");
}

TEST_F(BoardWindow, GarbageSnapshotLeavesARunningWindowThatRecovers) {
    writeSnapshot("{\"at\": garbage");
    startBoard({"--widget", "app.tavlin.todos:medium"});
    Picture notYet = rendered("app.tavlin.todos", "medium", "", kAnyMoment);
    ASSERT_TRUE(notYet);
    EXPECT_TRUE(waitForPicture(notYet.get()));
    EXPECT_NE(boardLog().find("widgets.json"), std::string::npos) << boardLog();
    EXPECT_TRUE(board.running());

    writeSnapshot(kTodosA);
    Picture a = rendered("app.tavlin.todos", "medium", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(a);
    EXPECT_TRUE(waitForPicture(a.get(), 5s));
}

TEST_F(BoardWindow, MissingExtensionLeavesARunningWindowThatRecovers) {
    writeSnapshot(kTodosA);
    const auto kept = root / "TavlinWidgets.kept";
    std::filesystem::rename(extension, kept);
    startBoard({"--widget", "app.tavlin.todos:medium"});
    ASSERT_FALSE(windowId().empty()) << "no window without the extension";
    for (int i = 0; i < 100 && boardLog().empty(); ++i)
        std::this_thread::sleep_for(20ms);
    const std::string log = boardLog();
    EXPECT_NE(log.find("app.tavlin.todos:medium: "), std::string::npos) << log;
    std::size_t lines = 0;
    for (std::size_t at = log.find("tavlin-widget-host board:"); at != std::string::npos;
         at = log.find("tavlin-widget-host board:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    Picture a = rendered("app.tavlin.todos", "medium", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(a);
    Picture shot = screenshot();
    ASSERT_TRUE(shot);
    EXPECT_FALSE(findExactly(shot.get(), a.get())) << "a widget drawn without its extension";
    EXPECT_TRUE(board.running());

    // Put back, as an installer would (a rename into place): the board notices by itself.
    std::filesystem::rename(kept, extension);
    EXPECT_TRUE(waitForPicture(a.get(), 5s));
}

} // namespace
