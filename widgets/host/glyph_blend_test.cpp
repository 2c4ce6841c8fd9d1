#include "widgets/host/glyph_blend.h"

#include "widgets/host/cairo_player.h"
#include "widgets/host/host_test_support.h"
#include "widgets/host/render.h"
#include "widgets/host/shape_masks.h"
#include "widgets/host/shape_sprites.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace host {
namespace {

// Where two bitmaps of the same size differ: how many pixels, the box around them and the
// first one's two values; empty when they are the same.
std::string differences(const Raster& actual, const Raster& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return "the sizes differ";
    }
    const int stride = cairo_image_surface_get_stride(expected.surface());
    const unsigned char* a = cairo_image_surface_get_data(actual.surface());
    const unsigned char* e = cairo_image_surface_get_data(expected.surface());
    int count = 0, left = 0, right = 0, top = 0, bottom = 0;
    std::uint32_t firstActual = 0, firstExpected = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(a + std::ptrdiff_t(y) * stride);
        const auto* rowE = reinterpret_cast<const std::uint32_t*>(e + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < expected.width(); ++x) {
            if (rowA[x] == rowE[x]) {
                continue;
            }
            if (count++ == 0) {
                left = right = x;
                top = bottom = y;
                firstActual = rowA[x];
                firstExpected = rowE[x];
            }
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = y;
        }
    }
    if (count == 0) {
        return {};
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d pixels differ within x %d..%d, y %d..%d; the first holds %08x, Cairo's %08x",
                  count, left, right, top, bottom, firstActual, firstExpected);
    return text;
}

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
        EXPECT_EQ(differences(actual, expected), "") << what;
    });
    EXPECT_GT(glyphBlendUse().texts, before);
    EXPECT_LE(glyphBlendUse().bytes, kGlyphMaskBudget);
}

} // namespace
} // namespace host
