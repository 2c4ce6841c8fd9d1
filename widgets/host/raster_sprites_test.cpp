#include "widgets/host/cairo_player.h"
#include "widgets/host/host_test_support.h"
#include "widgets/host/line_sprites.h"
#include "widgets/host/render.h"
#include "widgets/host/shape_sprites.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>

namespace host {
namespace {

// The first pixel where two bitmaps of the same size differ; empty when none does.
std::string firstDifference(const Raster& actual, const Raster& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return "the sizes differ";
    }
    const int stride = cairo_image_surface_get_stride(expected.surface());
    const unsigned char* a = cairo_image_surface_get_data(actual.surface());
    const unsigned char* e = cairo_image_surface_get_data(expected.surface());
    for (int y = 0; y < expected.height(); ++y) {
        if (std::memcmp(a + std::ptrdiff_t(y) * stride, e + std::ptrdiff_t(y) * stride,
                        std::size_t(expected.width()) * 4) != 0) {
            return "row " + std::to_string(y) + " differs";
        }
    }
    return {};
}

class RasterSpritesTest : public test::FixedZone {};

// Shapes and texts drawn again come from sprites: the process's for shapes, the shaper's for
// texts. Every sample widget drawn a first time (directly), a second (making the sprites) and
// a third (copying them) must leave the bytes of a process and a shaper that draw it afresh.
TEST_F(RasterSpritesTest, DrawingAgainFromSpritesLeavesTheSameBytes) {
    const timeline::Entry entry{test::fixedNow(), timeline::sampleSnapshot(test::fixedNow())};
    const std::string_view kinds[] = {"app.tavlin.todos", "app.tavlin.meetings", "app.tavlin.sort"};
    const WidgetFamily families[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                     WidgetFamily::systemLarge};
    for (std::string_view kind : kinds) {
        for (WidgetFamily family : families) {
            const views::WidgetTree tree = views::widgetOfKind(kind)->view(entry, family);
            for (Appearance appearance : {Appearance::light, Appearance::dark}) {
                RenderSettings settings;
                settings.appearance = appearance;
                for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
                    const std::string what = std::string(kind) + " " +
                                             std::string(familyName(family)) + " at scale " +
                                             std::to_string(scale);
                    detail::clearShapeSprites();
                    TextShaper fresh;
                    const Raster expected =
                        rasterize(paintTree(tree, family, settings, fresh), scale, fresh);
                    TextShaper kept;
                    for (int time = 1; time <= 3; ++time) {
                        const Raster again =
                            rasterize(paintTree(tree, family, settings, kept), scale, kept);
                        EXPECT_EQ(firstDifference(again, expected), "")
                            << what << ", drawing " << time;
                    }
                    EXPECT_GT(kept.lineSprites().size(), 0u) << what;
                }
            }
        }
    }
    EXPECT_GT(detail::shapeSpriteUse().sprites, 0u);
    EXPECT_LE(detail::shapeSpriteUse().bytes, detail::kShapeSpriteBudget);
}

} // namespace
} // namespace host
