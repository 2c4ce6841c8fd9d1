/*
 * Draws a Pango layout by blending one colour through 8-bit glyph masks straight into the pixels
 * of an ARGB32 image surface. drawTextFromCoverage leads: textCoverage places the masks,
 * pixelValueOf turns the colour into a pixel, compositeCoverage adds the masks up and blends them,
 * and drawPictureGlyphs leaves the remaining glyphs to Pango. GlyphMasks keeps fonts and masks
 * from one text to the next. A TextCoverage only points at those masks, so it must be used up
 * before clear() or the next textCoverage call, which may clear the cache.
 */
#include "widgets/paint/cairo_player_glyphs.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace host {
namespace {

// How far beyond a glyph's extents its coverage is looked for: the rounding of the extents
// and of the device scale.
constexpr int kMaskPad = 2;
// A glyph larger than this (512 pixels square) is drawn as a picture.
constexpr double kMaxMaskPixels = 1 << 18;
// A text whose glyphs spread over more than this is not drawn from coverage.
constexpr double kMaxTextPixels = 1 << 24;
// Positions beyond this many pixels are not placed.
constexpr double kFar = 1 << 24;

// Attributes that change where glyphs go or which glyphs are used, all of which the glyphs
// themselves carry; any other (a colour, a line, a shape) is drawn by Pango beyond them.
bool onlyGlyphAttributes(PangoLayout* layout) {
    PangoAttrList* list = pango_layout_get_attributes(layout);
    if (!list) {
        return true;
    }
    GSList* attributes = pango_attr_list_get_attributes(list);
    bool only = true;
    for (GSList* a = attributes; a; a = a->next) {
        switch (static_cast<const PangoAttribute*>(a->data)->klass->type) {
        case PANGO_ATTR_FAMILY:
        case PANGO_ATTR_STYLE:
        case PANGO_ATTR_WEIGHT:
        case PANGO_ATTR_VARIANT:
        case PANGO_ATTR_STRETCH:
        case PANGO_ATTR_SIZE:
        case PANGO_ATTR_ABSOLUTE_SIZE:
        case PANGO_ATTR_FONT_DESC:
        case PANGO_ATTR_LANGUAGE:
        case PANGO_ATTR_LETTER_SPACING:
        case PANGO_ATTR_FONT_FEATURES:
        case PANGO_ATTR_LINE_HEIGHT:
        case PANGO_ATTR_ABSOLUTE_LINE_HEIGHT:
        case PANGO_ATTR_INSERT_HYPHENS:
            break;
        // An attribute type not listed above, such as an underline, sends the whole text to Pango,
        // so a type is added to the list only if the glyphs carry its full effect.
        default:
            only = false;
        }
    }
    // Pango hands over this list together with copies of the attributes, so both are freed here;
    // the PangoAttrList itself still belongs to the layout.
    g_slist_free_full(attributes, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
    return only;
}

// Whether the font draws its glyphs in colour (bitmaps, SVG or colour layers): such a glyph
// is a picture, not a coverage.
bool colourFont(PangoFont* font) {
    hb_font_t* hb = pango_font_get_hb_font(font);
    if (!hb) {
        return false;
    }
    hb_face_t* face = hb_font_get_face(hb);
    // The question is put to the face, not to a glyph: one colour table makes every glyph of the
    // font a picture, even its plain letters.
    return hb_ot_color_has_png(face) || hb_ot_color_has_svg(face) || hb_ot_color_has_layers(face);
}

// The font Cairo draws with when a context of scale (sx, sy) is given `font` (a layout's
// font): the font's face, matrix and options with the context's scale and the options an
// image surface adds.
cairo_scaled_font_t* fontAtScale(cairo_scaled_font_t* font, double sx, double sy) {
    // The surface is never drawn on. It only gives the context a target of the image type, so that
    // Cairo resolves the font as it would for a real bitmap.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, sx, sy);
    cairo_set_scaled_font(cr, font);
    // cairo_get_scaled_font lends a font that belongs to the context, so it needs a reference of
    // its own to outlive the cairo_destroy below. The caller takes over that reference.
    cairo_scaled_font_t* drawing = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (cairo_scaled_font_status(drawing) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(drawing);
        return nullptr;
    }
    return drawing;
}

// The glyph's outline filled by Cairo on an 8-bit mask, its origin `phase` eighths of a pixel
// right of a whole pixel: the coverage it leaves, cut to the pixels it inks. Nothing when the
// glyph is too large or its outline reaches beyond its extents.
std::optional<GlyphMask> fillOutline(cairo_scaled_font_t* layoutFont, cairo_scaled_font_t* drawing,
                                     double sx, double sy, unsigned long index, int phase) {
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(drawing, &glyph, 1, &extents);
    if (cairo_scaled_font_status(drawing) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    GlyphMask mask;
    // Written as a negation so that a NaN extent counts as no ink too.
    if (!(extents.width > 0) || !(extents.height > 0)) {
        return mask; // inks nothing (a space)
    }
    // Phase 3 of 8 moves the outline 0.375 pixels to the right. There is no such step downwards,
    // so y0 gets no offset.
    const double offset = static_cast<double>(phase) / kGlyphPhases;
    const double x0 = extents.x_bearing * sx + offset;
    const double y0 = extents.y_bearing * sy;
    const double x1 = x0 + extents.width * sx;
    const double y1 = y0 + extents.height * sy;
    // The size is tested before a surface is made for it. The area includes the padding on both
    // sides and one pixel for rounding outwards: a glyph of 10 by 12 pixels counts as 15 by 17,
    // which is 255.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
        !((x1 - x0 + 2 * kMaskPad + 1) * (y1 - y0 + 2 * kMaskPad + 1) < kMaxMaskPixels)) {
        return std::nullopt;
    }
    // Floor and ceil widen the box to whole pixels before the padding is added. With x0 = 1.3 and
    // x1 = 8.6, left is 1 - 2 = -1 and width is 9 + 2 + 1 = 12.
    const int left = static_cast<int>(std::floor(x0)) - kMaskPad;
    const int top = static_cast<int>(std::floor(y0)) - kMaskPad;
    const int width = static_cast<int>(std::ceil(x1)) + kMaskPad - left;
    const int height = static_cast<int>(std::ceil(y1)) + kMaskPad - top;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    // Puts the glyph's origin at (offset - left, -top) on the mask. With left = -1 and an offset
    // of 0.375 it lies at x = 1.375, so column 0 of the mask is pixel -1 from the origin.
    const cairo_matrix_t matrix{sx, 0, 0, sy, offset - left, static_cast<double>(-top)};
    cairo_set_matrix(cr, &matrix);
    cairo_set_scaled_font(cr, layoutFont);
    cairo_glyph_path(cr, &glyph, 1);
    cairo_fill(cr);
    const bool filled = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Cairo may still hold back drawing, so it must be flushed before the bytes are read directly.
    cairo_surface_flush(surface);
    if (!filled || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Starts as an inverted box, so that the first inked pixel sets all four sides. If no pixel is
    // inked, maxX stays -1 and the mask is returned without levels.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    bool inside = true;
    for (int y = 0; y < height && inside; ++y) {
        const unsigned char* row = data + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            if (row[x] == 0) {
                continue;
            }
            // Ink in the outermost row or column may continue past the surface, where it would
            // have been cut off, so the glyph is given up instead of kept incomplete.
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                inside = false; // reaches beyond where it was looked for
                break;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Turns surface columns back into pixels from the origin: with left = -1 and ink in columns 3
    // to 9, mask.left is 2 and mask.width is 7. The rows are packed without Cairo's stride
    // padding, and addUpCoverage relies on that when it steps by mask.width.
    if (inside && maxX >= 0) {
        mask.left = left + minX;
        mask.top = top + minY;
        mask.width = maxX - minX + 1;
        mask.height = maxY - minY + 1;
        mask.levels.resize(std::size_t(mask.width) * std::size_t(mask.height));
        for (int y = 0; y < mask.height; ++y) {
            std::memcpy(mask.levels.data() + std::size_t(y) * std::size_t(mask.width),
                        data + std::ptrdiff_t(minY + y) * stride + minX, std::size_t(mask.width));
        }
    }
    cairo_surface_destroy(surface);
    if (!inside) {
        return std::nullopt;
    }
    return mask;
}

} // namespace

GlyphMasks::~GlyphMasks() {
    clear();
}

// Mask keys hold the addresses of entries in fonts_, so both maps are emptied together; otherwise
// a new font at a reused address could match old masks. Each font entry gives back two references,
// one to the drawing font and one to the layout font in its key.
void GlyphMasks::clear() {
    masks_.clear();
    for (auto& [key, font] : fonts_) {
        cairo_scaled_font_destroy(font.drawing);
        cairo_scaled_font_destroy(std::get<0>(key));
    }
    fonts_.clear();
    bytes_ = 0;
}

const GlyphMasks::Font* GlyphMasks::font(PangoFont* pangoFont, cairo_scaled_font_t* layoutFont,
                                         double sx, double sy) {
    const auto key = std::make_tuple(layoutFont, sx, sy);
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return &found->second;
    }
    cairo_scaled_font_t* drawing = fontAtScale(layoutFont, sx, sy);
    if (!drawing) {
        return nullptr;
    }
    // The key is a bare pointer. This reference keeps the layout's font alive, so that its address
    // cannot come to mean another font while the entry exists.
    cairo_scaled_font_reference(layoutFont);
    bytes_ += 64;
    // Mask keys and textCoverage keep this address, so fonts_ must be a container that does not
    // move its elements when others are added.
    return &fonts_.emplace(key, Font{drawing, colourFont(pangoFont)}).first->second;
}

// Fills a mask on the first request for a font, glyph and phase, and finds it again afterwards.
// Null means the glyph has to be drawn as a picture; a mask without ink is not null.
const GlyphMask* GlyphMasks::mask(const Font& font, cairo_scaled_font_t* layoutFont, double sx,
                                  double sy, unsigned long glyph, int phase) {
    const auto [found, made] = masks_.try_emplace(MaskKey{&font, glyph, phase});
    GlyphMask& mask = found->second;
    if (made) {
        std::optional<GlyphMask> filled;
        if (!font.pictures) {
            filled = fillOutline(layoutFont, font.drawing, sx, sy, glyph, phase);
        }
        if (filled) {
            mask = std::move(*filled);
        } else {
            // A width of -1 records the failure, so that a glyph which cannot be masked is not
            // filled again for each text.
            mask.width = -1;
        }
        bytes_ += sizeof(GlyphMask) + 32 + mask.levels.size();
    }
    return mask.width < 0 ? nullptr : &mask;
}

// Collects what is needed to draw the text, without drawing. On false, `out` may be partly filled
// and must not be used.
bool GlyphMasks::textCoverage(const cairo_matrix_t& matrix, const DrawText& text,
                              PangoLayout* layout, TextCoverage& out) {
    out.width = out.height = 0;
    out.glyphs.clear();
    out.pictures.clear();
    if (!onlyGlyphAttributes(layout)) {
        return false;
    }
    // The budget is checked only here, because `out` points at masks once glyphs are placed. A
    // single text can therefore take bytes_ beyond kBudget until the next call.
    if (bytes_ > kBudget) {
        clear(); // between two texts, while nothing holds a mask
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const Point origin = layoutOrigin(text, logical);
    const PangoGlyphItem* lastRun = nullptr;
    cairo_scaled_font_t* layoutFont = nullptr;
    const Font* runFont = nullptr;
    const bool all =
        forEachPlacedGlyph(layout, matrix, origin, logical, [&](const PlacedGlyph& glyph) {
            const PangoGlyph index = glyph.glyph->glyph;
            if (index == PANGO_GLYPH_EMPTY || index == (0x20 | PANGO_GLYPH_UNKNOWN_FLAG)) {
                return true; // Pango draws nothing for it
            }
            // The negated comparisons also catch NaN. Returning false from this callback gives up
            // the whole text, not just this glyph.
            if (!(std::abs(glyph.x) < kFar) || !(std::abs(glyph.y) < kFar)) {
                return false;
            }
            PangoFont* pangoFont = glyph.run->item->analysis.font;
            if (!pangoFont || !PANGO_IS_CAIRO_FONT(pangoFont)) {
                return false;
            }
            if ((index & PANGO_GLYPH_UNKNOWN_FLAG) != 0) {
                // A box with the character's code, which Pango draws.
                const GlyphSpot whole = glyphSpot(std::floor(glyph.x + 0.5), glyph.y);
                // A picture goes to the nearest whole pixel across: 10.6 becomes 11 and 10.4
                // becomes 10.
                out.pictures.push_back({pangoFont, *glyph.glyph, whole.x, whole.y});
                return true;
            }
            // The glyphs of a run share one font, so it is looked up only when the run changes.
            if (glyph.run != lastRun) {
                lastRun = glyph.run;
                layoutFont = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(pangoFont));
                if (!layoutFont || cairo_scaled_font_status(layoutFont) != CAIRO_STATUS_SUCCESS) {
                    return false;
                }
                runFont = font(pangoFont, layoutFont, matrix.xx, matrix.yy);
                if (!runFont) {
                    return false;
                }
            }
            const GlyphSpot spot = glyphSpot(glyph.x, glyph.y);
            const GlyphMask* mask =
                this->mask(*runFont, layoutFont, matrix.xx, matrix.yy, index, spot.phase);
            if (!mask) {
                const GlyphSpot whole = glyphSpot(std::floor(glyph.x + 0.5), glyph.y);
                out.pictures.push_back({pangoFont, *glyph.glyph, whole.x, whole.y});
            } else if (mask->width > 0) {
                // The mask's own left and top are counted from the glyph's origin pixel: a spot at
                // x = 100 with mask->left = 2 starts at column 102.
                out.glyphs.push_back({mask, spot.x + mask->left, spot.y + mask->top});
            }
            return true;
        });
    if (!all) {
        return false;
    }
    // There may still be pictures to draw. Width and height stay 0, which makes compositeCoverage
    // return before it touches a pixel.
    if (out.glyphs.empty()) {
        return true;
    }
    int left = std::numeric_limits<int>::max(), top = left;
    int right = std::numeric_limits<int>::min(), bottom = right;
    for (const PlacedMask& p : out.glyphs) {
        left = std::min(left, p.left);
        top = std::min(top, p.top);
        right = std::max(right, p.right());
        bottom = std::max(bottom, p.bottom());
    }
    // Multiplied as doubles, since the product of two int spans can overflow: 70000 by 70000 is
    // 4.9 billion. The limit equals a square of 4096 pixels.
    if (!(double(right - left) * double(bottom - top) <= kMaxTextPixels)) {
        return false;
    }
    out.left = left;
    out.top = top;
    out.width = right - left;
    out.height = bottom - top;
    return true;
}

// Adds all masks into one buffer the size of the coverage box. Nothing is bounds-checked here:
// each mask must lie inside the box, as it does when textCoverage has set it.
void addUpCoverage(const TextCoverage& coverage, std::vector<std::uint8_t>& levels) {
    levels.assign(std::size_t(coverage.width) * std::size_t(coverage.height), 0);
    for (const PlacedMask& p : coverage.glyphs) {
        const GlyphMask& mask = *p.mask;
        const std::uint8_t* from = mask.levels.data();
        std::uint8_t* to = levels.data() +
                           std::size_t(p.top - coverage.top) * std::size_t(coverage.width) +
                           std::size_t(p.left - coverage.left);
        for (int y = 0; y < mask.height; ++y, from += mask.width, to += coverage.width) {
            for (int x = 0; x < mask.width; ++x) {
                // Overlapping glyphs add up and stop at full coverage: 200 + 100 gives 255, where
                // a plain byte would wrap to 44. The colour is then blended once per pixel, so a
                // translucent text does not darken twice where its glyphs overlap.
                const unsigned sum = unsigned(to[x]) + from[x];
                to[x] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
            }
        }
    }
}

// Cairo itself converts the colour, by filling one transparent pixel with it, so the value is
// premultiplied by alpha as ARGB32 demands.
std::optional<std::uint32_t> pixelValueOf(const Rgba& colour) {
    std::uint32_t pixel = 0;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(&pixel), CAIRO_FORMAT_ARGB32, 1, 1, 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing the surface ends Cairo's use of `pixel`, a local variable, before its value is
    // read.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        return std::nullopt;
    }
    return pixel;
}

// Writes the pixels directly and so knows no Cairo clip, only the edges of the surface. A caller
// must make sure that nothing else should clip the text, as playPaintList does with unclipped().
void compositeCoverage(cairo_surface_t* target, const TextCoverage& coverage, std::uint32_t source,
                       std::vector<std::uint8_t>& scratch) {
    const int left = std::max(0, coverage.left);
    const int top = std::max(0, coverage.top);
    const int right =
        std::min(cairo_image_surface_get_width(target), coverage.left + coverage.width);
    const int bottom =
        std::min(cairo_image_surface_get_height(target), coverage.top + coverage.height);
    if (left >= right || top >= bottom) {
        return;
    }
    addUpCoverage(coverage, scratch);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = top; y < bottom; ++y) {
        // Skips the part cut off by the surface: with coverage.left = -5, left is 0 and reading
        // starts 5 levels into the row.
        const std::uint8_t* from = scratch.data() +
                                   std::size_t(y - coverage.top) * std::size_t(coverage.width) +
                                   std::size_t(left - coverage.left);
        auto* to = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = left; x < right; ++x, ++from) {
            if (*from != 0) {
                to[x] = overAtLevel(source, *from, to[x]);
            }
        }
    }
    // Tells Cairo that these pixels changed behind its back, as it requires after direct writes.
    cairo_surface_mark_dirty_rectangle(target, left, top, right - left, bottom - top);
}

void drawPictureGlyphs(cairo_t* cr, const TextCoverage& coverage, const Rgba& colour) {
    if (coverage.pictures.empty()) {
        return;
    }
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
    PangoGlyphString* one = pango_glyph_string_new();
    pango_glyph_string_set_size(one, 1);
    for (const PictureGlyph& picture : coverage.pictures) {
        one->glyphs[0] = picture.glyph;
        // picture.x and picture.y already say where the glyph goes; an offset left in the geometry
        // would move it again.
        one->glyphs[0].geometry.x_offset = 0;
        one->glyphs[0].geometry.y_offset = 0;
        one->log_clusters[0] = 0;
        double x = picture.x, y = picture.y;
        // The positions are device pixels, while cairo_move_to takes user coordinates under the
        // context's scale.
        cairo_device_to_user(cr, &x, &y);
        cairo_move_to(cr, x, y);
        pango_cairo_show_glyph_string(cr, picture.font, one);
    }
    pango_glyph_string_free(one);
    // The path is not part of what cairo_restore brings back, so the point left by cairo_move_to
    // is cleared here.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Masks are filled for a scale along each axis only, and the blending works on 32-bit pixels as
// the OVER operator would, so a rotated or mirrored context, another format or another operator is
// refused.
bool drawsFromCoverage(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    return matrix.xy == 0 && matrix.yx == 0 && matrix.xx > 0 && matrix.yy > 0;
}

// Each step that can return false comes before the first pixel is written, so the caller can then
// draw the whole text with showLayout without doubling any of it.
bool drawTextFromCoverage(cairo_t* cr, const DrawText& text, PangoLayout* layout,
                          GlyphMasks& masks) {
    if (!drawsFromCoverage(cr)) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    TextCoverage coverage;
    if (!masks.textCoverage(matrix, text, layout, coverage)) {
        return false;
    }
    const std::optional<std::uint32_t> source = pixelValueOf(text.colour);
    if (!source) {
        return false;
    }
    std::vector<std::uint8_t> levels;
    compositeCoverage(cairo_get_target(cr), coverage, *source, levels);
    drawPictureGlyphs(cr, coverage, text.colour);
    return true;
}

} // namespace host
