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

// The plain player's drawing of `list` on an image surface of the bitmap's size.
Raster drawnPlainly(const PaintList& list, int scale, TextShaper& shaper) {
    SurfacePtr surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(list.size.width * scale)),
        static_cast<int>(std::ceil(list.size.height * scale))));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    playPaintList(list, cr, shaper);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return Raster(std::move(surface));
}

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
        const Raster expected = drawnPlainly(list, scale, plain.layout.shaper);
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
