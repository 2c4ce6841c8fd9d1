/*
 * Pins the gallery's contents and the lookup by kind. The first test reads the span by position,
 * so reordering the bundle fails it just as changing a text does. The second goes through
 * widgetOfKind and asks the result which families it supports, then tries kinds that must yield
 * null.
 */
#include "widgets/views/widget_bundle.h"

#include "widgets/views/meetings_view.h"
#include "widgets/views/sort_view.h"
#include "widgets/views/todos_view.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using enum WidgetFamily;

TEST(WidgetBundle, ListsTheThreeWidgetsInOrder) {
    std::span<const WidgetDescription> widgets = TavlinWidgetBundle();
    // Fatal on purpose: indexing a span past its end is undefined, so a shorter bundle has to stop
    // the test here.
    ASSERT_EQ(widgets.size(), 3u);

    EXPECT_EQ(widgets[0].name, "TodosWidget");
    EXPECT_EQ(widgets[0].kind, "app.tavlin.todos");
    EXPECT_EQ(widgets[0].displayName, "To-dos");
    EXPECT_EQ(widgets[0].description,
              "Your open to-dos, late ones first. Tick one to mark it done.");
    // Vector equality is order-sensitive, so small, large, medium would fail. The outer
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(widgets[0].families,
              (std::vector<WidgetFamily>{systemSmall, systemMedium, systemLarge}));
    EXPECT_EQ(widgets[0].view, &TodosView);

    EXPECT_EQ(widgets[1].name, "MeetingsWidget");
    EXPECT_EQ(widgets[1].kind, "app.tavlin.meetings");
    EXPECT_EQ(widgets[1].displayName, "Next meeting");
    EXPECT_EQ(widgets[1].description, "What's next today, with its time and project.");
    EXPECT_EQ(widgets[1].families, (std::vector<WidgetFamily>{systemSmall, systemMedium}));
    EXPECT_EQ(widgets[1].view, &MeetingsView);

    EXPECT_EQ(widgets[2].name, "SortWidget");
    EXPECT_EQ(widgets[2].kind, "app.tavlin.sort");
    EXPECT_EQ(widgets[2].displayName, "To sort");
    EXPECT_EQ(widgets[2].description,
              "Chats waiting for a project. One tap files one where Tavlin thinks it goes.");
    EXPECT_EQ(widgets[2].families, (std::vector<WidgetFamily>{systemSmall, systemMedium}));
    EXPECT_EQ(widgets[2].view, &SortView);
}

TEST(WidgetBundle, FindsWidgetsByKindAndTheirFamilies) {
    const WidgetDescription* meetings = widgetOfKind("app.tavlin.meetings");
    // Ends the test before the dereferences below if the lookup finds nothing.
    ASSERT_NE(meetings, nullptr);
    EXPECT_EQ(meetings->name, "MeetingsWidget");
    EXPECT_TRUE(meetings->supports(systemMedium));
    EXPECT_FALSE(meetings->supports(systemLarge));
    EXPECT_FALSE(widgetOfKind("app.tavlin.sort")->supports(systemLarge));
    EXPECT_TRUE(widgetOfKind("app.tavlin.todos")->supports(systemLarge));

    EXPECT_EQ(widgetOfKind("app.tavlin.calendar"), nullptr);
    // The trailing space matters: a kind must match whole, with no trimming or prefix match.
    EXPECT_EQ(widgetOfKind("app.tavlin.todos "), nullptr);
    EXPECT_EQ(widgetOfKind(""), nullptr);
}

} // namespace
} // namespace views
