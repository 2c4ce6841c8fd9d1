#pragma once

#include "widgets/layout/geometry.h"
#include "widgets/paint/colours.h"
#include "widgets/paint/paint_commands.h"

#include <cairo.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

// Texts on a bitmap with every glyph on its true position: across, to an eighth of a pixel,
// each glyph drawn from coverage made for that eighth (its phase); down, on the whole pixel
// nearest its origin. Cairo's own drawing of glyphs on an image surface puts each on a whole
// pixel, which spaced the letters of a line unevenly (the gaps of a row of "l " at scale 1
// were 6 and 7 pixels where Pango set 6.36), so on a bitmap both players draw texts from
// here; an SVG keeps Pango's exact positions.
//
// Why eighths: at scale 1 a quarter of a pixel left the gaps between the stems of a row of
// letters spread by up to 0.18 point for some of the widgets' fonts (the stem's centre as its
// pixels' coverage shows it), an eighth by at most 0.13; at scales 2 and 3 both are well
// within a tenth of a point, and the coverage kept grows by about 15 %, as most glyphs of a
// widget meet few phases. Why whole pixels down: a line's glyphs share their baseline, so
// rounding it moves the whole line together and keeps the letters' spacing; it keeps the flat
// bottoms of letters on a pixel edge, where a baseline between two rows would blur every
// text's bottom edge over both; and a text moved down by a fraction of a pixel (a row after a
// tick) leaves the same pixels moved by whole pixels, so its kept pixels are copied.
namespace host {

// How many places a glyph may take across one pixel.
inline constexpr int kGlyphPhases = 8;

// Where a glyph's origin goes on the bitmap: the whole pixel and the eighth of it across, and
// the whole pixel down. Moving a glyph by whole pixels moves its spot by as many.
struct GlyphSpot {
    int x = 0;
    int phase = 0; // eighths of a pixel right of x
    int y = 0;
};

// The spot of a glyph whose origin lies at (x, y) in device pixels: the nearest eighth
// across, the nearest whole pixel down (halves go right and down).
inline GlyphSpot glyphSpot(double x, double y) {
    const double eighths = std::floor(x * kGlyphPhases + 0.5);
    const double whole = std::floor(eighths / kGlyphPhases);
    return {static_cast<int>(whole), static_cast<int>(eighths - whole * kGlyphPhases),
            static_cast<int>(std::floor(y + 0.5))};
}

// One glyph and where its origin lies in device pixels, before it is put on its spot.
struct PlacedGlyph {
    const PangoGlyphItem* run;
    const PangoGlyphInfo* glyph;
    double x;
    double y;
};

// Calls `each(const PlacedGlyph&)` for every glyph of `layout`, drawn with its top-left corner
// at `origin` (user space) through `matrix` (a scale and a translation), in the order Pango
// draws them, until `each` returns false; false when it did. Pango walks each line's runs in
// visual order from the line's logical corner, each glyph at the sum of the advances before
// it plus its own offsets, from the current point, which Cairo keeps on its grid of 1/256
// pixel.
template <typename Each>
bool forEachPlacedGlyph(PangoLayout* layout, const cairo_matrix_t& matrix, Point origin,
                        const PangoRectangle& logical, Each&& each) {
    // The current point, where Cairo keeps it: rounded to the nearest 1/256, ties to even.
    const double startX = std::nearbyint((matrix.xx * origin.x + matrix.x0) * 256) / 256;
    const double startY = std::nearbyint((matrix.yy * origin.y + matrix.y0) * 256) / 256;
    auto line = [&](const PangoLayoutLine* l, int x, int baseline) {
        for (GSList* r = l->runs; r; r = r->next) {
            const auto* run = static_cast<const PangoGlyphItem*>(r->data);
            const int runBaseline = baseline - run->y_offset;
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
                const PlacedGlyph placed{
                    run, &glyph,
                    startX +
                        matrix.xx * static_cast<double>(x + glyph.geometry.x_offset) / PANGO_SCALE,
                    startY + matrix.yy *
                                 static_cast<double>(runBaseline + glyph.geometry.y_offset) /
                                 PANGO_SCALE};
                if (!each(placed)) {
                    return false;
                }
                x += glyph.geometry.width;
            }
        }
        return true;
    };
    if (pango_layout_get_line_count(layout) == 1) {
        // One line starts where the layout's logical box does.
        return line(pango_layout_get_line_readonly(layout, 0), logical.x,
                    pango_layout_get_baseline(layout));
    }
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    bool all = true;
    do {
        PangoRectangle extents;
        pango_layout_iter_get_line_extents(iter, nullptr, &extents);
        all = line(pango_layout_iter_get_line_readonly(iter), extents.x,
                   pango_layout_iter_get_baseline(iter));
    } while (all && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return all;
}

// Where the layout of `text` is drawn from, in points: its logical rectangle's corner on the
// frame's corner.
inline Point layoutOrigin(const DrawText& text, const PangoRectangle& logical) {
    return {text.frame.x - static_cast<double>(logical.x) / PANGO_SCALE,
            text.frame.y - static_cast<double>(logical.y) / PANGO_SCALE};
}

// A glyph's coverage at one phase, row after row, placed from its spot.
struct GlyphMask {
    int left = 0; // of the first column, from the spot
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;
};

// A glyph drawn by Pango and Cairo as it is, on the whole pixel nearest its origin: a glyph of
// a colour font (an emoji, a picture whose pixels are its own, not a coverage), a box for a
// character no font has, or a glyph too large for coverage.
struct PictureGlyph {
    PangoFont* font; // the run's
    PangoGlyphInfo glyph;
    int x; // the whole device pixel its origin is put on
    int y;
};

// One glyph's coverage where it lies on the bitmap: its mask's first pixel at (left, top).
struct PlacedMask {
    const GlyphMask* mask;
    int left;
    int top;
    int right() const { return left + mask->width; }
    int bottom() const { return top + mask->height; }
    // The glyph's level at a device pixel inside its box.
    std::uint8_t at(int x, int y) const {
        return mask
            ->levels[std::size_t(y - top) * std::size_t(mask->width) + std::size_t(x - left)];
    }
};

// What the glyphs of a text leave on a bitmap: the coverage of its outline glyphs, which
// lies within a rectangle of device pixels, added (saturating) where two glyphs cover one
// pixel; and the glyphs drawn as pictures over it afterwards. The masks are the GlyphMasks'
// that worked it out, valid until they work out another text.
struct TextCoverage {
    int left = 0;
    int top = 0;
    int width = 0; // none: no outline glyph inks a pixel
    int height = 0;
    std::vector<PlacedMask> glyphs;
    std::vector<PictureGlyph> pictures;
};

// The text's coverage over its rectangle, row after row, into `levels`.
void addUpCoverage(const TextCoverage& coverage, std::vector<std::uint8_t>& levels);

// Glyph coverage made by this renderer, one mask per font, scale, glyph and phase: the glyph's
// outline filled by Cairo at that offset on an 8-bit mask. Kept within kBudget: past it,
// everything is forgotten before the next text. Not thread-safe: one drawing at a time.
class GlyphMasks {
public:
    static constexpr std::size_t kBudget = std::size_t(4) << 20;

    GlyphMasks() = default;
    ~GlyphMasks();
    GlyphMasks(const GlyphMasks&) = delete;
    GlyphMasks& operator=(const GlyphMasks&) = delete;

    // Works out the coverage of `text`, set as `layout`, on a bitmap drawn through `matrix` (a
    // scale and a translation) into `out`; false when the text takes more than glyphs to draw
    // (an attribute Pango draws beyond them: a colour, a line) or a glyph has no font.
    bool textCoverage(const cairo_matrix_t& matrix, const DrawText& text, PangoLayout* layout,
                      TextCoverage& out);

    std::size_t bytes() const { return bytes_; }
    std::size_t masks() const { return masks_.size(); }
    void clear();

private:
    struct Font {
        cairo_scaled_font_t* drawing = nullptr; // at the device scale, for extents
        bool pictures = false;                  // a colour font: every glyph a picture
    };
    // Null for a glyph drawn as a picture.
    const GlyphMask* mask(const Font& font, cairo_scaled_font_t* layoutFont, double sx, double sy,
                          unsigned long glyph, int phase);
    const Font* font(PangoFont* pangoFont, cairo_scaled_font_t* layoutFont, double sx, double sy);

    struct MaskKey {
        const Font* font;
        unsigned long glyph;
        int phase;
        bool operator==(const MaskKey&) const = default;
    };
    struct MaskKeyHash {
        std::size_t operator()(const MaskKey& k) const {
            return (std::hash<const void*>()(k.font) * 31 + std::hash<unsigned long>()(k.glyph)) *
                       kGlyphPhases +
                   std::size_t(k.phase);
        }
    };
    // By the layout's font (holding a reference) and the scale.
    std::map<std::tuple<cairo_scaled_font_t*, double, double>, Font> fonts_;
    // A glyph drawn as a picture keeps an empty entry with no levels and a width of -1.
    std::unordered_map<MaskKey, GlyphMask, MaskKeyHash> masks_;
    std::size_t bytes_ = 0;
};

// The premultiplied pixel Cairo leaves when it paints `colour` over a transparent pixel: what
// a text's glyphs are composited with.
std::optional<std::uint32_t> pixelValueOf(const Rgba& colour);

// Pixman's product of two 8-bit levels, rounded.
inline std::uint32_t timesLevel(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// `source` (premultiplied) painted at coverage `level` over `below`: the source scaled by the
// coverage, over what the scaled source leaves of the pixel below, each channel rounded and
// saturated as pixman's compositing does.
inline std::uint32_t overAtLevel(std::uint32_t source, std::uint32_t level, std::uint32_t below) {
    const std::uint32_t alpha = timesLevel(source >> 24, level);
    std::uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = timesLevel((source >> shift) & 0xFF, level);
        const std::uint32_t d = timesLevel((below >> shift) & 0xFF, 255 - alpha);
        pixel |= std::min<std::uint32_t>(s + d, 255) << shift;
    }
    return pixel;
}

// Composites `source` through the coverage onto the image surface (ARGB32), pixel by pixel
// over what lies below, leaving out what falls outside the surface; marks the pixels dirty.
// `scratch` holds the added-up levels.
void compositeCoverage(cairo_surface_t* target, const TextCoverage& coverage, std::uint32_t source,
                       std::vector<std::uint8_t>& scratch);

// Draws the coverage's pictures on `cr` in `colour`, each on its whole pixel.
void drawPictureGlyphs(cairo_t* cr, const TextCoverage& coverage, const Rgba& colour);

// Whether a text can be drawn from coverage on the context: an ARGB32 image surface through a
// scale and a translation, painted over (the players' own contexts). The caller checks that
// nothing clips it.
bool drawsFromCoverage(cairo_t* cr);

// The plain drawing of a text on a bitmap: `text`, set as `layout`, drawn on `cr` (for which
// drawsFromCoverage holds, nothing clipping it) from the coverage of its glyphs, composited
// over the pixels below, then its pictures; false, having drawn nothing, when the text cannot
// be drawn from coverage (textCoverage).
bool drawTextFromCoverage(cairo_t* cr, const DrawText& text, PangoLayout* layout,
                          GlyphMasks& masks);

} // namespace host
