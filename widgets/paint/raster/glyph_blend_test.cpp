#include "widgets/paint/raster/glyph_blend.h"

#include "widgets/paint/cairo_player.h"
#include "widgets/paint/painter.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/paint/raster/raster_test_support.h"
#include "widgets/paint/raster/render_caches.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>

namespace host {
namespace {

class GlyphBlendTest : public test::FixedZone {};

// Every widget of the sample and of every hard case, at every scale: the raster player, its
// texts blended from kept coverage where the pixels below hold one value and composited from
// it elsewhere, must leave the bytes of the plain player, whose texts are composited pixel by
// pixel from coverage made afresh; and so must the raster player with blending off.
TEST_F(GlyphBlendTest, BlendedTextsLeaveThePlainPlayersBytes) {
    std::size_t blendedTexts = 0;
    test::forEachWidgetDrawing([&](const std::string& what, const views::WidgetTree& tree,
                                   WidgetFamily family, const RenderSettings& settings, int scale) {
        RenderCaches plain;
        plain.checks.blendGlyphs = false;
        const PaintList list = paintTree(tree, family, settings, plain.layout);
        const Raster expected = test::drawnPlainly(list, scale, plain.layout.shaper);
        EXPECT_EQ(test::differences(rasterize(list, scale, plain), expected), "")
            << what << ", not blended";
        EXPECT_EQ(plain.glyphs.blendedTexts(), 0u) << what;
        RenderCaches blended;
        const Raster actual =
            rasterize(paintTree(tree, family, settings, blended.layout), scale, blended);
        EXPECT_EQ(test::differences(actual, expected), "") << what;
        EXPECT_LE(blended.glyphs.bytes(), GlyphCoverage::kBudget) << what;
        blendedTexts += blended.glyphs.blendedTexts();
    });
    EXPECT_GT(blendedTexts, 0u);
}

} // namespace
} // namespace host
