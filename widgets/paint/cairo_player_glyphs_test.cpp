#include "widgets/paint/cairo_player.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host {
namespace {

// A row of "l " drawn in black on white by the plain player at `scale`, its frame at `left`
// points across: the centre of each stem in points, from the coverage of its columns (each
// run of inked columns is one stem; its centre is the coverage-weighted mean of the columns'
// centres).
std::vector<double> stemCentres(const TextStyle& style, double left, int scale) {
    TextShaper shaper;
    const TextMetrics metrics = shaper.measure(style, std::nullopt);
    PaintList list;
    list.size = {std::ceil(left + metrics.width + 4), std::ceil(metrics.height + 4)};
    list.commands = {
        FillShape{views::ShapeKind::rectangle,
                  {0, 0, list.size.width, list.size.height},
                  0,
                  {1, 1, 1, 1}},
        DrawText{{left, 2.3, metrics.width, metrics.height}, style, std::nullopt, {0, 0, 0, 1}},
    };
    const int width = static_cast<int>(list.size.width) * scale;
    const int height = static_cast<int>(list.size.height) * scale;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    playPaintList(list, cr, shaper);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<double> ink(static_cast<std::size_t>(width), 0);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            ink[std::size_t(x)] += 255 - (row[x] & 0xFF); // blue: white less the black's cover
        }
    }
    std::vector<double> centres;
    double weight = 0, moment = 0;
    for (int x = 0; x <= width; ++x) {
        const double level = x < width ? ink[std::size_t(x)] : 0;
        if (level > 0) {
            weight += level;
            moment += level * (x + 0.5);
        } else if (weight > 0) {
            centres.push_back(moment / weight / scale);
            weight = moment = 0;
        }
    }
    return centres;
}

// The gaps between neighbouring stems, their mean and their spread (standard deviation).
struct Gaps {
    double mean = 0;
    double spread = 0;
};

Gaps gapsOf(const std::vector<double>& centres) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        gaps.push_back(centres[i] - centres[i - 1]);
    }
    Gaps g;
    for (double gap : gaps) {
        g.mean += gap / static_cast<double>(gaps.size());
    }
    for (double gap : gaps) {
        g.spread += (gap - g.mean) * (gap - g.mean) / static_cast<double>(gaps.size());
    }
    g.spread = std::sqrt(g.spread);
    return g;
}

// Glyphs lie on their true positions, to an eighth of a pixel across: the stems of a row of
// "l " are evenly spaced at every scale, in the widgets' fonts, at places a fraction of a
// point apart, and their mean gap is the advance Pango set them at. (Glyphs on whole
// pixels spread the gaps by 0.44-0.49 point at scale 1 and 0.18-0.25 at scale 2.)
TEST(GlyphPlacementTest, StemsOfARowOfLettersAreEvenlySpaced) {
    using W = views::FontWeight;
    const std::pair<double, W> fonts[] = {{12.5, W::semibold}, {12.5, W::medium}, {12, W::regular},
                                          {11, W::semibold},   {10.5, W::bold},   {28, W::light}};
    // The largest spread of the gaps allowed at each scale, in points.
    constexpr double kMaxSpread[] = {0.15, 0.10, 0.10};
    for (const auto& [size, weight] : fonts) {
        TextStyle style;
        style.text = "l l l l l l l l l l l l l l l l l l l l";
        style.font.size = size;
        style.font.weight = weight;
        TextStyle pair = style;
        pair.text = "l ";
        TextShaper shaper;
        const double advance = shaper.measure(pair, std::nullopt).width;
        for (double left : {3.0, 4.45, 5.3, 7.71}) {
            for (int scale = 1; scale <= 3; ++scale) {
                const std::string what = std::to_string(size) + " pt, weight " +
                                         std::to_string(static_cast<int>(weight)) + ", at " +
                                         std::to_string(left) + " pt, scale " +
                                         std::to_string(scale);
                const std::vector<double> centres = stemCentres(style, left, scale);
                ASSERT_EQ(centres.size(), 20u) << what;
                const Gaps gaps = gapsOf(centres);
                EXPECT_LE(gaps.spread, kMaxSpread[scale - 1]) << what;
                EXPECT_NEAR(gaps.mean, advance, 0.02) << what;
            }
        }
    }
}

} // namespace
} // namespace host
