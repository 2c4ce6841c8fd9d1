// The board's window as a person sizes it: widgets flowing side by side as it widens, a
// scrolling board when it is shorter than them, and the size kept for the next start.

#include "widgets/board/window_test_support.h"

namespace {

using namespace window_test;

constexpr std::string_view kTodos =
    R"({"at":"2026-01-01T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},)"
    R"("todos":[{"from":"Slack","id":"1","timed":false,"title":"Water the plants"},)"
    R"({"from":"Gmail","id":"2","timed":false,"title":"Book the train"}],"todosOpen":2})";

constexpr const char* kAnyMoment = "2026-06-01T12:00:00Z";
class BoardWindowSize : public BoardWindowTest {
protected:
    // One widget's step to the next, in the window's pixels: a small widget and the gap.
    static constexpr int kSmallStep = (170 + 16) * kScale;

    struct Geometry {
        int width = 0;
        int height = 0;
    };

    std::optional<Geometry> geometry() {
        const auto out = capture({"xdotool", "getwindowgeometry", "--shell", windowId()}, env);
        if (!out) {
            return std::nullopt;
        }
        Geometry g;
        std::sscanf(out->substr(out->find("WIDTH=")).c_str(), "WIDTH=%d", &g.width);
        std::sscanf(out->substr(out->find("HEIGHT=")).c_str(), "HEIGHT=%d", &g.height);
        return g;
    }

    // Photographs the window until the picture shows at (x, y).
    bool waitForPictureAt(cairo_surface_t* picture, int x, int y) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            if (Picture shot = screenshot()) {
                const std::optional<Match> at = findExactly(shot.get(), picture, std::max(x, y));
                if (at && at->x == x && at->y == y) {
                    return true;
                }
            }
            std::this_thread::sleep_for(60ms);
        }
        return false;
    }

    std::filesystem::path boardFile() const { return root / "config/tavlin/widget-board.ini"; }

    Picture renderedFrom(const std::string& kind, const std::string& family) {
        const auto file = root / "todos.json";
        board_test::writeText(file, kTodos);
        return rendered(kind, family, file, kAnyMoment);
    }
};

TEST_F(BoardWindowSize, AWiderWindowPutsTheWidgetsSideBySideAndKeepsItsSize) {
    writeSnapshot(kTodos);
    std::filesystem::create_directories(boardFile().parent_path());
    // One small widget wide: the second one stands below the first.
    board_test::writeText(boardFile(), "[Board]\nWidgets=app.tavlin.todos:small;"
                                       "app.tavlin.sort:small;\n[Window]\nWidth=220\nHeight=500\n");
    Picture todos = renderedFrom("app.tavlin.todos", "small");
    Picture sort = renderedFrom("app.tavlin.sort", "small");
    ASSERT_TRUE(todos && sort);
    startBoard();
    const std::optional<Match> first = waitForPicture(todos.get());
    ASSERT_TRUE(first) << "the window never showed the first widget";
    const std::optional<Match> below = waitForPicture(sort.get(), 5s, first->y + kSmallStep);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->x, first->x);
    EXPECT_EQ(below->y, first->y + kSmallStep);
    const std::optional<Geometry> kept = geometry();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 220 * kScale);
    EXPECT_EQ(kept->height, 500 * kScale);

    // Widened by the person: the second widget moves up beside the first.
    ASSERT_TRUE(capture({"xdotool", "windowsize", windowId(), std::to_string(440 * kScale),
                         std::to_string(480 * kScale)},
                        env));
    EXPECT_TRUE(waitForPictureAt(sort.get(), first->x + kSmallStep, first->y))
        << "the widgets did not flow side by side";

    // Saved once the resizing is over; the next board opens at that size.
    const std::string saved = "[Window]\nWidth=440\nHeight=480\n";
    for (int i = 0; i < 400 && board_test::readText(boardFile()).find(saved) == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(board_test::readText(boardFile()),
              "[Board]\nWidgets=app.tavlin.todos:small;app.tavlin.sort:small;\n\n" + saved);
    board.stop();
    window.clear();
    startBoard();
    ASSERT_FALSE(windowId().empty());
    EXPECT_TRUE(waitForPictureAt(sort.get(), first->x + kSmallStep, first->y));
    const std::optional<Geometry> again = geometry();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 440 * kScale);
    EXPECT_EQ(again->height, 480 * kScale);
}

TEST_F(BoardWindowSize, ATallBoardFitsTheScreenAndScrolls) {
    writeSnapshot(kTodos);
    Picture large = renderedFrom("app.tavlin.todos", "large");
    Picture sort = renderedFrom("app.tavlin.sort", "medium");
    ASSERT_TRUE(large && sort);
    // Two rows of large widgets and a third row below them: taller than the screen (1,200
    // pixels, 600 points).
    startBoard({"--widget", "app.tavlin.todos:large", "--widget", "app.tavlin.todos:large",
                "--widget", "app.tavlin.todos:large", "--widget", "app.tavlin.todos:large",
                "--widget", "app.tavlin.sort:medium"});
    ASSERT_TRUE(waitForPicture(large.get()));
    const std::optional<Geometry> first = geometry();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->height, 1200) << "the first window is not the screen's height";
    EXPECT_LE(first->width, 1600);
    Picture shot = screenshot();
    ASSERT_TRUE(shot);
    EXPECT_FALSE(findExactly(shot.get(), sort.get(), 1200)) << "the last widget shows unscrolled";

    // The wheel brings the last row into sight.
    ASSERT_TRUE(capture({"xdotool", "mousemove", "--window", windowId(), "300", "300"}, env));
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(capture({"xdotool", "click", "5"}, env));
    }
    EXPECT_TRUE(waitForPicture(sort.get(), 5s, 1200)) << "the board did not scroll to its end";
}

} // namespace
