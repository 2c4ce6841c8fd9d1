#include "widgets/paint/raster/glyph_blend.h"

#include "widgets/paint/painter.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/paint/raster/raster_test_support.h"
#include "widgets/paint/raster/render_caches.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

class GlyphBlendTest : public test::FixedZone {};

// Every widget of the sample and of every hard case, at every scale, drawn with its texts
// blended must leave the bytes of Cairo's own drawing of them.
TEST_F(GlyphBlendTest, BlendedTextsLeaveTheBytesOfCairosDrawing) {
    std::size_t blendedTexts = 0;
    test::forEachWidgetDrawing([&](const std::string& what, const views::WidgetTree& tree,
                                   WidgetFamily family, const RenderSettings& settings, int scale) {
        RenderCaches plain;
        plain.checks.blendGlyphs = false;
        const Raster expected =
            rasterize(paintTree(tree, family, settings, plain.layout), scale, plain);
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
