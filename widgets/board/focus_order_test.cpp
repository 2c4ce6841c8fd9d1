/*
 * Runs nextFocus through a table of single steps over one set of counts, then through its empty
 * and one-target cases, and checks how keptFocus clamps. All of it is plain arithmetic, so no
 * window is needed.
 */
#include "widgets/board/focus_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using board::FocusPosition;
using board::keptFocus;
using board::nextFocus;

TEST(FocusOrder, TabAndShiftTabWalkEveryWidgetsTargetsAndWrapAround) {
    // A widget of 2 targets, one with none, one of 3.
    const std::vector<std::size_t> counts = {2, 0, 3};
    struct Case {
        std::optional<FocusPosition> from;
        bool forward;
        std::optional<FocusPosition> to;
    };
    // With these counts the running numbers are 0 and 1 for widget 0, and 2 to 4 for widget 2;
    // widget 1 takes up none.
    const Case cases[] = {
        {std::nullopt, true, FocusPosition{0, 0}},
        {std::nullopt, false, FocusPosition{2, 2}},
        {FocusPosition{0, 0}, true, FocusPosition{0, 1}},
        {FocusPosition{0, 1}, true, FocusPosition{2, 0}}, // past the widget without targets
        {FocusPosition{2, 0}, false, FocusPosition{0, 1}},
        {FocusPosition{2, 2}, true, FocusPosition{0, 0}}, // around
        {FocusPosition{0, 0}, false, FocusPosition{2, 2}},
        // A position that is gone (its widget lost targets) starts again at an end.
        {FocusPosition{0, 5}, true, FocusPosition{0, 0}},
        {FocusPosition{7, 0}, false, FocusPosition{2, 2}},
    };
    for (const Case& c : cases) {
        // The 99s only mark "from nowhere" in the failure message.
        EXPECT_EQ(nextFocus(counts, c.from, c.forward), c.to)
            << (c.from ? c.from->widget : 99) << ":" << (c.from ? c.from->target : 99) << " "
            << c.forward;
    }
}

TEST(FocusOrder, NothingToReachGivesNoFocusAndOneTargetKeepsIt) {
    EXPECT_EQ(nextFocus(std::vector<std::size_t>{}, std::nullopt, true), std::nullopt);
    EXPECT_EQ(nextFocus(std::vector<std::size_t>{0, 0}, FocusPosition{0, 0}, false), std::nullopt);
    // One target steps onto itself, since (0 + 1) % 1 is 0.
    EXPECT_EQ(nextFocus(std::vector<std::size_t>{0, 1}, FocusPosition{1, 0}, true),
              (FocusPosition{1, 0}));
}

TEST(FocusOrder, FocusStaysInPlaceWhenAWidgetsTargetsAreMadeAgain) {
    EXPECT_EQ(keptFocus(1, 4), 1u);
    // Index 3 is one past the end of three targets, so it clamps to 2.
    EXPECT_EQ(keptFocus(3, 3), 2u) << "the last to-do was ticked: the one above it";
    EXPECT_EQ(keptFocus(0, 0), std::nullopt);
}

} // namespace
