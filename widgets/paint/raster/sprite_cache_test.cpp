/*
 * Checks the cache's eviction order and byte count, its memory of keys asked about, and the region
 * tests on a real Cairo surface. No shape is drawn: sprites are filled with one value and surface
 * pixels are poked directly.
 */
#include "widgets/paint/raster/sprite_cache.h"

#include "widgets/paint/cairo_player.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// An overload beside the library's spriteOf, told apart by its arguments.
Sprite spriteOf(int width, int height, std::uint32_t value) {
    return {width, height, std::vector<std::uint32_t>(std::size_t(width) * height, value)};
}

TEST(SpriteCacheTest, KeepsWithinItsBudgetGivingUpTheLeastRecentlyUsed) {
    // Room for three sprites of 4 × 4 pixels (64 bytes each).
    SpriteCache cache(3 * 64);
    ASSERT_TRUE(cache.insert("a", spriteOf(4, 4, 1)));
    ASSERT_TRUE(cache.insert("b", spriteOf(4, 4, 2)));
    ASSERT_TRUE(cache.insert("c", spriteOf(4, 4, 3)));
    ASSERT_TRUE(cache.find("a")); // now the most recently used
    // The order before this is a, c, b, so b is given up. Without the find above, a would have
    // gone instead.
    ASSERT_TRUE(cache.insert("d", spriteOf(4, 4, 4)));
    EXPECT_FALSE(cache.find("b"));
    ASSERT_TRUE(cache.find("a"));
    EXPECT_EQ(cache.find("a")->pixels.front(), 1u);
    EXPECT_TRUE(cache.find("c") && cache.find("d"));
    EXPECT_EQ(cache.bytes(), 3u * 64);
    EXPECT_EQ(cache.size(), 3u);
    // Larger than the whole budget: not kept, and nothing is given up for it.
    EXPECT_FALSE(cache.insert("huge", spriteOf(8, 8, 5)));
    EXPECT_EQ(cache.size(), 3u);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_FALSE(cache.find("a"));
}

TEST(SpriteCacheTest, AKeyIsSeenBeforeFromItsSecondAskingOn) {
    SpriteCache cache(1024);
    EXPECT_FALSE(cache.seenBefore("ring"));
    EXPECT_TRUE(cache.seenBefore("ring"));
    EXPECT_FALSE(cache.seenBefore("dot"));
    // Clearing drops the noted keys as well as the sprites.
    cache.clear();
    EXPECT_FALSE(cache.seenBefore("ring"));
}

TEST(SpriteCacheTest, UniformPixelLooksAtEveryPixelOfTheRegion) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 8));
    cairo_surface_flush(surface.get());
    // Covers columns 2 to 11 and rows 1 to 6 of a surface that Cairo creates zeroed.
    const PixelRegion region{2, 1, 10, 6};
    ASSERT_TRUE(insideSurface(surface.get(), region));
    EXPECT_EQ(uniformPixel(surface.get(), region), std::optional<std::uint32_t>(0));
    // One pixel off in the region's last corner, then one just outside it.
    auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Column 11 of row 6 is inside the region; column 11 of row 7, used below, is just under it.
    reinterpret_cast<std::uint32_t*>(data + 6 * stride)[11] = 0xFF000000;
    EXPECT_EQ(uniformPixel(surface.get(), region), std::nullopt);
    reinterpret_cast<std::uint32_t*>(data + 6 * stride)[11] = 0;
    reinterpret_cast<std::uint32_t*>(data + 7 * stride)[11] = 0xFF000000;
    EXPECT_EQ(uniformPixel(surface.get(), region), std::optional<std::uint32_t>(0));
    // 8 + 9 = 17 columns, one more than the surface's 16.
    EXPECT_FALSE(insideSurface(surface.get(), PixelRegion{8, 1, 9, 2}));
    EXPECT_FALSE(insideSurface(surface.get(), PixelRegion{-1, 0, 2, 2}));
}

} // namespace
} // namespace host
