/*
 * Checks the trees that SortView builds, first whole against golden files and then by searching
 * them for texts, links, buttons and dividers. The snapshots start from the timeline's sample,
 * taken at one fixed instant, and the helpers replace its total and rows. Total and rows are set
 * separately, so that a test can make them disagree. Loops over cases print the total or a
 * total/rows label on failure, which tells which case broke.
 */
#include "widgets/views/sort_view.h"

#include "widgets/elements/element_dump.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/components.h"
#include "widgets/views/view_test_support.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <chrono>
#include <string>

namespace views {
namespace {

using namespace std::chrono;
using test::all;
using test::dividers;
using test::findText;
using test::matchesGolden;
using test::shownTexts;
using test::showsText;
using test::topLevel;

// A constant instant keeps the sample snapshots, and so the golden trees, independent of the day
// the tests run.
const platform::Instant kNow = platform::Instant{sys_days{2025y / May / 7} + 9h};

// The place is the same for each chat, so tests can look for "Slack" whatever label is used.
// Without a third argument the row has no suggestion and therefore gets no file button.
model::WidgetSnapshot::Sort::Row
chat(std::string key, std::string label,
     std::optional<model::WidgetSnapshot::Sort::Project> suggest = {}) {
    model::WidgetSnapshot::Sort::Row r;
    r.key = std::move(key);
    r.label = std::move(label);
    r.place = "Slack";
    r.suggest = std::move(suggest);
    return r;
}

// Two chats with suggestions, a third beyond the list, and five waiting in all.
model::WidgetSnapshot suggested() {
    model::WidgetSnapshot s = timeline::sampleSnapshot(kNow);
    // Five waiting with two rows listed leaves 3, both for the medium layout's more line and for
    // the tail of the small one's names line.
    s.sort.total = 5;
    s.sort.rows = {
        chat("c-1", "Ana Lopez", model::WidgetSnapshot::Sort::Project{"p-7", "Kestrel"}),
        chat("c-2", "#design-team", model::WidgetSnapshot::Sort::Project{"p-8", "Lantern"}),
        chat("c-3", "Cy", model::WidgetSnapshot::Sort::Project{"p-9", "Orbit"})};
    return s;
}

// Labels are numbered from "Chat 0", so that a test can tell which rows were listed. Looking rows
// up by label relies on the sample snapshot having names switched on.
model::WidgetSnapshot withSort(std::int64_t total, int rows) {
    model::WidgetSnapshot s = timeline::sampleSnapshot(kNow);
    s.sort.total = total;
    s.sort.rows.clear();
    for (int i = 0; i < rows; ++i) {
        s.sort.rows.push_back(chat("k" + std::to_string(i), "Chat " + std::to_string(i)));
    }
    return s;
}

TEST(SortView, GoldenTrees) {
    struct Case {
        const char* fixture;
        model::WidgetSnapshot snap;
        WidgetFamily family;
    };
    model::WidgetSnapshot namesOff = timeline::sampleSnapshot(kNow);
    namesOff.names = false;
    // Covers names off together with file buttons: the chat labels go while the suggested projects
    // stay.
    model::WidgetSnapshot suggestedOff = suggested();
    suggestedOff.names = false;
    const Case cases[] = {
        {"sort_sample_small.txt", timeline::sampleSnapshot(kNow), WidgetFamily::systemSmall},
        {"sort_sample_medium.txt", timeline::sampleSnapshot(kNow), WidgetFamily::systemMedium},
        {"sort_names_off_small.txt", namesOff, WidgetFamily::systemSmall},
        {"sort_names_off_medium.txt", namesOff, WidgetFamily::systemMedium},
        {"sort_suggested_small.txt", suggested(), WidgetFamily::systemSmall},
        {"sort_suggested_medium.txt", suggested(), WidgetFamily::systemMedium},
        {"sort_suggested_names_off_medium.txt", suggestedOff, WidgetFamily::systemMedium},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(matchesGolden(c.fixture, dumpWidgetTree(SortView({kNow, c.snap}, c.family))));
    }
}

TEST(SortView, NoSnapshotShowsNotYetWithoutWidgetURL) {
    for (WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
        const WidgetTree tree = SortView({kNow, std::nullopt}, family);
        EXPECT_EQ(tree, NotYetWidget());
        // Without a snapshot the widget carries no URL of its own, unlike the trees made by the
        // two layouts.
        EXPECT_FALSE(tree.widgetURL);
    }
}

TEST(SortView, MediumRowsDividersAndMoreLine) {
    struct Case {
        std::int64_t total;
        int rows;
        std::size_t shownRows;
        std::size_t dividers;
        std::optional<std::string> more;
    };
    // For 4/1 the single row is followed by a divider because 4 - 1 = 3 chats remain. For 1/3 two
    // rows are listed and the remainder is 1 - 2 = -1, which leaves just the divider between them.
    const Case cases[] =
        {
            {0, 0, 0, 0, std::nullopt},     {2, 2, 2, 1, std::nullopt},
            {3, 3, 2, 2, "1 more waiting"}, {4, 1, 1, 1, "3 more waiting"},
            {1, 3, 2, 1, std::nullopt}, // more rows than the total: no more line
        };
    for (const Case& c : cases) {
        const WidgetTree tree =
            SortView({kNow, withSort(c.total, c.rows)}, WidgetFamily::systemMedium);
        const std::string what = std::to_string(c.total) + "/" + std::to_string(c.rows);
        EXPECT_EQ(tree.widgetURL, "tavlin://widget/sort") << what;
        // countLine produces "3 waiting" in lower case, while the heading in the tree holds it in
        // capitals, so the search has to use that form.
        EXPECT_TRUE(showsText(tree.body, std::to_string(c.total) + " WAITING")) << what;
        EXPECT_EQ(showsText(tree.body, "All sorted."), c.total == 0) << what;
        // Counts the rows whose label appears in the tree, each found label adding 1. With three
        // rows given, "Chat 2" must be absent for the count to come to 2.
        std::size_t avatars = 0;
        for (int i = 0; i < c.rows; ++i) {
            avatars += showsText(tree.body, "Chat " + std::to_string(i));
        }
        EXPECT_EQ(avatars, c.shownRows) << what;
        EXPECT_EQ(dividers(tree), c.dividers) << what;
        // Every row has its dots link; the more line adds its "Sort now" link.
        EXPECT_EQ(all<Link>(tree.body).size(), c.shownRows + (c.more ? 1 : 0)) << what;
        EXPECT_EQ(showsText(tree.body, "Sort now"), c.more.has_value()) << what;
        if (c.more) {
            EXPECT_TRUE(showsText(tree.body, *c.more)) << what;
        }
        for (const Link& l : all<Link>(tree.body)) {
            EXPECT_EQ(l.url, "tavlin://widget/sort") << what;
        }
    }
}

TEST(SortView, FileButtonsCarryKeyAndProjectIdWhateverNamesSay) {
    // The expectations are the same in both rounds, which is the point: switching names off must
    // change neither the intent nor the project shown on the button.
    for (bool names : {true, false}) {
        model::WidgetSnapshot snap = suggested();
        snap.names = names;
        snap.sort.rows[1].suggest.reset(); // a row without a suggestion keeps only its dots
        const WidgetTree tree = SortView({kNow, snap}, WidgetFamily::systemMedium);
        const auto buttons = all<IntentButton>(tree.body);
        // Three rows went in with suggestions, yet one button is left: the second row has just
        // lost its suggestion and the third lies beyond the two listed.
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0].intent, IntentRef::file("c-1", "p-7"));
        ASSERT_TRUE(buttons[0].help);
        EXPECT_EQ(buttons[0].help->shown(), "File into \u2068Kestrel\u2069");
        // The first text comes from the project's dot and the second is the project's name.
        EXPECT_EQ(shownTexts(*buttons[0].label), (std::vector<std::string>{"K", "Kestrel"}));
        EXPECT_EQ(all<Link>(tree.body).size(), 3u); // two dots links and the more line
    }
}

TEST(SortView, NamesOffHidesLabelsAndInitials) {
    model::WidgetSnapshot snap = suggested();
    snap.names = false;
    const WidgetTree medium = SortView({kNow, snap}, WidgetFamily::systemMedium);
    EXPECT_FALSE(showsText(medium.body, "Ana Lopez"));
    EXPECT_FALSE(showsText(medium.body, "AL"));
    const std::vector<std::string> texts = shownTexts(medium.body);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "A chat"), 2);
    // The place is not covered by the names setting and stays visible.
    EXPECT_TRUE(showsText(medium.body, "Slack"));
    const WidgetTree small = SortView({kNow, snap}, WidgetFamily::systemSmall);
    EXPECT_TRUE(showsText(small.body, "for a project"));

    // The same snapshot with names on shows that the texts missing above do appear otherwise, so
    // the negative checks are not passing for lack of data.
    snap.names = true;
    const WidgetTree on = SortView({kNow, snap}, WidgetFamily::systemMedium);
    EXPECT_TRUE(showsText(on.body, "AL"));
    EXPECT_TRUE(showsText(on.body, "DT"));
    // The 3 is the total of 5 less the two labels shown. The escapes are the isolating marks
    // around each label and the no-break space before "more".
    EXPECT_TRUE(showsText(SortView({kNow, snap}, WidgetFamily::systemSmall).body,
                          "\u2068Ana Lopez\u2069, \u2068#design-team\u2069 and 3\u00a0more"));
}

// A snapshot may carry a total below 0; the widget shows 0 and that all is sorted.
TEST(SortView, ATotalBelowZeroShowsAsZero) {
    // The lowest value matters as well as -1: with one row, the remainder is that value minus 1,
    // which must be held at the limit. Wrapping round would give a huge positive count and bring
    // up the more line.
    for (std::int64_t total : {std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
        const WidgetTree small = SortView({kNow, withSort(total, 0)}, WidgetFamily::systemSmall);
        EXPECT_TRUE(showsText(small.body, "0")) << total;
        EXPECT_FALSE(showsText(small.body, std::to_string(total))) << total;
        EXPECT_TRUE(showsText(small.body, "All sorted.")) << total;
        EXPECT_FALSE(showsText(small.body, "Sort now")) << total;
        // One row is given here, unlike in the small case, so that the remainder really is
        // computed by a subtraction.
        const WidgetTree medium = SortView({kNow, withSort(total, 1)}, WidgetFamily::systemMedium);
        EXPECT_TRUE(showsText(medium.body, "0 WAITING")) << total;
        EXPECT_TRUE(showsText(medium.body, "All sorted.")) << total;
        EXPECT_FALSE(showsText(medium.body, "more waiting")) << total;
    }
}

TEST(SortView, SmallSortNowOnlyWhenSomethingWaits) {
    // No rows are supplied, so the button can depend on nothing but the total. The values cover
    // none, the first total that brings up the button, and a larger one.
    for (std::int64_t total : {0, 1, 7}) {
        const WidgetTree tree = SortView({kNow, withSort(total, 0)}, WidgetFamily::systemSmall);
        // The button is the only link in the small layout, so the number of links is 0 or 1.
        EXPECT_EQ(all<Link>(tree.body).size(), total >= 1 ? 1u : 0u) << total;
        EXPECT_EQ(showsText(tree.body, "Sort now"), total >= 1) << total;
        EXPECT_TRUE(showsText(tree.body, std::to_string(total))) << total;
        EXPECT_EQ(showsText(tree.body, "All sorted."), total == 0) << total;
    }
}

} // namespace
} // namespace views
