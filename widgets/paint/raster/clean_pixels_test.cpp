#include "widgets/paint/raster/clean_pixels.h"

#include "widgets/paint/cairo_player.h"
#include "widgets/paint/painter.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/paint/raster/raster_test_support.h"
#include "widgets/paint/raster/render_caches.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

TEST(CleanPixelsTest, ARegionHoldsTheBackgroundUntilADrawingNotesItsPixels) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30),
                       cairo_surface_destroy);
    std::optional<CleanPixels> clean;
    clean.emplace(surface.get(), 0xFFFFFFFF);
    EXPECT_EQ(clean->backgroundOf({0, 0, 40, 30}), 0xFFFFFFFFu);

    clean->touched(PixelRegion{10, 10, 5, 5});
    struct Case {
        PixelRegion region;
        bool clean;
    };
    const Case cases[] = {
        {{0, 0, 10, 30}, true},  // ends where the drawing starts
        {{15, 10, 5, 5}, true},  // starts where it ends
        {{10, 15, 5, 5}, true},  // just below
        {{14, 14, 1, 1}, false}, // its last pixel
        {{0, 0, 11, 11}, false}, // its first
        {{5, 5, 30, 20}, false}, // around it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clean->backgroundOf(c.region).has_value(), c.clean)
            << c.region.left << "," << c.region.top << " " << c.region.width << "x"
            << c.region.height;
    }

    // A drawing that could not say where it drew leaves nothing known to be clean, until
    // the bitmap is filled again.
    clean->touched(std::nullopt);
    EXPECT_FALSE(clean->backgroundOf({30, 0, 10, 10}));
    clean.emplace(surface.get(), 0xFF000000);
    EXPECT_EQ(clean->backgroundOf({10, 10, 5, 5}), 0xFF000000u);
}

TEST(CleanPixelsTest, DeviceRegionsHoldEveryPixelARectangleReaches) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10),
                       cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, 2, 2);
    cairo_translate(cr, 0.25, 0);
    EXPECT_EQ(deviceRegion(cr, 1, 1.2, 2, 0.1, 0), (PixelRegion{2, 2, 5, 1}));
    EXPECT_EQ(deviceRegion(cr, 1, 1, 2, 2, 1), (PixelRegion{1, 1, 7, 6}));
    cairo_rotate(cr, 0.5);
    EXPECT_FALSE(deviceRegion(cr, 1, 1, 2, 2, 0));
    cairo_destroy(cr);
}

class CleanPixelsAuditTest : public test::FixedZone {};

// Every drawing on a widget's bitmap must change no pixel outside the region it notes, or a
// sprite copied in later would be taken to lie on clean background where it does not. Each
// widget is drawn three times with one shaper (directly, making the sprites, copying them),
// from the sample and from every hard case (every script, emoji, huge counts, line breaks,
// names off), at every scale; the sample in both appearances (they differ in colours, not in
// where anything lies).
TEST_F(CleanPixelsAuditTest, EveryDrawingChangesOnlyThePixelsItNotes) {
    test::forEachWidgetDrawing([](const std::string& what, const views::WidgetTree& tree,
                                  WidgetFamily family, const RenderSettings& settings, int scale) {
        RenderCaches caches;
        caches.checks.auditCleanPixels = true;
        for (int time = 0; time < 3; ++time) {
            rasterize(paintTree(tree, family, settings, caches.layout), scale, caches);
        }
        for (const std::string& failure : caches.checks.cleanPixelFailures) {
            ADD_FAILURE() << what << ": " << failure;
        }
    });
}

} // namespace
} // namespace host
