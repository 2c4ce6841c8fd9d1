#include "widgets/paint/raster/raster_player.h"

#include "widgets/paint/cairo_player.h"
#include "widgets/paint/raster/raster_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace host {
namespace {

// The picture as a bitmap was drawn before the corners came from a traced mask: the commands,
// then the four regions between the rectangle's corners and the rounded outline cleared by
// Cairo, one antialiased fill with the clear operator each (what playPaintList still does on
// an image surface). Clearing outside the whole outline in one even-odd fill is no exact
// reference: Cairo's coverage of a few pixels on the curve differs there by one level.
Raster clearedByCairo(const PaintList& list, int scale, TextShaper& shaper) {
    return test::drawnPlainly(list, scale, shaper);
}

TEST(CornerCutTest, BitmapCornersMatchCairoClearingOutsideTheOutline) {
    struct Case {
        Size size;
        double radius;
        Rgba colour;
    };
    const Case cases[] = {
        // A widget's picture with an opaque background.
        {{170, 170}, kWidgetCornerRadius, {0.9, 0.3, 0.1, 1}},
        {{364, 170}, kWidgetCornerRadius, {0.12, 0.12, 0.125, 1}},
        // A translucent fill, another radius: partly covered corner pixels scale every
        // channel, alpha too.
        {{170, 170}, 12, {0.2, 0.7, 0.4, 0.55}},
        // Too small for the continuous corner: circular corners instead.
        {{30, 20}, kWidgetCornerRadius, {0.1, 0.4, 0.95, 1}},
        // The bitmap is rounded up to whole pixels beyond the right and bottom edges.
        {{100.5, 60.25}, 9.5, {0.6, 0.1, 0.8, 1}},
    };
    RenderCaches caches;
    for (const Case& c : cases) {
        for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
            PaintList list;
            list.size = c.size;
            list.cornerRadius = c.radius;
            list.commands.push_back(FillShape{
                views::ShapeKind::rectangle, {0, 0, c.size.width, c.size.height}, 0, c.colour});
            const Raster raster = rasterize(list, scale, caches);
            const Raster expected = clearedByCairo(list, scale, caches.layout.shaper);
            EXPECT_EQ(test::differences(raster, expected), "")
                << c.size.width << "×" << c.size.height << " radius " << c.radius << " at scale "
                << scale;
        }
    }
}

// Small translucent curved shapes go through a coverage mask on a bitmap; filled or stroked,
// at every scale and on fractional positions, they must leave the bytes the direct fill does.
TEST(RasterFastPathTest, TranslucentCurvedShapesMatchTheDirectFill) {
    using views::ShapeKind;
    PaintList list;
    list.size = {120, 60};
    list.cornerRadius = kWidgetCornerRadius;
    list.commands.push_back(
        FillShape{ShapeKind::rectangle, {0, 0, 120, 60}, 0, {0.97, 0.97, 0.97, 1}});
    const Rgba faint{0.1, 0.2, 0.3, 0.42};
    list.commands.push_back(FillShape{ShapeKind::circle, {20.3, 10.6, 16, 16}, 0, faint});
    list.commands.push_back(FillShape{ShapeKind::capsule, {40.25, 12.5, 30, 11}, 0, faint});
    list.commands.push_back(
        FillShape{ShapeKind::roundedRectangle, {75.5, 8.2, 3, 30.4}, 1.5, {0.9, 0.45, 0.2, 0.6}});
    list.commands.push_back(StrokeShape{ShapeKind::circle, {20.3, 32.1, 16, 16}, 0, 1.5, faint});
    list.commands.push_back(
        StrokeShape{ShapeKind::capsule, {40.7, 33.3, 44, 22}, 0, 1, {0, 0, 0, 0.08}});
    // Too large for the mask: drawn directly on both paths.
    list.commands.push_back(FillShape{ShapeKind::circle, {88, -40, 100, 100}, 0, faint});
    RenderCaches caches;
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        const Raster raster = rasterize(list, scale, caches);
        const Raster expected = clearedByCairo(list, scale, caches.layout.shaper);
        EXPECT_EQ(test::differences(raster, expected), "") << "at scale " << scale;
    }
}

} // namespace
} // namespace host
