#include "widgets/paint/cairo_player.h"
#include "widgets/paint/painter.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/paint/raster/raster_test_support.h"
#include "widgets/paint/raster/render_caches.h"
#include "widgets/timeline/intents.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace host {
namespace {

class RasterSpritesTest : public test::FixedZone {};

// Shapes and texts drawn again come from the sprites their caches keep. Every widget of the
// sample and of every hard case drawn a first time (directly), a second (making the sprites)
// and a third (copying them) must leave the bytes of fresh caches that draw it afresh.
TEST_F(RasterSpritesTest, DrawingAgainFromSpritesLeavesTheSameBytes) {
    std::size_t shapeSprites = 0, shapeMasks = 0;
    test::forEachWidgetDrawing([&](const std::string& what, const views::WidgetTree& tree,
                                   WidgetFamily family, const RenderSettings& settings, int scale) {
        RenderCaches fresh;
        const Raster expected =
            rasterize(paintTree(tree, family, settings, fresh.layout), scale, fresh);
        RenderCaches kept;
        for (int time = 1; time <= 3; ++time) {
            const Raster again =
                rasterize(paintTree(tree, family, settings, kept.layout), scale, kept);
            EXPECT_EQ(test::differences(again, expected), "") << what << ", drawing " << time;
        }
        const RenderCaches::Usage use = kept.usage();
        EXPECT_GT(use.lineSprites.sprites, 0u) << what;
        EXPECT_LE(use.shapeSprites.bytes, detail::kShapeSpriteBudget) << what;
        EXPECT_LE(use.shapeMasks.bytes, detail::kShapeMaskBudget) << what;
        shapeSprites += use.shapeSprites.sprites;
        shapeMasks += use.shapeMasks.sprites;
    });
    EXPECT_GT(shapeSprites, 0u);
    EXPECT_GT(shapeMasks, 0u); // the sort widget's button outline
}

// A translucent outline over pixels of many values (stripes below it) is blended through the
// mask kept for it from its second drawing on: at places a fraction of a pixel
// apart, each drawing must leave the bytes Cairo's own fill leaves.
TEST_F(RasterSpritesTest, OutlinesThroughKeptMasksLeaveTheBytesOfCairosFill) {
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        for (int step = 0; step < 8; ++step) {
            const double x = 10 + step * 0.29;
            PaintList list;
            list.size = {120, 50};
            std::vector<PaintCommand> commands(15);
            commands[0] = FillShape{views::ShapeKind::rectangle, {0, 0, 120, 50}, 0, {1, 1, 1, 1}};
            for (int stripe = 0; stripe < 12; ++stripe) {
                commands[std::size_t(stripe) + 1] = FillShape{
                    views::ShapeKind::rectangle, {stripe * 10.0, 0, 5, 50}, 0, {0.2, 0.5, 0.8, 1}};
            }
            commands[13] =
                StrokeShape{views::ShapeKind::capsule, {x, 12.4, 90, 22}, 0, 1, {0, 0, 0, 0.3}};
            commands[14] = FillShape{
                views::ShapeKind::roundedRectangle, {x + 4, 30, 60, 12}, 6, {0.9, 0.1, 0.1, 0.5}};
            list.commands = std::move(commands);
            std::string what = "at scale ";
            what += std::to_string(scale);
            what += ", ";
            what += std::to_string(x);
            what += " pt across";
            SurfacePtr plain(
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120 * scale, 50 * scale));
            cairo_t* cr = cairo_create(plain.get());
            cairo_scale(cr, scale, scale);
            RenderCaches caches;
            playPaintList(list, cr, caches.layout.shaper);
            cairo_destroy(cr);
            cairo_surface_flush(plain.get());
            const Raster expected(std::move(plain));
            for (int time = 1; time <= 3; ++time) {
                EXPECT_EQ(test::differences(rasterize(list, scale, caches), expected), "")
                    << what << ", drawing " << time;
            }
            EXPECT_EQ(caches.shapeMasks.size(), 2u) << what;
        }
    }
}

// After a to-do is ticked, the caches that drew the widget before draws it again with the
// rows below moved up: every to-dos widget must leave the bytes of a fresh drawing.
TEST_F(RasterSpritesTest, DrawingAfterATickLeavesTheBytesOfAFreshDrawing) {
    model::WidgetSnapshot ticked = timeline::sampleSnapshot(test::fixedNow());
    timeline::markDone(ticked, ticked.todos.front().id);
    const timeline::Entry before{test::fixedNow(), timeline::sampleSnapshot(test::fixedNow())};
    const timeline::Entry after{test::fixedNow(), std::move(ticked)};
    const views::WidgetDescription& todos = *views::widgetOfKind("app.tavlin.todos");
    for (WidgetFamily family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            RenderSettings settings;
            settings.appearance = appearance;
            for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
                const std::string what =
                    std::string(familyName(family)) + " at scale " + std::to_string(scale);
                RenderCaches fresh;
                const Raster expected =
                    rasterize(paintTree(todos.view(after, family), family, settings, fresh.layout),
                              scale, fresh);
                RenderCaches kept;
                for (int time = 0; time < 2; ++time) {
                    rasterize(paintTree(todos.view(before, family), family, settings, kept.layout),
                              scale, kept);
                }
                const Raster again =
                    rasterize(paintTree(todos.view(after, family), family, settings, kept.layout),
                              scale, kept);
                EXPECT_EQ(test::differences(again, expected), "") << what;
            }
        }
    }
}

// A board's rows move down or up by fractions of a pixel when a to-do above them goes. Each
// text below, drawn twice at one place and then, with the same caches, at places a fraction
// of a pixel apart, must leave the bytes fresh caches leave there: texts whose glyphs all
// sit on one baseline come from one sprite moved by whole pixels, and the others (marks moved
// up or down by the shaper, a box for a missing glyph, two lines) are drawn again.
TEST_F(RasterSpritesTest, TextsMovedByFractionsOfAPixelLeaveTheSameBytes) {
    struct Case {
        std::string_view what;
        std::string text;
        std::optional<double> wrapWidth;
        bool oneSprite; // the text moves by whole pixels only
    };
    const Case cases[] = {
        {"Latin", "Share the pricing draft", std::nullopt, true},
        {"emoji", "Launch \U0001F469\u200D\U0001F4BB \U0001F44D\U0001F3FD", std::nullopt, true},
        {"Arabic with marks",
         "\u0628\u0650\u0633\u0652\u0645\u0650 "
         "\u0627\u0644\u0644\u0651\u064e\u0647\u0650",
         std::nullopt, false},
        {"Thai", "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 \u0e17\u0e35\u0e48\u0e19\u0e35\u0e48",
         std::nullopt, false},
        {"combining marks", "x\u0332\u0305y\u20dd e\u0301\u0323", std::nullopt, false},
        {"unassigned code points", "\u0378\u0379 unknown", std::nullopt, false},
        {"two lines", "Reply about the contract before Friday", 90.0, false},
    };
    for (const Case& c : cases) {
        for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
            RenderCaches kept;
            DrawText text;
            text.style.text = c.text;
            text.style.font.size = 12.5;
            text.wrapWidth = c.wrapWidth;
            text.colour = {0.1, 0.2, 0.3, 1};
            const TextMetrics metrics = kept.layout.shaper.measure(text.style, c.wrapWidth);
            text.frame = {5.3, 4, metrics.width, metrics.height};
            PaintList list;
            list.size = {200, 40 + metrics.height};
            list.commands = {
                FillShape{
                    views::ShapeKind::rectangle, {0, 0, 200, 40 + metrics.height}, 0, {1, 1, 1, 1}},
                text};
            for (int time = 0; time < 2; ++time) {
                rasterize(list, scale, kept);
            }
            std::size_t sprites = kept.lineSprites.size();
            for (int step = 1; step <= 40; ++step) {
                const double down = 4 + step * 0.37 / scale;
                std::get<DrawText>(list.commands[1]).frame.y = down;
                RenderCaches fresh;
                const Raster expected = rasterize(list, scale, fresh);
                EXPECT_EQ(test::differences(rasterize(list, scale, kept), expected), "")
                    << c.what << " at scale " << scale << ", " << down << " pt down";
            }
            if (c.oneSprite) {
                EXPECT_EQ(kept.lineSprites.size(), sprites) << c.what << " at scale " << scale;
            }
        }
    }
}

// The pixels of `raster` in `region`, row after row.
std::vector<std::uint32_t> pixelsIn(const Raster& raster, const PixelRegion& region) {
    cairo_surface_flush(raster.surface());
    const int stride = cairo_image_surface_get_stride(raster.surface());
    const unsigned char* data = cairo_image_surface_get_data(raster.surface());
    std::vector<std::uint32_t> pixels(std::size_t(region.width) * std::size_t(region.height));
    for (int y = 0; y < region.height; ++y) {
        std::memcpy(&pixels[std::size_t(y) * std::size_t(region.width)],
                    data + std::ptrdiff_t(region.top + y) * stride + region.left * 4,
                    std::size_t(region.width) * 4);
    }
    return pixels;
}

// Tick rings and project badges lie on whole pixels: at 40 places a fraction of a pixel
// apart, each must leave the pixels the first one left (read from the pixel its bounds start
// on), drawn afresh; and drawn from the process's sprites, the bytes of a fresh drawing,
// every place after the first two copied from the one sprite. Opaque and translucent shapes
// take different paths through Cairo (a translucent one is filled through a mask); a shape of
// 13.5 points is a fraction of a pixel across at scales 1 and 3.
TEST_F(RasterSpritesTest, RingsAndBadgesAFractionOfAPixelApartLeaveTheSamePixels) {
    struct Case {
        std::string_view what;
        views::ShapeKind kind;
        double size;
        double cornerRadius;
        std::optional<double> lineWidth; // none: filled
        Rgba colour;
    };
    const Case cases[] = {
        {"translucent ring", views::ShapeKind::circle, 16, 0, 1.5, {0, 0, 0, 0.42}},
        {"opaque ring", views::ShapeKind::circle, 16, 0, 1.5, {0.2, 0.4, 0.9, 1}},
        {"ring of odd size", views::ShapeKind::circle, 13.5, 0, 1, {0, 0, 0, 0.42}},
        {"opaque badge",
         views::ShapeKind::roundedRectangle,
         11,
         3,
         std::nullopt,
         {0.9, 0.4, 0.2, 1}},
        {"translucent badge of odd size",
         views::ShapeKind::roundedRectangle,
         13.5,
         4,
         std::nullopt,
         {0.1, 0.5, 0.6, 0.6}},
    };
    for (const Case& c : cases) {
        for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
            const std::string what = std::string(c.what) + " at scale " + std::to_string(scale);
            PaintList list;
            list.size = {60, 60};
            list.commands = {
                FillShape{views::ShapeKind::rectangle, {0, 0, 60, 60}, 0, {1, 1, 1, 1}},
                FillShape{}};
            auto shapeAt = [&](double down) {
                const Rect rect{5.3, down, c.size, c.size};
                if (c.lineWidth) {
                    list.commands[1] =
                        StrokeShape{c.kind, rect, c.cornerRadius, *c.lineWidth, c.colour};
                } else {
                    list.commands[1] = FillShape{c.kind, rect, c.cornerRadius, c.colour};
                }
                const int across = static_cast<int>(std::ceil(c.size * scale)) + 2;
                return PixelRegion{static_cast<int>(std::round(5.3 * scale)) - 1,
                                   static_cast<int>(std::round(down * scale)) - 1, across, across};
            };
            RenderCaches caches;
            const std::vector<std::uint32_t> first =
                pixelsIn(rasterize(list, scale, caches), shapeAt(4));
            for (int step = 0; step <= 40; ++step) {
                const double down = 4 + step * 0.37 / scale;
                const PixelRegion shape = shapeAt(down);
                caches.shapeSprites.clear();
                const Raster fresh = rasterize(list, scale, caches);
                EXPECT_EQ(pixelsIn(fresh, shape), first) << what << ", " << down << " pt down";
                for (int time = 0; time < 2; ++time) {
                    shapeAt(4);
                    rasterize(list, scale, caches);
                }
                shapeAt(down);
                EXPECT_EQ(test::differences(rasterize(list, scale, caches), fresh), "")
                    << what << ", " << down << " pt down";
                EXPECT_EQ(caches.shapeSprites.size(), 1u) << what;
            }
        }
    }
}

} // namespace
} // namespace host
