/*
 * Checks flowLayout against a table of cases, each giving sizes, a width and the whole expected
 * placement, all laid out with a gap of 16.
 */
#include "widgets/board/flow_layout.h"

#include <gtest/gtest.h>

namespace {

using board::flowLayout;
using board::FlowPlacement;
using host::Size;

constexpr Size kSmall{170, 170}, kMedium{364, 170}, kLarge{364, 382};

TEST(FlowLayout, PlacesAsManyWidgetsSideBySideAsTheWidthHolds) {
    struct Case {
        const char* what;
        std::vector<Size> sizes;
        double width;
        FlowPlacement expected;
    };
    // In the case with the large one first, the small one starts at 364 + 16 = 380 and the next
    // row at 382 + 16 = 398, so the extent is 380 + 170 = 550 by 398 + 170 = 568.
    const Case cases[] = {
        {"nothing", {}, 500, {{}, {0, 0}}},
        {"two small side by side, exactly wide enough",
         {kSmall, kSmall},
         356,
         {{{0, 0}, {186, 0}}, {356, 170}}},
        {"two small, a point too narrow: one above the other",
         {kSmall, kSmall},
         355,
         {{{0, 0}, {0, 186}}, {170, 356}}},
        {"a large one sets its row's height; the next row starts below it",
         {kLarge, kSmall, kMedium},
         560,
         {{{0, 0}, {380, 0}, {0, 398}}, {550, 568}}},
        {"four small in two rows of two, then a medium",
         {kSmall, kSmall, kSmall, kSmall, kMedium},
         400,
         {{{0, 0}, {186, 0}, {0, 186}, {186, 186}, {0, 372}}, {364, 542}}},
        {"wider than the width: a row of its own, not cut",
         {kSmall, kLarge, kSmall},
         200,
         {{{0, 0}, {0, 186}, {0, 584}}, {364, 754}}},
        {"all in one row when the window is wide",
         {kMedium, kSmall, kSmall, kLarge},
         2000,
         {{{0, 0}, {380, 0}, {566, 0}, {752, 0}}, {1116, 382}}},
    };
    for (const Case& c : cases) {
        // Compares origins and extent together and exactly; the whole numbers used here add up
        // without rounding.
        EXPECT_EQ(flowLayout(c.sizes, c.width, 16), c.expected) << c.what;
    }
}

} // namespace
