#include "widgets/host/glyph_blend.h"

#include "widgets/host/cairo_player.h"
#include "widgets/host/host_test_support.h"
#include "widgets/host/render.h"
#include "widgets/host/shape_masks.h"
#include "widgets/host/shape_sprites.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

class GlyphBlendTest : public test::FixedZone {
protected:
    void TearDown() override { setGlyphBlending(true); }
};

// Every widget of the sample and of every hard case, at every scale, drawn with its texts
// blended must leave the bytes of Cairo's own drawing of them.
TEST_F(GlyphBlendTest, BlendedTextsLeaveTheBytesOfCairosDrawing) {
    const std::size_t before = glyphBlendUse().texts;
    test::forEachWidgetDrawing([](const std::string& what, const views::WidgetTree& tree,
                                  WidgetFamily family, const RenderSettings& settings, int scale) {
        detail::clearShapeSprites();
        detail::clearShapeMasks();
        setGlyphBlending(false);
        TextShaper plain;
        const Raster expected = rasterize(paintTree(tree, family, settings, plain), scale, plain);
        setGlyphBlending(true);
        detail::clearShapeSprites();
        detail::clearShapeMasks();
        TextShaper blended;
        const Raster actual = rasterize(paintTree(tree, family, settings, blended), scale, blended);
        EXPECT_EQ(test::differences(actual, expected), "") << what;
    });
    EXPECT_GT(glyphBlendUse().texts, before);
    EXPECT_LE(glyphBlendUse().bytes, kGlyphMaskBudget);
}

} // namespace
} // namespace host
