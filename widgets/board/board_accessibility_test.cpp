// The board as a screen reader and a keyboard user meet it, on X11 (Xvfb) and on Wayland (a
// headless Weston): the accessibility tree read through AT-SPI, its actions run, and keys
// typed into the window.

#include "widgets/board/window_test_support.h"

namespace {

using namespace window_test;

constexpr std::string_view kTodos =
    R"({"at":"2026-01-01T08:00:00Z","meetings":[],"names":true,)"
    R"("sort":{"rows":[{"key":"c-1","label":"Ana Lopez","place":"Slack",)"
    R"("suggest":{"id":"p-7","name":"Kestrel"}}],"total":1},)"
    R"("todos":[{"from":"Slack","id":"1","timed":false,"title":"Water the plants"},)"
    R"({"from":"Gmail","id":"2","timed":false,"title":"Book the train"},)"
    R"({"from":"WhatsApp","id":"3","timed":false,"title":"Call the bank"}],"todosOpen":3})";

enum class Display { x11, wayland };

std::string displayName(const ::testing::TestParamInfo<Display>& info) {
    return info.param == Display::x11 ? "X11" : "Wayland";
}

class BoardAccessibility : public BoardWindowTest, public ::testing::WithParamInterface<Display> {
protected:
    BoardAccessibility() {
        wayland = GetParam() == Display::wayland;
        accessible = true;
    }

    // The board of the to-dos and the sort widget, once the names the extension gives them
    // are in the tree.
    std::string startTwoWidgets() {
        writeSnapshot(kTodos);
        startBoard({"--widget", "app.tavlin.todos:medium", "--widget", "app.tavlin.sort:medium"});
        std::optional<std::string> tree = probe({"tree", "--wait-for", "Open To sort"});
        return tree.value_or("");
    }

    std::string queue() const { return board_test::readText(container / "widget-actions.json"); }

    // The queue of taps once it holds something.
    std::string waitForQueue() {
        const auto file = container / "widget-actions.json";
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) {
            std::this_thread::sleep_for(20ms);
        }
        return queue();
    }

    std::string focused() { return probe({"focused"}).value_or("(nothing)\n"); }
};

std::size_t count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The buttons of the tree, in its order: "Open To-dos", "Mark Water the plants done", ….
std::vector<std::string> buttonsOf(const std::string& tree) {
    std::vector<std::string> buttons;
    std::size_t at = 0;
    while ((at = tree.find("  button ", at)) != std::string::npos) {
        at += 9;
        const std::size_t end = std::min({tree.find('\n', at), tree.find(" | ", at), tree.size()});
        buttons.push_back(tree.substr(at, end - at));
    }
    return buttons;
}

TEST_P(BoardAccessibility, ListsEveryWidgetWithItsTextsAndEachTargetAsANamedButton) {
    // Each to-do's tick is a button named after it; the row beside it opens the to-do; the
    // widget's background opens the widget. A file button says where, and the chat it files.
    EXPECT_EQ(startTwoWidgets(),
              "widget To-dos, 3 OPEN: Water the plants, Book the train, Call the bank\n"
              "  button Open To-dos\n"
              "  button Mark Water the plants done\n"
              "  button Water the plants\n"
              "  button Mark Book the train done\n"
              "  button Book the train\n"
              "  button Mark Call the bank done\n"
              "  button Call the bank\n"
              "widget To sort, 1 WAITING: Ana Lopez, Slack, Kestrel\n"
              "  button Open To sort\n"
              "  button File into \u2068Kestrel\u2069 | Ana Lopez\n"
              "  button Open Ana Lopez\n");
}

TEST_P(BoardAccessibility, TheActionOnATickQueuesExactlyOneTap) {
    ASSERT_FALSE(startTwoWidgets().empty());
    ASSERT_TRUE(probe({"click", "Mark Water the plants done"}));
    const std::string actions = waitForQueue();
    EXPECT_NE(actions.find(R"("id":"1","kind":"done"})"), std::string::npos) << actions;
    EXPECT_EQ(count(actions, R"("kind":)"), 1u) << "not one action: " << actions;
    // The widget reloads without the ticked to-do; its next one is first now.
    std::optional<std::string> after = probe({"tree", "--wait-for", "Mark Call the bank done"});
    ASSERT_TRUE(after);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (after->find("Water the plants") != std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
        *after = probe({"tree"}).value_or("");
    }
    EXPECT_EQ(after->find("Water the plants"), std::string::npos) << *after;
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(count(queue(), R"("kind":)"), 1u) << queue();
}

TEST_P(BoardAccessibility, TabAndShiftTabReachEveryButtonInReadingOrder) {
    const std::vector<std::string> buttons = buttonsOf(startTwoWidgets());
    ASSERT_GE(buttons.size(), 6u);
    for (const std::string& button : buttons) {
        typeKeys("Tab");
        EXPECT_EQ(focused(), button + "\n");
    }
    typeKeys("Tab");
    EXPECT_EQ(focused(), buttons.front() + "\n") << "around from the last to the first";
    typeKeys("shift+Tab");
    EXPECT_EQ(focused(), buttons.back() + "\n");
    typeKeys("shift+Tab");
    EXPECT_EQ(focused(), buttons[buttons.size() - 2] + "\n");
    EXPECT_FALSE(std::filesystem::exists(container / "widget-actions.json"))
        << "moving the focus ran a tap";
}

TEST_P(BoardAccessibility, ReturnAndSpaceRunTheFocusedButtonOnce) {
    ASSERT_FALSE(startTwoWidgets().empty());
    typeKeys("Tab Tab");
    ASSERT_EQ(focused(), "Mark Water the plants done\n");
    typeKeys("space");
    std::string actions = waitForQueue();
    EXPECT_NE(actions.find(R"("id":"1","kind":"done"})"), std::string::npos) << actions;
    EXPECT_EQ(count(actions, R"("kind":)"), 1u) << actions;

    // The focus stays in its place in the list: the next to-do's tick, once reloaded.
    for (int i = 0; i < 500 && focused() != "Mark Book the train done\n"; ++i) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(focused(), "Mark Book the train done\n");
    typeKeys("Return");
    for (int i = 0; i < 500 && count(queue(), R"("kind":)") < 2; ++i) {
        std::this_thread::sleep_for(20ms);
    }
    actions = queue();
    EXPECT_NE(actions.find(R"("id":"2","kind":"done"})"), std::string::npos) << actions;
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(count(queue(), R"("kind":)"), 2u) << queue();
}

TEST_P(BoardAccessibility, TheMenuKeysOpenTheFocusedWidgetsMenu) {
    const std::vector<std::string> buttons = buttonsOf(startTwoWidgets());
    // The sort widget's "Open To sort", then its file button.
    const auto sort = std::find(buttons.begin(), buttons.end(), "Open To sort");
    ASSERT_NE(sort, buttons.end());
    for (auto it = buttons.begin(); it <= sort + 1; ++it) {
        typeKeys("Tab");
    }
    ASSERT_EQ(focused(), *(sort + 1) + "\n");
    typeKeys("Menu");
    const std::optional<std::string> items = probe({"menu"});
    ASSERT_TRUE(items);
    EXPECT_NE(items->find("Remove this widget\n"), std::string::npos) << *items;
    // It is the sort widget's: removing it leaves the to-dos.
    ASSERT_TRUE(probe({"choose", "Remove this widget"}));
    std::optional<std::string> tree;
    for (int i = 0; i < 500; ++i) {
        tree = probe({"tree"});
        if (tree && tree->find("Open To sort") == std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->find("Open To sort"), std::string::npos) << *tree;
    EXPECT_NE(tree->find("Open To-dos"), std::string::npos) << *tree;

    // Shift+F10 on a to-do opens the to-dos widget's menu.
    typeKeys("Escape");
    typeKeys("Tab");
    typeKeys("shift+F10");
    const std::optional<std::string> again = probe({"menu"});
    ASSERT_TRUE(again);
    EXPECT_NE(again->find("Large\n"), std::string::npos) << *again;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Displays, BoardAccessibility,
                         ::testing::Values(Display::x11, Display::wayland), displayName);
