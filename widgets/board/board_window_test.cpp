// The board as a person sees it: a real window on a private X server, photographed and
// clicked.

#include "widgets/board/placeholder_look.h"
#include "widgets/board/widget_picture.h"
#include "widgets/board/window_test_support.h"

#include <sys/stat.h>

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

    // In place of the extension: a stand-in that passes every request on to it, but hangs
    // on the sort widget's while `flag` exists. Requests wait `waitMs`.
    void hangOnSortWhile(const std::filesystem::path& flag, int waitMs) {
        env["TAVLIN_EXTENSION_WAIT_MS"] = std::to_string(waitMs);
        const auto real = extension.parent_path() / "TavlinWidgets.real";
        std::filesystem::rename(extension, real);
        board_test::writeText(extension, "#!/bin/sh\n"
                                         "case \" $* \" in *\" app.tavlin.sort \"*)\n"
                                         "  [ -e '" +
                                             flag.string() +
                                             "' ] && exec sleep 60;;\n"
                                             "esac\n"
                                             "exec '" +
                                             real.string() + "' \"$@\"\n");
        chmod(extension.c_str(), 0755);
    }

    // Told to close: the window goes at once, and the program ends by itself with status 0
    // (under the sanitizers, a leak would end it with another) within `waitMs` and a margin.
    void expectClosedAndEnded(int waitMs) {
        bool gone = false;
        for (int i = 0; i < 50 && !gone; ++i) {
            gone =
                !capture({"xdotool", "search", "--onlyvisible", "--name", "^Tavlin Widgets$"}, env);
            if (!gone) {
                std::this_thread::sleep_for(40ms);
            }
        }
        EXPECT_TRUE(gone) << "the window stayed while a request ran out";
        int status = -1;
        for (int i = 0; i < (waitMs + 3000) / 20; ++i) {
            if (waitpid(board.pid, &status, WNOHANG) == board.pid) {
                board.pid = -1;
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_EQ(board.pid, -1) << "the board did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << boardLog();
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
    for (int i = 0; i < 200 && !std::filesystem::exists(queue); ++i) {
        std::this_thread::sleep_for(20ms);
    }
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
    EXPECT_NE(log.find(file.string() + ": \"app.tavlin.todos:enormous\" is not"), std::string::npos)
        << log;
    EXPECT_NE(log.find("kept as " + file.string() + ".broken"), std::string::npos) << log;
    // The default board; the window's size may follow once it is chosen.
    const std::string now = board_test::readText(file);
    EXPECT_EQ(now.substr(0, now.find("\n[Window]")), "[Board]\nWidgets=app.tavlin.todos:medium;\n");
    EXPECT_EQ(board_test::readText(file.string() + ".broken"),
              "[Board]\nWidgets=app.tavlin.todos:enormous;\n");
}

TEST_F(BoardWindow, AFifoBoardFileNeitherBlocksNorIsReplacedAndSigtermEndsTheBoard) {
    writeSnapshot(kTodosA);
    const auto file = root / "config/tavlin/widget-board.ini";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    startBoard();
    Picture a = rendered("app.tavlin.todos", "medium", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(a);
    EXPECT_TRUE(waitForPicture(a.get())) << "no default board in front of a FIFO";
    EXPECT_NE(boardLog().find(file.string() + ": is a FIFO, not a board file; left alone"),
              std::string::npos)
        << boardLog();
    EXPECT_TRUE(std::filesystem::is_fifo(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".broken"));

    ASSERT_EQ(kill(board.pid, SIGTERM), 0);
    expectClosedAndEnded(0);
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

TEST_F(BoardWindow, GarbageSnapshotLeavesARunningWindowThatRecovers) {
    writeSnapshot("{\"at\": garbage");
    startBoard({"--widget", "app.tavlin.todos:medium"});
    Picture notYet = rendered("app.tavlin.todos", "medium", "", kAnyMoment);
    ASSERT_TRUE(notYet);
    EXPECT_TRUE(waitForPicture(notYet.get()));
    EXPECT_NE(boardLog().find("widgets.json: not JSON: "), std::string::npos) << boardLog();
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
    for (int i = 0; i < 100 && boardLog().empty(); ++i) {
        std::this_thread::sleep_for(20ms);
    }
    const std::string log = boardLog();
    EXPECT_NE(log.find("app.tavlin.todos:medium: "), std::string::npos) << log;
    std::size_t lines = 0;
    for (std::size_t at = log.find("tavlin-widget-host board:"); at != std::string::npos;
         at = log.find("tavlin-widget-host board:", at + 1)) {
        ++lines;
    }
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

TEST_F(BoardWindow, ARemovedWidgetGoesAtOnceAndItsToastPutsItBack) {
    writeSnapshot(kTodosA);
    const auto file = root / "config/tavlin/widget-board.ini";
    std::filesystem::create_directories(file.parent_path());
    board_test::writeText(file,
                          "[Board]\nWidgets=app.tavlin.todos:medium;app.tavlin.sort:small;\n");
    startBoard();
    Picture sort = rendered("app.tavlin.sort", "small", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(sort);
    ASSERT_TRUE(waitForPicture(sort.get(), 10s, 900));
    // What the menu's item and the toast's button activate.
    auto activate = [&](const std::string& action, const std::string& parameter) {
        return capture({"gdbus", "call", "--session", "--dest", "app.tavlin.WidgetBoard",
                        "--object-path", "/app/tavlin/WidgetBoard", "--method",
                        "org.gtk.Actions.Activate", action, parameter, "{}"},
                       env);
    };
    // The board's widgets as the file keeps them (the window's size follows them).
    auto widgets = [&] {
        const std::string text = board_test::readText(file);
        return text.substr(0, text.find('\n', text.find("Widgets=")) + 1);
    };
    const std::string two = widgets();
    ASSERT_EQ(two, "[Board]\nWidgets=app.tavlin.todos:medium;app.tavlin.sort:small;\n");
    ASSERT_TRUE(activate("remove-widget", "[<1>]"));
    const std::string one = "[Board]\nWidgets=app.tavlin.todos:medium;\n";
    for (int i = 0; i < 100 && widgets() != one; ++i) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(widgets(), one);
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i) {
        Picture shot = screenshot();
        gone = shot && !findExactly(shot.get(), sort.get(), 900);
    }
    EXPECT_TRUE(gone) << "the removed widget still shows";

    ASSERT_TRUE(activate("undo-remove", "[]"));
    for (int i = 0; i < 100 && widgets() != two; ++i) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(widgets(), two);
    EXPECT_TRUE(waitForPicture(sort.get(), 5s, 900)) << "the widget did not come back";
    // Undone once: a second undo has nothing to put back.
    ASSERT_TRUE(activate("undo-remove", "[]"));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(widgets(), two);
}

// How many lines the board logged.
std::size_t loggedLines(const std::string& log) {
    std::size_t lines = 0;
    for (std::size_t at = log.find("tavlin-widget-host board:"); at != std::string::npos;
         at = log.find("tavlin-widget-host board:", at + 1)) {
        ++lines;
    }
    return lines;
}

TEST_F(BoardWindow, AnExtensionThatHangsLeavesTheWindowDrawingAndAnswering) {
    constexpr int kWaitMs = 3000;
    const auto flag = root / "hang-sort";
    hangOnSortWhile(flag, kWaitMs);

    writeSnapshot(kTodosA);
    const auto a = saved("a.json", kTodosA);
    Picture todosA = rendered("app.tavlin.todos", "medium", a, kAnyMoment);
    Picture sortA = rendered("app.tavlin.sort", "small", a, kAnyMoment);
    Picture todosB = rendered("app.tavlin.todos", "medium", saved("b.json", kTodosB), kAnyMoment);
    ASSERT_TRUE(todosA && sortA && todosB);
    host::RenderCaches caches;
    board::WidgetPicture placeholder;
    placeholder.show(board::faultLook("The widget extension did not answer."), 1,
                     WidgetFamily::systemSmall, caches);
    cairo_surface_t* faint = placeholder.bitmap(host::Appearance::light, kScale, caches);
    ASSERT_TRUE(faint);

    startBoard({"--widget", "app.tavlin.todos:medium", "--widget", "app.tavlin.sort:small"});
    ASSERT_TRUE(waitForPicture(todosA.get()));
    // The second widget sits beside the first, a medium widget and the gaps to its right.
    constexpr int kBeside = 900;
    ASSERT_TRUE(waitForPicture(sortA.get(), 10s, kBeside));

    // The sort widget's requests hang from now on; the other widget still follows the
    // container, long before the hung request's wait is over.
    board_test::writeText(flag, "");
    writeSnapshot(kTodosB);
    const std::optional<Match> at = waitForPicture(todosB.get(), 5s);
    ASSERT_TRUE(at) << "the window stopped drawing while a request hung";
    EXPECT_EQ(loggedLines(boardLog()), 0u)
        << "the other widget was drawn only after the hung request's wait: " << boardLog();
    Picture shot = screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(findExactly(shot.get(), sortA.get(), kBeside))
        << "the widget waiting for its answer no longer shows what it showed";

    // A click is answered: the to-do is ticked and the widget reloads after the tap.
    clickAt(at->x + 24 * kScale, at->y + 45 * kScale);
    const auto queue = container / "widget-actions.json";
    for (int i = 0; i < 200 && !std::filesystem::exists(queue); ++i) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(std::filesystem::exists(queue));
    EXPECT_NE(board_test::readText(queue).find(R"("id":"9","kind":"done"})"), std::string::npos);
    Picture ticked = rendered("app.tavlin.todos", "medium", "", kAnyMoment);
    ASSERT_TRUE(ticked);
    EXPECT_TRUE(waitForPicture(ticked.get(), 5s)) << "the tap was not followed by a reload";

    // Once its wait is over (for the newest request: the tap asked again), the hung widget
    // says so, and once in the log.
    EXPECT_TRUE(waitForPicture(faint, std::chrono::milliseconds(3 * kWaitMs) + 5s, kBeside));
    const std::string log = boardLog();
    EXPECT_EQ(loggedLines(log), 1u) << log;
    EXPECT_NE(log.find("app.tavlin.sort:small: the widget extension did not answer"),
              std::string::npos)
        << log;

    // Closed while a request hangs: the window goes at once, and the program ends cleanly
    // (under the sanitizers, a leak would end it with another status) once the request's
    // wait is over.
    writeSnapshot(kTodosA);
    ASSERT_TRUE(waitForPicture(todosA.get(), 5s));
    ASSERT_EQ(kill(board.pid, SIGTERM), 0);
    expectClosedAndEnded(kWaitMs);
}

TEST_F(BoardWindow, ClosingTheWindowWhileARequestHangsEndsCleanly) {
    constexpr int kWaitMs = 3000;
    const auto flag = root / "hang-sort";
    hangOnSortWhile(flag, kWaitMs);
    board_test::writeText(flag, "");
    writeSnapshot(kTodosA);
    Picture todosA = rendered("app.tavlin.todos", "medium", saved("a.json", kTodosA), kAnyMoment);
    ASSERT_TRUE(todosA);
    startBoard({"--widget", "app.tavlin.todos:medium", "--widget", "app.tavlin.sort:small"});
    ASSERT_TRUE(waitForPicture(todosA.get()));
    // The close button of a window manager, while the sort widget's first request hangs.
    ASSERT_TRUE(askWindowToClose(env["DISPLAY"], windowId()));
    expectClosedAndEnded(kWaitMs);
    EXPECT_EQ(loggedLines(boardLog()), 0u) << boardLog();
}

} // namespace
