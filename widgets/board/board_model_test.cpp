#include "widgets/board/board_model.h"

#include "widgets/board/board_test_support.h"
#include "widgets/board/placeholder_look.h"

namespace {

using namespace board;
using namespace board_test;

// A model over a fake source, a clock the test moves, and the lines it logged.
template <typename Runner> struct ModelWith : ::testing::Test {
    FakeSource source;
    Runner runner;
    long long now = 100;
    std::vector<std::string> log;
    std::vector<std::string> opened;
    std::optional<std::string> openFailure;
    std::vector<std::string> told;
    int changes = 0;
    BoardModel model{source,
                     runner,
                     [this] { return at(now); },
                     [this](const std::string& line) { log.push_back(line); },
                     [this](const std::string& url) -> platform::Result<void, std::string> {
                         opened.push_back(url);
                         if (openFailure) {
                             return platform::Err{*openFailure};
                         }
                         return {};
                     },
                     [this] { ++changes; },
                     [this](const std::string& message) { told.push_back(message); }};

    void place(std::initializer_list<PlacedWidget> widgets) { model.setConfig({widgets}); }
    const views::WidgetTree& shown(std::size_t i = 0) const { return model.shownTree(i); }
};

// Answers at once: the model's own rules.
using ModelTest = ModelWith<InlineRunner>;
// Answers when the test says: what happens while requests are out.
using ModelWaiting = ModelWith<HeldRunner>;

const PlacedWidget todos{"app.tavlin.todos", WidgetFamily::systemMedium};
const PlacedWidget sort{"app.tavlin.sort", WidgetFamily::systemSmall};

TEST_F(ModelTest, FollowsTheTimelineAndAsksAgainAtItsEnd) {
    const BoardTimeline first = timelineAt({100, 200, 300});
    source.answers = {first, first, timelineAt({300, 400})};
    place({todos, sort});
    EXPECT_EQ(source.requests,
              (std::vector<std::string>{"app.tavlin.todos:medium", "app.tavlin.sort:small"}));
    EXPECT_EQ(shown(0), labelled("100"));
    EXPECT_EQ(model.nextWake(), at(200));

    now = 200;
    const auto before = model.generation(0);
    model.clockMoved(false);
    EXPECT_EQ(shown(0), labelled("200"));
    EXPECT_NE(model.generation(0), before);
    EXPECT_EQ(source.requests.size(), 2u); // no new request before the end
    EXPECT_EQ(model.nextWake(), at(300));

    // The last entry's date: a new timeline for each widget.
    now = 300;
    model.clockMoved(false);
    EXPECT_EQ(source.requests.size(), 4u);
    EXPECT_EQ(shown(0), labelled("300"));
    EXPECT_EQ(model.nextWake(), at(400));
    EXPECT_TRUE(log.empty());
}

TEST_F(ModelTest, NothingAheadMeansNoWake) {
    source.answers = {timelineAt({100})};
    place({todos});
    EXPECT_EQ(model.nextWake(), std::nullopt);
    now = 5000;
    model.clockMoved(false);
    EXPECT_EQ(source.requests.size(), 1u);
}

TEST_F(ModelTest, ClockSetBackBeforeTheTimelineAsksAgain) {
    source.answers = {timelineAt({100, 200}), timelineAt({40, 200})};
    place({todos});
    now = 40;
    model.clockMoved(true);
    EXPECT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(shown(), labelled("40"));
    // Set forward inside the timeline: only re-picked.
    now = 150;
    model.clockMoved(true);
    EXPECT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(shown(), labelled("40"));
    now = 201;
    model.clockMoved(true); // used up: asked again
    EXPECT_EQ(source.requests.size(), 3u);
}

TEST_F(ModelTest, FaultsSayWhyInTheWidgetLogOnceAndRecover) {
    struct Case {
        const char* name;
        FakeSource::Answer fault;
        std::string_view sentence;
    };
    const Case cases[] = {
        {"failing extension", platform::Err{std::string("the extension ended with status 1")},
         "The widget extension is not working."},
        {"missing extension",
         platform::Err{TimelineFailure{"no widget extension at '/x'",
                                       "The widget extension is not installed."}},
         "The widget extension is not installed."},
        {"no entries", BoardTimeline{}, "The widget extension had nothing to show."},
    };
    for (const Case& c : cases) {
        log.clear();
        source.answers = {c.fault};
        place({todos});
        EXPECT_EQ(shown(), faultLook(c.sentence)) << c.name;
        EXPECT_TRUE(model.fault(0)) << c.name;
        ASSERT_EQ(log.size(), 1u) << c.name;
        EXPECT_NE(log[0].find("app.tavlin.todos:medium"), std::string::npos) << log[0];
        EXPECT_EQ(model.nextWake(), std::nullopt) << c.name;

        // The same fault again is not logged again.
        model.reloadAll();
        EXPECT_EQ(log.size(), 1u) << c.name;

        // The next change finds it well.
        source.answers = {timelineAt({100, 200})};
        model.reloadAll();
        EXPECT_EQ(shown(), labelled("100")) << c.name;
        EXPECT_FALSE(model.fault(0)) << c.name;
        EXPECT_EQ(log.size(), 1u) << c.name;
    }
}

TEST_F(ModelTest, UnreadableSnapshotShowsTheViewAndSaysSoOnce) {
    BoardTimeline unreadable = timelineAt({100, 200}, /*hasSnapshot=*/false);
    unreadable.snapshotUnreadable = true;
    source.answers = {unreadable};
    place({todos});
    EXPECT_EQ(shown(), labelled("100")); // the view's own not-yet state
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("widgets.json"), std::string::npos);
    model.reloadAll();
    EXPECT_EQ(log.size(), 1u);
    source.answers = {timelineAt({100, 200})};
    model.reloadAll();
    source.answers = {unreadable};
    model.reloadAll();
    EXPECT_EQ(log.size(), 2u);

    // With what is wrong in the file, said again only when that changes.
    BoardTimeline bad = unreadable;
    bad.snapshotProblem = "/c/widgets.json: todos[3].due: not an RFC 3339 instant: \"x\"";
    source.answers = {bad, bad};
    model.reloadAll();
    model.reloadAll();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2],
              "app.tavlin.todos:medium: the snapshot could not be read: " + *bad.snapshotProblem);
    bad.snapshotProblem = "/c/widgets.json: needs \"names\"";
    source.answers = {bad};
    model.reloadAll();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log[3].find("needs \"names\""), std::string::npos) << log[3];
}

TEST_F(ModelTest, NoSnapshotYetIsTheViewsOwnStateAndNoFault) {
    source.answers = {timelineAt({100, 200}, /*hasSnapshot=*/false)};
    place({todos});
    EXPECT_EQ(shown(), labelled("100"));
    EXPECT_FALSE(model.fault(0));
    EXPECT_TRUE(log.empty());
}

TEST_F(ModelTest, TapsRunIntentsAndOpenLinks) {
    source.answers = {timelineAt({100, 200})};
    place({todos, sort});
    const std::size_t asked = source.requests.size();

    model.tap(0, host::TapIntent{views::IntentRef::done("7")});
    EXPECT_EQ(source.performed, std::vector<views::IntentRef>{views::IntentRef::done("7")});
    EXPECT_EQ(source.requests.size(), asked + 2); // every widget reads the changed snapshot

    model.tap(1, host::TapOpen{"tavlin://widget/sort"});
    EXPECT_EQ(opened, std::vector<std::string>{"tavlin://widget/sort"});
    model.tap(1, host::TapNothing{});
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(source.performed.size(), 1u);
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(told.empty());
}

TEST_F(ModelTest, ATapThatFailedIsToldAndChangesNothing) {
    source.answers = {timelineAt({100, 200})};
    place({todos, sort});
    const std::size_t asked = source.requests.size();
    source.performFailure = TapFailure{
        "the widget extension failed (status 1): /c/widget-actions.json: no space left on the disk",
        "The tap could not be saved: no space left on the disk"};
    model.tap(0, host::TapIntent{views::IntentRef::file("a", "p")});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("/c/widget-actions.json: no space left"), std::string::npos) << log[0];
    EXPECT_EQ(told,
              std::vector<std::string>{"The tap could not be saved: no space left on the disk"});
    EXPECT_EQ(source.requests.size(), asked) << "the widgets were reloaded after a failed tap";
    EXPECT_EQ(shown(), labelled("100"));

    openFailure = "cannot open tavlin://widget/sort: no handler";
    model.tap(1, host::TapOpen{"tavlin://widget/sort"});
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "No program here could open tavlin://widget/sort");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ModelWaiting, OnlyTheNewestRequestsAnswerIsShown) {
    // Whatever order the answers come in, one that was asked for before a newer request is
    // never shown: not over the newer answer, and not before it either.
    source.answers = {timelineAt({100}), timelineAt({90, 300})};
    place({todos});
    model.reloadAll();
    ASSERT_EQ(runner.held.size(), 2u);
    EXPECT_EQ(model.waiting(), 1u);
    runner.run(0); // the older request's answer: "100"
    runner.run(1); // the newer one's: "90"

    runner.finish(0);
    EXPECT_EQ(shown(), placeholderLook(WidgetFamily::systemMedium));
    EXPECT_EQ(changes, 0);
    runner.finish(1);
    EXPECT_EQ(shown(), labelled("90"));
    EXPECT_EQ(model.waiting(), 0u);
    EXPECT_EQ(changes, 1);

    // Asked again: the widget shows what it showed until the answer is there.
    source.answers = {platform::Err{std::string("the widget extension did not answer")}};
    model.reloadAll();
    EXPECT_EQ(shown(), labelled("90"));
    runner.finish(2);
    EXPECT_EQ(shown(), faultLook(TimelineFailure::kNotWorking));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ModelWaiting, AnswersForWidgetsNoLongerPlacedAreDropped) {
    source.answers = {platform::Err{std::string("the widget extension did not answer")}};
    place({todos, sort});
    runner.run(0); // running when the board changes
    place({sort});
    EXPECT_TRUE(runner.held[1].cancelled) << "a request not started yet still runs";
    source.answers = {timelineAt({100})};
    runner.finish(0);
    EXPECT_TRUE(log.empty()) << log[0];
    EXPECT_EQ(shown(0), placeholderLook(WidgetFamily::systemSmall));
    EXPECT_EQ(changes, 0);
    runner.finish(2);
    EXPECT_EQ(shown(0), labelled("100"));
}

TEST_F(ModelWaiting, AUsedUpTimelineIsAskedForOnceWhileItsAnswerIsOut) {
    source.answers = {timelineAt({100, 200})};
    place({todos});
    runner.finish(0);
    now = 200;
    model.clockMoved(false);
    ASSERT_EQ(runner.held.size(), 2u);
    // Nothing to wake for until the answer is in: the clock does not ask again and again.
    EXPECT_EQ(model.nextWake(), std::nullopt);
    model.clockMoved(false);
    EXPECT_EQ(runner.held.size(), 2u);
    EXPECT_EQ(shown(), labelled("200"));
}

TEST_F(ModelWaiting, ATapsIntentRunsBeforeTheWidgetsReload) {
    source.answers = {timelineAt({100})};
    place({todos, sort});
    runner.finish(0);
    runner.finish(1);
    model.tap(0, host::TapIntent{views::IntentRef::done("7")});
    model.tap(0, host::TapIntent{views::IntentRef::done("8")});
    ASSERT_EQ(runner.held.size(), 4u);
    EXPECT_EQ(runner.held[2].lane, runner.held[3].lane); // one after another
    EXPECT_TRUE(source.performed.empty());
    runner.finish(2);
    EXPECT_EQ(source.performed, std::vector<views::IntentRef>{views::IntentRef::done("7")});
    // Only now are the widgets asked again, the tapped one among them.
    ASSERT_EQ(runner.held.size(), 6u);
    EXPECT_EQ(runner.held[4].lane, runner.held[0].lane);
    EXPECT_EQ(runner.held[5].lane, runner.held[1].lane);
}

TEST_F(ModelWaiting, AContainerChangeWhileAnIntentRunsIsReadByItsReload) {
    source.answers = {timelineAt({100})};
    place({todos, sort});
    runner.finish(0);
    runner.finish(1);
    model.tap(0, host::TapIntent{views::IntentRef::done("7")});
    ASSERT_EQ(runner.held.size(), 3u);
    // The intent replaces widgets.json: its change is not asked for on its own.
    model.containerChanged();
    EXPECT_EQ(runner.held.size(), 3u);
    runner.finish(2);
    EXPECT_EQ(runner.held.size(), 5u); // the intent's reload, one per widget

    // A tap that fails reloads nothing, unless the container changed while it ran.
    source.performFailure = TapFailure{"the widget extension failed (status 1): x: no space"};
    model.tap(0, host::TapIntent{views::IntentRef::done("8")});
    runner.finish(5);
    EXPECT_EQ(runner.held.size(), 6u);
    model.tap(0, host::TapIntent{views::IntentRef::done("9")});
    model.containerChanged();
    runner.finish(6);
    EXPECT_EQ(runner.held.size(), 9u);

    // With no intent running, a change is asked for at once.
    model.containerChanged();
    EXPECT_EQ(runner.held.size(), 11u);
}

} // namespace
