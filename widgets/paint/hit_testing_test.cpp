/*
 * Taps real widget views laid out from a snapshot on disk and checks what each tap does. A test
 * writes a snapshot into a scratch container, lays out a view from what is loaded back, and sends
 * points through hitTest and describeTap. Where the tap gives an intent, the test performs it
 * against the same container and reads the action queue and the snapshot again. The fixture owns
 * the folder, the environment setting, the element tree and the layout caches that these steps
 * share.
 */
#include "widgets/layout/layout.h"
#include "widgets/layout/layout_test_support.h"
#include "widgets/model/container.h"
#include "widgets/paint/hit_testing.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/perform_intent.h"
#include "widgets/views/sort_view.h"
#include "widgets/views/todos_view.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {
namespace {

namespace fs = std::filesystem;
using test::centre;
using test::nodesOf;
using test::textNode;

// A container of our own: an Info.plist naming a group and XDG_DATA_HOME below a scratch
// folder, so that intents run against real files.
class TapTest : public test::FixedZone {
protected:
    void SetUp() override {
        test::FixedZone::SetUp();
        // The process id and the test's name keep tests running at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("tavlin-host-tap-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so each test starts
        // with no snapshot and no queue.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path plist = dir_ / "Info.plist";
        std::ofstream(plist)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>TavlinAppGroup</key><string>test.group</string></dict></plist>\n";
        shared_ = model::SharedContainer{.infoPlist = plist.string()};
        dataHome_.emplace("XDG_DATA_HOME", (dir_ / "data").c_str());
        // Made after the environment is set: its font setup reads the environment on a
        // thread of its own, which a setenv must not race.
        caches_.emplace();
    }
    void TearDown() override {
        // The variable's override ends before the folder it points into is removed.
        dataHome_.reset();
        fs::remove_all(dir_);
    }

    // The stored snapshot's entry at the fixed moment, laid out for `family`.
    LayoutTree layout(views::WidgetView view, WidgetFamily family) {
        // The element tree is kept in the fixture so that it outlives the layout made from it. The
        // next call replaces it, so finish with the elements of one layout before asking for
        // another.
        tree_ = view(timeline::Entry{test::fixedNow(), shared_.loadSnapshot()}, family);
        return layoutWidget(tree_, family, *caches_);
    }

    // The whole action queue as text. A file that cannot be opened reads as an empty string, so a
    // search in it fails the expectation instead of crashing.
    std::string queue() {
        std::ifstream in(*shared_.actionsURL(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
    model::SharedContainer shared_;
    std::optional<platform::test::ScopedEnv> dataHome_;
    views::WidgetTree tree_;
    std::optional<LayoutCaches> caches_;
};

TEST_F(TapTest, TickOnTheSecondRowMarksThatToDoDone) {
    const model::WidgetSnapshot sample = timeline::sampleSnapshot(test::fixedNow());
    ASSERT_GE(sample.todos.size(), 3u);
    ASSERT_TRUE(shared_.writeSnapshot(sample).ok());
    // A copy of the to-do as first written, so its title and id can still be compared after the
    // intent has run.
    const model::WidgetSnapshot::Todo second = sample.todos[1];

    LayoutTree before = layout(views::TodosView, WidgetFamily::systemMedium);
    ASSERT_TRUE(textNode(before.root, second.title));
    const auto ticks = nodesOf<views::IntentButton>(before.root);
    ASSERT_EQ(ticks.size(), 3u);
    // The second tick, not the first, so that a hit test answering with whichever button it meets
    // first would fail.
    const TapTarget target = hitTest(before, centre(ticks[1]->frame));
    const TapResult& tap = target.result;
    ASSERT_EQ(tap, TapResult(TapIntent{views::IntentRef::done(second.id)}));
    // The frame of the button that took the tap, for drawing it pressed.
    EXPECT_EQ(target.frame, ticks[1]->frame);
    EXPECT_EQ(describeTap(tap), "intent done id=" + second.id);

    // The target holds the intent by value, so it stays usable when the second layout below
    // replaces the element tree.
    views::performIntent(std::get<TapIntent>(tap).intent, shared_);
    EXPECT_NE(queue().find("\"kind\":\"done\""), std::string::npos) << queue();
    // Loads the snapshot afresh: the title must be gone and the ticks down from three to two,
    // while the first row stays.
    const LayoutTree after = layout(views::TodosView, WidgetFamily::systemMedium);
    EXPECT_FALSE(textNode(after.root, second.title));
    EXPECT_TRUE(textNode(after.root, sample.todos[0].title));
    EXPECT_EQ(nodesOf<views::IntentButton>(after.root).size(), 2u);
}

TEST_F(TapTest, TickTakesTapsOnlyInsideItsCircle) {
    ASSERT_TRUE(shared_.writeSnapshot(timeline::sampleSnapshot(test::fixedNow())).ok());
    const LayoutTree tree = layout(views::TodosView, WidgetFamily::systemMedium);
    // In a square of side 2r, the point half a point in from both edges lies about 1.41 * (r -
    // 0.5) from the centre, which is more than r once r passes about 1.7. It is therefore inside
    // the frame but outside the circle, and tells the two tests apart.
    const Rect tick = nodesOf<views::IntentButton>(tree.root).front()->frame;
    // The corner of the tick's square lies outside the ring: the widget URL applies there.
    EXPECT_EQ(hitTest(tree, {tick.x + 0.5, tick.y + 0.5}),
              (TapTarget{TapOpen{std::string(views::kTodosURL)}, std::nullopt}));
    EXPECT_TRUE(std::holds_alternative<TapIntent>(hitTest(tree, {tick.x + 2, tick.y + 8}).result));
}

TEST_F(TapTest, RowsOpenTheirLinkAndEmptySpaceOpensTheWidgetURL) {
    model::WidgetSnapshot snapshot = timeline::sampleSnapshot(test::fixedNow());
    // The hyphen makes the encoding visible: the link must carry it as %2D.
    snapshot.todos[0].id = "a-1";
    ASSERT_TRUE(shared_.writeSnapshot(snapshot).ok());
    const LayoutTree tree = layout(views::TodosView, WidgetFamily::systemMedium);
    const LayoutNode* title = textNode(tree.root, snapshot.todos[0].title);
    ASSERT_TRUE(title);
    const TapTarget row = hitTest(tree, centre(title->frame));
    EXPECT_EQ(describeTap(row.result), "open tavlin://widget/todos?id=a%2D1");
    // A row's link reports its own frame, which must cover the title that was tapped; the widget's
    // URL would leave the frame empty.
    ASSERT_TRUE(row.frame);
    EXPECT_TRUE(row.frame->contains(centre(title->frame)));
    // Below the list, inside the margins and on the margin itself.
    for (Point empty : {Point{40, 150}, Point{4, 4}}) {
        // The same address as a row's link but without an id, which shows that no row took the
        // tap.
        EXPECT_EQ(describeTap(hitTest(tree, empty).result), "open tavlin://widget/todos");
    }
    // Off the widget altogether.
    EXPECT_EQ(hitTest(tree, {400, 20}), (TapTarget{TapNothing{}, std::nullopt}));
}

TEST_F(TapTest, FileButtonQueuesTheRowIntoItsSuggestedProject) {
    model::WidgetSnapshot snapshot = timeline::sampleSnapshot(test::fixedNow());
    snapshot.names = true;
    // Only the first of the two rows suggests a project, so exactly one file button is expected
    // below.
    snapshot.sort.total = 2;
    snapshot.sort.rows = {{"row-1", "Ana Lopez", "WhatsApp",
                           model::WidgetSnapshot::Sort::Project{"p-kestrel", "Kestrel"}},
                          {"row-2", "Ben", "Slack", std::nullopt}};
    ASSERT_TRUE(shared_.writeSnapshot(snapshot).ok());

    const LayoutTree tree = layout(views::SortView, WidgetFamily::systemMedium);
    const auto buttons = nodesOf<views::IntentButton>(tree.root);
    ASSERT_EQ(buttons.size(), 1u);
    const TapResult tap = hitTest(tree, centre(buttons[0]->frame)).result;
    EXPECT_EQ(describeTap(tap), "intent file key=row-1 project=p-kestrel");
    views::performIntent(std::get<TapIntent>(tap).intent, shared_);
    EXPECT_NE(queue().find("\"project\":\"p-kestrel\""), std::string::npos) << queue();
    // Loading again must leave one row, the filed one being gone. The tree laid out earlier is
    // untouched by this and still shows both rows, so the taps below can go on using it.
    EXPECT_EQ(shared_.loadSnapshot()->sort.rows.size(), 1u);

    // The row's dots link and its text open the sort link.
    const LayoutNode* dots = textNode(tree.root, "\u00B7\u00B7\u00B7");
    ASSERT_TRUE(dots);
    EXPECT_EQ(describeTap(hitTest(tree, centre(dots->frame)).result), "open tavlin://widget/sort");
}

// With nothing stored, a tap inside the widget can only answer "nothing" if the view sets no
// widget URL and puts no link or button under the point.
TEST_F(TapTest, NotYetOpensNothing) {
    // No snapshot file at all.
    const LayoutTree tree = layout(views::TodosView, WidgetFamily::systemSmall);
    // Spread along the diagonal, from near the top left corner through the middle towards the
    // bottom right.
    for (Point p : {Point{20, 20}, Point{85, 85}, Point{160, 160}}) {
        EXPECT_EQ(describeTap(hitTest(tree, p).result), "nothing");
    }
}

} // namespace
} // namespace host
