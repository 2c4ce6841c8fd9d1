/*
 * Draws sample widgets and hand-built paint lists with the real layout and drawing code, then
 * checks pixels, written files and a golden dump. Layout works in points, and tests find a pixel
 * by multiplying a point by the scale. Hand-built lists skip layout, so those tests pin down the
 * drawing step alone. The fixture's caches serve both layout and rasterizing within a test. File
 * tests use temporary paths named after the process id, and one of them lowers the file size limit
 * to make a write fail midway.
 */
#include "widgets/host/host_test_support.h"
#include "widgets/host/render.h"
#include "widgets/layout/layout.h"
#include "widgets/paint/cairo_player.h"
#include "widgets/paint/painter.h"
#include "widgets/views/sort_view.h"
#include "widgets/views/todos_view.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace host {
namespace {

namespace fs = std::filesystem;
using test::nodesOf;
using test::textNode;

// The largest difference in a single colour channel. Alpha is left out, so a test that cares about
// it must check it separately.
double distance(const Rgba& a, const Rgba& b) {
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

class RenderTest : public test::FixedZone {
protected:
    void SetUp() override {
        test::FixedZone::SetUp();
        const timeline::Entry entry{test::fixedNow(), timeline::sampleSnapshot(test::fixedNow())};
        medium_ = views::TodosView(entry, WidgetFamily::systemMedium);
    }
    Raster draw(const views::WidgetTree& tree, WidgetFamily family, Appearance appearance,
                int scale) {
        RenderSettings settings;
        settings.appearance = appearance;
        return rasterize(paintTree(tree, family, settings, caches_.layout), scale, caches_);
    }

    // GoogleTest builds a new fixture for each test, so these caches are shared by the draws of
    // one test and not between tests.
    RenderCaches caches_;
    views::WidgetTree medium_;
};

TEST_F(RenderTest, PicturesHaveTheFamilySizeTimesTheScale) {
    struct Case {
        WidgetFamily family;
        int scale;
        int width;
        int height;
    };
    // The sizes are points times scale: medium is 364 by 170 points, so scale 2 gives 728 by 340,
    // and large is 364 by 382, so scale 3 gives 1092 by 1146.
    const Case cases[] = {{WidgetFamily::systemSmall, 1, 170, 170},
                          {WidgetFamily::systemMedium, 2, 728, 340},
                          {WidgetFamily::systemLarge, 3, 1092, 1146},
                          {WidgetFamily::systemSmall, 9, 510, 510}}; // clamped to 3
    for (const Case& c : cases) {
        const timeline::Entry entry{test::fixedNow(), timeline::sampleSnapshot(test::fixedNow())};
        const Raster raster =
            draw(views::TodosView(entry, c.family), c.family, Appearance::light, c.scale);
        EXPECT_EQ(raster.width(), c.width);
        EXPECT_EQ(raster.height(), c.height);
    }
}

TEST_F(RenderTest, BackgroundFollowsTheAppearanceInsideRoundedCorners) {
    const Rgba dark{0x1E / 255.0, 0x1E / 255.0, 0x1F / 255.0, 1};
    for (auto [appearance, background] :
         {std::pair{Appearance::light, Rgba{1, 1, 1, 1}}, std::pair{Appearance::dark, dark}}) {
        const Raster raster = draw(medium_, WidgetFamily::systemMedium, appearance, 2);
        EXPECT_EQ(raster.pixel(0, 0).alpha, 0); // cut off by the corner
        EXPECT_EQ(raster.pixel(727, 339).alpha, 0);
        // At scale 2 this is the point (2, 85), halfway down the picture, where the edge is
        // straight and the rounded corners do not reach.
        EXPECT_LT(distance(raster.pixel(4, 170), background), 0.01); // on the left edge
        EXPECT_LT(distance(raster.pixel(300, 320), background), 0.01);
        // The distance above ignores alpha, so opacity needs its own check.
        EXPECT_EQ(raster.pixel(300, 320).alpha, 1);
    }
}

TEST_F(RenderTest, MarkDotAndLateLabelShowTheirColoursWhereLayoutPutsThem) {
    // The test paints this very layout instead of calling draw, so the frames it reads and the
    // pixels it samples come from the same positions.
    const LayoutTree layout = layoutWidget(medium_, WidgetFamily::systemMedium, caches_.layout);
    const int scale = 2;
    const Raster raster = rasterize(paintWidget(layout, Appearance::light), scale, caches_);

    // The Mark's two circles: the body and the dot, 4 points wide, centred at (11.5, 5.5).
    const auto shapes = nodesOf<views::Shape>(layout.root.children[0]);
    // Stops the test before shapes[1] is read if the Mark has fewer shapes.
    ASSERT_GE(shapes.size(), 2u);
    const Rect dot = shapes[1]->frame;
    const Point dotCentre = test::centre(dot);
    EXPECT_EQ(dotCentre.x - shapes[0]->frame.x, 11.5);
    EXPECT_EQ(dotCentre.y - shapes[0]->frame.y, 5.5);
    const Rgba markDot{1.0, 0.36, 0.24, 1};
    EXPECT_LT(distance(raster.pixel(static_cast<int>(dotCentre.x * scale),
                                    static_cast<int>(dotCentre.y * scale)),
                       markDot),
              0.02);
    const Rgba markBody{0.13, 0.13, 0.15, 1};
    // This spot is 7.5 points left of the dot's centre and 4.5 below it, well outside the dot's
    // radius of 2, so it shows the body.
    EXPECT_LT(distance(raster.pixel(static_cast<int>((shapes[0]->frame.x + 4) * scale),
                                    static_cast<int>((shapes[0]->frame.y + 10) * scale)),
                       markBody),
              0.02);

    // The late due label is drawn in red: its strokes hold pixels of that colour, and no
    // pixel of it is anything but red over white.
    const LayoutNode* late = textNode(layout.root, "Yesterday");
    ASSERT_TRUE(late);
    const Rgba red{0.84, 0.33, 0.30, 1};
    int redPixels = 0;
    // The start is cut down to a whole pixel while the end is compared as a fraction, so rows that
    // the frame covers only in part are scanned too.
    for (int y = static_cast<int>(late->frame.y * scale); y < late->frame.maxY() * scale; ++y) {
        for (int x = static_cast<int>(late->frame.x * scale); x < late->frame.maxX() * scale; ++x) {
            // The tolerance admits pixels that the stroke covers almost fully. At half coverage
            // over white, green would be about 0.67 instead of 0.33, far beyond 0.04.
            if (distance(raster.pixel(x, y), red) < 0.04) {
                ++redPixels;
            }
        }
    }
    EXPECT_GT(redPixels, 50);
    // The label of "Today" is amber, not red.
    const LayoutNode* soon = textNode(layout.root, "Today");
    ASSERT_TRUE(soon);
    int redInSoon = 0;
    for (int y = static_cast<int>(soon->frame.y * scale); y < soon->frame.maxY() * scale; ++y) {
        for (int x = static_cast<int>(soon->frame.x * scale); x < soon->frame.maxX() * scale; ++x) {
            if (distance(raster.pixel(x, y), red) < 0.04) {
                ++redInSoon;
            }
        }
    }
    // Shows that the colour test above can tell the two labels apart, and that red does not spread
    // to a due date that is not late.
    EXPECT_EQ(redInSoon, 0);
}

TEST_F(RenderTest, PaintListsOfBothAppearances) {
    // The small sort widget of the sample: a capsule in ink with windowBackground text, the
    // Mark, and texts in ink and its opacities, resolved once for light and once for dark.
    const timeline::Entry entry{test::fixedNow(), timeline::sampleSnapshot(test::fixedNow())};
    const views::WidgetTree tree = views::SortView(entry, WidgetFamily::systemSmall);
    // Both dumps go into one string, light first, so the order of the loop is part of what the
    // golden file holds.
    std::string dump;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        RenderSettings settings;
        settings.appearance = appearance;
        dump += dumpPaintList(paintTree(tree, WidgetFamily::systemSmall, settings, caches_.layout));
    }
    EXPECT_TRUE(test::matchesGolden("sort_small.paint", dump));
}

// A circle in a 20 by 20 picture has radius 10 around (10, 10). The centre of pixel (1, 1) lies
// about 12 away, so it must be empty, while that of (10, 1) lies about 8.5 away and must be full.
TEST_F(RenderTest, CornersTooLargeForThePictureBecomeCircular) {
    PaintList list;
    list.size = {20, 20};
    list.cornerRadius = kWidgetCornerRadius;
    list.commands.push_back(
        FillShape{views::ShapeKind::rectangle, {0, 0, 20, 20}, 0, {1, 0, 0, 1}});
    const Raster raster = rasterize(list, 1, caches_);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{19, 0}, std::pair{18, 18}}) {
        EXPECT_EQ(raster.pixel(x, y).alpha, 0) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{10, 10}, std::pair{10, 1}, std::pair{1, 10}, std::pair{18, 10}}) {
        EXPECT_EQ(raster.pixel(x, y).alpha, 1) << x << "," << y;
    }
}

// A 2-wide stroke on a square from 2 to 12 fills pixels 2 and 3 on the left and 10 and 11 on the
// right. Were it centred on the edge, pixels 1 and 12 would be painted and 3 would not.
TEST_F(RenderTest, StrokesLieInsideTheShapesEdge) {
    PaintList list;
    list.size = {20, 20};
    list.commands.push_back(
        StrokeShape{views::ShapeKind::rectangle, {2, 2, 10, 10}, 0, 2, Rgba{0, 0, 1, 1}});
    const Raster raster = rasterize(list, 1, caches_);
    EXPECT_EQ(raster.pixel(1, 6).alpha, 0);
    EXPECT_EQ(raster.pixel(2, 6), (Rgba{0, 0, 1, 1}));
    EXPECT_EQ(raster.pixel(3, 6), (Rgba{0, 0, 1, 1}));
    EXPECT_EQ(raster.pixel(4, 6).alpha, 0);
    EXPECT_EQ(raster.pixel(11, 6), (Rgba{0, 0, 1, 1}));
    EXPECT_EQ(raster.pixel(12, 6).alpha, 0);
}

TEST(ColourTest, TokensResolveForEachAppearance) {
    using views::Colour;
    using views::ColourToken;
    struct Case {
        Colour colour;
        Appearance appearance;
        Rgba expected;
    };
    const double ec = 0xEC / 255.0, g32 = 0x32 / 255.0;
    // The withOpacity case expects 0.3, not 0.3 times ink's own 0.847: the given opacity replaces
    // the token's alpha.
    const Case cases[] = {
        {ColourToken::ink, Appearance::light, {0, 0, 0, 0.847}},
        {ColourToken::ink, Appearance::dark, {1, 1, 1, 0.847}},
        {ColourToken::inkMuted, Appearance::dark, {1, 1, 1, 0.62}},
        {ColourToken::inkLine, Appearance::light, {0, 0, 0, 0.08}},
        {ColourToken::windowBackground, Appearance::light, {ec, ec, ec, 1}},
        {ColourToken::windowBackground, Appearance::dark, {g32, g32, g32, 1}},
        {ColourToken::white, Appearance::dark, {1, 1, 1, 1}},
        {ColourToken::amberTint, Appearance::dark, {0.93, 0.55, 0.13, 0.14}},
        {Colour(ColourToken::ink).withOpacity(0.3), Appearance::light, {0, 0, 0, 0.3}},
        {Colour::palette(2), Appearance::dark, {0.90, 0.45, 0.20, 1}},
    };
    for (const Case& c : cases) {
        const Rgba got = resolveColour(c.colour, c.appearance);
        EXPECT_LT(distance(got, c.expected), 1e-9);
        EXPECT_NEAR(got.alpha, c.expected.alpha, 1e-9);
    }
}

TEST_F(RenderTest, WritesPngAndSvgFilesAndReportsWhatItCannotWrite) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("tavlin-host-render-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    RenderSettings settings;
    settings.scale = 1;
    ASSERT_TRUE(renderToFile(medium_, WidgetFamily::systemMedium, settings,
                             (dir / "w.png").string(), caches_));
    std::ifstream png(dir / "w.png", std::ios::binary);
    // A PNG holds its width at byte 16 and its height at byte 20, so 24 bytes reach exactly to the
    // end of both.
    char header[24] = {};
    png.read(header, sizeof header);
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // Reads a big-endian number. The casts matter where char is signed: the height 170 is the byte
    // 0xAA, which would otherwise widen to a negative number and set all the upper bits.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) |
               static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 364);
    EXPECT_EQ(be32(20), 170);

    ASSERT_TRUE(renderToFile(medium_, WidgetFamily::systemMedium, settings,
                             (dir / "w.svg").string(), caches_));
    std::stringstream svg;
    svg << std::ifstream(dir / "w.svg").rdbuf();
    EXPECT_NE(svg.str().find("<svg"), std::string::npos);
    // The SVG's width is in points, the same 364 as the medium widget's.
    EXPECT_NE(svg.str().find("width=\"364px\""), std::string::npos);

    // The folder "missing" does not exist, and the writers must report that instead of creating
    // it.
    EXPECT_FALSE(renderToFile(medium_, WidgetFamily::systemMedium, settings,
                              (dir / "missing" / "w.png").string(), caches_));
    EXPECT_FALSE(renderToFile(medium_, WidgetFamily::systemMedium, settings,
                              (dir / "missing" / "w.svg").string(), caches_));
    // Refused for its extension, although the folder can be written.
    EXPECT_FALSE(renderToFile(medium_, WidgetFamily::systemMedium, settings,
                              (dir / "w.jpg").string(), caches_));
    fs::remove_all(dir);
}

// Files may grow to `bytes` while it lives, as on a disk that is nearly full: a write beyond
// fails (EFBIG) instead of stopping the process.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, since SIGXFSZ ends the process by default.
    // std::signal returns the earlier handler, which is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) : ignored_(std::signal(SIGXFSZ, SIG_IGN)) {
        if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) {
            ADD_FAILURE() << "getrlimit";
        }
        rlimit cut = saved_;
        // Lowers the soft limit alone. The hard limit stays, so an unprivileged process can raise
        // the soft one again afterwards.
        cut.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &cut) != 0) {
            ADD_FAILURE() << "setrlimit";
        }
    }
    // Undoes the constructor in reverse: the limit goes back up before the signal gets its old
    // handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, ignored_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another guard is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*ignored_)(int);
};

// A picture replaces the file at its path only when it was written whole: cut short, the old
// file stays byte for byte, nothing else is left in the folder and the error says why.
TEST_F(RenderTest, PicturesReplaceTheOldFileOnlyWhenWrittenWhole) {
    const fs::path dir =
        fs::temp_directory_path() / ("tavlin-host-replace-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, because the test counts the
    // files in this folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const PaintList list =
        paintTree(medium_, WidgetFamily::systemMedium, RenderSettings{}, caches_.layout);
    using Write = std::function<platform::Result<void, std::string>(const std::string&)>;
    const std::pair<std::string, Write> writers[] = {
        {"w.png", [&](const std::string& path) { return writePng(list, 2, path, caches_); }},
        {"w.svg",
         [&](const std::string& path) { return writeSvg(list, path, caches_.layout.shaper); }},
    };
    auto contents = [](const fs::path& path) {
        std::stringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        return bytes.str();
    };
    // Must be smaller than either finished picture, or the write would not be cut short; the size
    // check after the whole write confirms it.
    constexpr rlim_t kLimit = 2048;
    for (const auto& [name, write] : writers) {
        const std::string path = (dir / name).string();
        const std::string old(3000, 'o');
        // The old content is written before the limit applies, since its 3000 bytes would not fit
        // under 2048.
        std::ofstream(path, std::ios::binary) << old;
        {
            // Lives just for this block, so the second write below runs under the normal limit.
            const FileSizeLimit limit(kLimit);
            const auto cut = write(path);
            ASSERT_FALSE(cut) << name;
            EXPECT_EQ(cut.error(), "cannot write " + path + ": file too large");
        }
        const std::string left = contents(path);
        EXPECT_TRUE(left == old) << name << ": " << left.size() << " bytes, not the old "
                                 << old.size() << ", begin " << left.substr(0, 16);
        // One entry means that the failed write left no partial or temporary file beside the old
        // picture.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << name;

        const auto whole = write(path);
        ASSERT_TRUE(whole) << whole.error();
        const std::string drawn = contents(path);
        EXPECT_GT(drawn.size(), kLimit) << name;
        EXPECT_EQ(drawn.substr(0, 4), name.ends_with(".png") ? "\x89PNG" : "<?xm") << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << name;
        // Empties the folder for the next writer, whose count must again be one.
        fs::remove(path);
    }
    fs::remove_all(dir);
}

// Hairlines land on whole device pixels: at every scale a 1-point divider at a fractional
// position covers exactly `scale` rows in its full colour with the background right above and
// below, and a 1-point outline likewise.
TEST_F(RenderTest, HairlinesAndStrokesCoverWholePixelRows) {
    const Rgba white{1, 1, 1, 1};
    // inkLine (black at 0.08) over white.
    const Rgba line{0.92, 0.92, 0.92, 1};
    // Turns a column of pixels into text: '.' for the background, '#' for the full line colour and
    // '?' for anything between. A row half covered by the line would be 0.96, which is 0.04 from
    // both colours and so becomes '?'.
    auto rowsOf = [&](const Raster& raster, int x, int from, int to) {
        std::string rows;
        for (int y = from; y < to; ++y) {
            const Rgba p = raster.pixel(x, y);
            rows += distance(p, white) < 0.002 ? '.' : distance(p, line) < 0.003 ? '#' : '?';
        }
        return rows;
    };
    RenderCaches caches;
    const LayoutTree layout = layoutWidget(medium_, WidgetFamily::systemMedium, caches.layout);
    std::vector<double> dividers;
    for (const LayoutNode* node : nodesOf<views::Shape>(layout.root)) {
        // Picks out the dividers by form: one point high and wider than 100 points.
        if (node->frame.height == 1 && node->frame.width > 100) {
            dividers.push_back(node->frame.y);
        }
    }
    ASSERT_EQ(dividers.size(), 2u);
    // At a whole position the line would fall on pixel rows without any rounding, and the test
    // would prove nothing.
    ASSERT_NE(dividers[0], std::floor(dividers[0])); // the case worth testing
    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
        const Raster raster = draw(medium_, WidgetFamily::systemMedium, Appearance::light, scale);
        for (double y : dividers) {
            // The line's top is expected at the nearest device row, and its thickness stays
            // exactly `scale` rows. At scale 2 the window with two rows on either side reads
            // "..##..".
            const int top = static_cast<int>(std::lround(y * scale));
            EXPECT_EQ(rowsOf(raster, 200 * scale, top - 2, top + scale + 2),
                      ".." + std::string(static_cast<std::size_t>(scale), '#') + "..")
                << "divider at " << y << ", scale " << scale;
        }

        PaintList outline;
        outline.size = {40, 40};
        // Painted first, so the rows around the outline compare as white.
        outline.commands.push_back(
            FillShape{views::ShapeKind::rectangle, {0, 0, 40, 40}, 0, white});
        outline.commands.push_back(
            StrokeShape{views::ShapeKind::capsule, {4.3, 10.4, 30, 18.5}, 0, 1, {0, 0, 0, 0.08}});
        const Raster drawn = rasterize(outline, scale, caches);
        // The top edge at 10.4 rounds to row 10 at scale 1, 21 at scale 2 (from 20.8) and 31 at
        // scale 3 (from 31.2). The column at 20 points crosses the capsule's straight part, which
        // runs from about 13.6 to 25.
        const int top = static_cast<int>(std::lround(10.4 * scale));
        EXPECT_EQ(rowsOf(drawn, 20 * scale, top - 2, top + scale + 2),
                  ".." + std::string(static_cast<std::size_t>(scale), '#') + "..")
            << "capsule outline, scale " << scale;
    }
}

// The most colourful pixel of a bitmap: how far apart its channels lie (0 for greys).
double mostColourful(cairo_surface_t* surface) {
    // Takes a reference of its own for the Raster to release, so the caller's surface stays alive.
    const Raster raster(SurfacePtr(cairo_surface_reference(surface)));
    double most = 0;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const Rgba p = raster.pixel(x, y);
            // Faint pixels are skipped, so the result rests on pixels that are more than half
            // opaque.
            if (p.alpha > 0.5) {
                most = std::max(most, std::max({p.red, p.green, p.blue}) -
                                          std::min({p.red, p.green, p.blue}));
            }
        }
    }
    return most;
}

// Emoji keep their own colours in both formats, whatever colour the text is drawn in.
TEST_F(RenderTest, ColourEmojiDrawInColourInPngAndSvg) {
    PaintList list;
    list.size = {60, 30};
    list.commands.push_back(
        FillShape{views::ShapeKind::rectangle, {0, 0, 60, 30}, 0, {1, 1, 1, 1}});
    TextStyle style;
    style.text = "🎉";
    style.font = {20, views::FontWeight::regular, false};
    // The text colour is black, whose channels do not differ at all, so a spread above 0.5 can
    // come only from the emoji's own colours.
    list.commands.push_back(DrawText{{4, 2, 30, 26}, style, std::nullopt, {0, 0, 0, 0.847}});
    EXPECT_GT(mostColourful(rasterize(list, 2, caches_).surface()), 0.5);

    // Cairo embeds a colour glyph in SVG as a bitmap image.
    const fs::path path =
        fs::temp_directory_path() / ("tavlin-emoji-" + std::to_string(::getpid()) + ".svg");
    ASSERT_TRUE(writeSvg(list, path.string(), caches_.layout.shaper));
    std::stringstream svg;
    svg << std::ifstream(path).rdbuf();
    fs::remove(path);
    const std::string prefix = "data:image/png;base64,";
    const std::size_t at = svg.str().find(prefix);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = svg.str().find('"', at);
    // Cuts out the characters between the prefix and the closing quote of the attribute; base64
    // has no quote of its own, so the first one found ends the data.
    const std::string encoded = svg.str().substr(at + prefix.size(), end - at - prefix.size());
    gsize length = 0;
    guchar* bytes = g_base64_decode(encoded.c_str(), &length);
    // A cursor over the decoded bytes. Cairo asks for the PNG in pieces, and each call of the
    // reader below moves it forward.
    struct Reader {
        const guchar* data;
        gsize left;
    } reader{bytes, length};
    SurfacePtr image(cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int size) {
            auto* r = static_cast<Reader*>(closure);
            // A request for more than is left fails as a read error, so truncated data never leads
            // to a copy past the end.
            if (size > r->left) {
                return CAIRO_STATUS_READ_ERROR;
            }
            std::memcpy(out, r->data, size);
            r->data += size;
            r->left -= size;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader));
    // The PNG has been decoded into the surface's own pixels by now, so the encoded bytes can go.
    g_free(bytes);
    // A failed decode yields a surface in an error state, so this must hold before its pixels are
    // read.
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_GT(mostColourful(image.get()), 0.5);
}

} // namespace
} // namespace host
