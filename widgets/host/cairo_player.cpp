#include "widgets/host/cairo_player.h"

#include <cairo-svg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace host {
namespace {

// A continuous ("squircle") corner: the curve starts 1.528 radii from the corner and eases
// into the straight edge, unlike a circular arc. Control points of the usual three-Bézier
// approximation, per unit of radius, for the top-right corner of a rectangle.
constexpr double kCornerStart = 1.52866483;

// One corner of a rectangle, for the template of the top-right corner: (u, v) are distances
// from the corner back along the edge coming in and along the edge going out.
struct Corner {
    double cx, cy; // the rectangle's corner
    double ux, uy; // direction back along the incoming edge
    double vx, vy; // direction along the outgoing edge

    Point at(double u, double v, double radius) const {
        return {cx + (ux * u + vx * v) * radius, cy + (uy * u + vy * v) * radius};
    }
};

// Clockwise from the top-right.
std::array<Corner, 4> cornersOf(const Rect& r) {
    return {{{r.maxX(), r.y, -1, 0, 0, 1},
             {r.maxX(), r.maxY(), 0, -1, -1, 0},
             {r.x, r.maxY(), 1, 0, 0, -1},
             {r.x, r.y, 0, 1, 1, 0}}};
}

// The radius circular corners fall back to when a rectangle is too small for the smooth
// transition; nothing when the continuous corner fits.
std::optional<double> circularFallback(const Rect& r, double radius) {
    const double limit = std::min(r.width, r.height) / 2;
    if (radius * kCornerStart > limit)
        return std::min(radius, limit);
    return std::nullopt;
}

// The curve of one corner, from the incoming edge to the outgoing one; the current point
// is where the curve starts.
void addCornerCurve(cairo_t* cr, const Corner& c, double radius) {
    const double control[3][6] = {
        {1.08849323, 0, 0.86840689, 0.02305394, 0.63149399, 0.07491100},
        {0.36840689, 0.17035305, 0.17035305, 0.36840689, 0.07491100, 0.63149399},
        {0.02305394, 0.86840689, 0, 1.08849323, 0, kCornerStart},
    };
    for (const auto& k : control) {
        const Point a = c.at(k[0], k[1], radius);
        const Point b = c.at(k[2], k[3], radius);
        const Point e = c.at(k[4], k[5], radius);
        cairo_curve_to(cr, a.x, a.y, b.x, b.y, e.x, e.y);
    }
}

void addContinuousRoundedRect(cairo_t* cr, Rect r, double radius) {
    radius = std::max(0.0, radius);
    if (const std::optional<double> arc = circularFallback(r, radius)) {
        const double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
        cairo_new_sub_path(cr);
        cairo_arc(cr, x1 - *arc, y0 + *arc, *arc, -M_PI / 2, 0);
        cairo_arc(cr, x1 - *arc, y1 - *arc, *arc, 0, M_PI / 2);
        cairo_arc(cr, x0 + *arc, y1 - *arc, *arc, M_PI / 2, M_PI);
        cairo_arc(cr, x0 + *arc, y0 + *arc, *arc, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        return;
    }
    const std::array<Corner, 4> corners = cornersOf(r);
    cairo_new_sub_path(cr);
    const Point first = corners[3].at(0, kCornerStart, radius); // leaving the top-left corner
    cairo_move_to(cr, first.x, first.y);
    for (const Corner& c : corners) {
        const Point start = c.at(kCornerStart, 0, radius);
        cairo_line_to(cr, start.x, start.y);
        addCornerCurve(cr, c, radius);
    }
    cairo_close_path(cr);
}

Rect inset(Rect r, double by) {
    return {r.x + by, r.y + by, std::max(0.0, r.width - 2 * by), std::max(0.0, r.height - 2 * by)};
}

void setColour(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

void drawText(cairo_t* cr, const DrawText& text, TextShaper& shaper) {
    PangoLayout* layout = shaper.drawingLayout(text.style, text.wrapWidth);
    if (!layout)
        return;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    cairo_save(cr);
    setColour(cr, text.colour);
    cairo_move_to(cr, text.frame.x - static_cast<double>(logical.x) / PANGO_SCALE,
                  text.frame.y - static_cast<double>(logical.y) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

platform::Result<std::monostate, std::string> surfaceStatus(cairo_surface_t* surface,
                                                            std::string_view path) {
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return platform::Err{"cannot write " + std::string(path) + ": " +
                             cairo_status_to_string(status)};
    return std::monostate{};
}

} // namespace

void addShapePath(cairo_t* cr, views::ShapeKind kind, Rect rect, double cornerRadius) {
    switch (kind) {
    case views::ShapeKind::rectangle:
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        return;
    case views::ShapeKind::circle: {
        const double radius = std::min(rect.width, rect.height) / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, rect.x + rect.width / 2, rect.y + rect.height / 2, radius, 0, 2 * M_PI);
        cairo_close_path(cr);
        return;
    }
    case views::ShapeKind::capsule: {
        const double radius = std::min(rect.width, rect.height) / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, rect.maxX() - radius, rect.y + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, rect.x + radius, rect.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, rect.x + radius, rect.y + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        return;
    }
    case views::ShapeKind::roundedRectangle:
        addContinuousRoundedRect(cr, rect, cornerRadius);
        return;
    }
}

namespace {

// Cairo fills a translucent colour over a curved outline at a far higher cost than an opaque
// one. Filled opaquely into a scratch coverage mask that lies on whole pixels of the bitmap,
// the path leaves in it the coverage the direct fill applies, and painting the colour
// through the mask blends it as the direct fill does, to the same bytes.
template <typename AddPath>
void fillThroughMask(cairo_t* cr, Rect bounds, const Rgba& colour, cairo_fill_rule_t rule,
                     AddPath addPath) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    double x0 = bounds.x, y0 = bounds.y, x1 = bounds.maxX(), y1 = bounds.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const int left = static_cast<int>(std::floor(std::min(x0, x1))) - 1;
    const int top = static_cast<int>(std::floor(std::min(y0, y1))) - 1;
    const int right = static_cast<int>(std::ceil(std::max(x0, x1))) + 1;
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1))) + 1;
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
        // Without scratch memory the shape is drawn directly.
        addPath(cr);
        cairo_set_fill_rule(cr, rule);
        setColour(cr, colour);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        return;
    }
    cairo_t* m = cairo_create(mask.get());
    matrix.x0 -= left;
    matrix.y0 -= top;
    cairo_set_matrix(m, &matrix);
    addPath(m);
    cairo_set_fill_rule(m, rule);
    cairo_fill(m);
    cairo_destroy(m);
    cairo_save(cr);
    setColour(cr, colour);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask.get(), left, top);
    cairo_restore(cr);
}

// Whether a translucent shape is cheaper filled through a mask: a curved outline on a
// small area. Cairo fills rectangles as boxes, and a large shape's cost lies in its area,
// which the mask would add to rather than save.
bool throughMask(cairo_t* cr, views::ShapeKind kind, Rect rect, const Rgba& colour) {
    constexpr double kMaxMaskPixels = 4096;
    if (colour.alpha >= 1 || kind == views::ShapeKind::rectangle)
        return false;
    double width = rect.width, height = rect.height;
    cairo_user_to_device_distance(cr, &width, &height);
    return std::abs(width * height) <= kMaxMaskPixels;
}

// `bitmap`: `cr` draws into an image surface through a scale alone.
void playCommands(const PaintList& list, cairo_t* cr, TextShaper& shaper, bool bitmap = false) {
    for (const PaintCommand& command : list.commands) {
        if (const auto* fill = std::get_if<FillShape>(&command)) {
            auto addPath = [&](cairo_t* to) {
                addShapePath(to, fill->kind, fill->rect, fill->cornerRadius);
            };
            if (bitmap && throughMask(cr, fill->kind, fill->rect, fill->colour)) {
                fillThroughMask(cr, fill->rect, fill->colour, CAIRO_FILL_RULE_WINDING, addPath);
                continue;
            }
            addPath(cr);
            setColour(cr, fill->colour);
            cairo_fill(cr);
        } else if (const auto* stroke = std::get_if<StrokeShape>(&command)) {
            // A line lying wholly inside the edge is the band between the outline and the
            // outline moved in by the line's width; filling that band is what a stroke of the
            // outline moved in by half the width draws, at a fraction of the cost.
            const double width =
                std::min(stroke->lineWidth, std::min(stroke->rect.width, stroke->rect.height) / 2);
            auto addPath = [&](cairo_t* to) {
                addShapePath(to, stroke->kind, stroke->rect, stroke->cornerRadius);
                addShapePath(to, stroke->kind, inset(stroke->rect, width),
                             std::max(0.0, stroke->cornerRadius - width));
            };
            if (bitmap && throughMask(cr, stroke->kind, stroke->rect, stroke->colour)) {
                fillThroughMask(cr, stroke->rect, stroke->colour, CAIRO_FILL_RULE_EVEN_ODD,
                                addPath);
                continue;
            }
            addPath(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            setColour(cr, stroke->colour);
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        } else if (const auto* text = std::get_if<DrawText>(&command)) {
            drawText(cr, *text, shaper);
        }
    }
}

// Clears what lies outside the rounded outline: the four small regions between each corner
// of the rectangle and its curve.
void cutCorners(cairo_t* cr, const Rect& bounds, double radius) {
    radius = std::max(0.0, radius);
    if (radius == 0 || bounds.width <= 0 || bounds.height <= 0)
        return;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    const std::optional<double> arc = circularFallback(bounds, radius);
    for (const Corner& c : cornersOf(bounds)) {
        cairo_move_to(cr, c.cx, c.cy);
        if (arc) {
            // The arc's centre lies a radius in from both edges.
            const Point centre = c.at(*arc, *arc, 1);
            const Point start = c.at(*arc, 0, 1);
            const double from = std::atan2(start.y - centre.y, start.x - centre.x);
            cairo_line_to(cr, start.x, start.y);
            cairo_arc(cr, centre.x, centre.y, *arc, from, from + M_PI / 2);
        } else {
            const Point start = c.at(kCornerStart, 0, radius);
            cairo_line_to(cr, start.x, start.y);
            addCornerCurve(cr, c, radius);
        }
        cairo_close_path(cr);
        // One fill per corner: a fill's cost follows the extent of its path.
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// What cutting the corners of a bitmap leaves of each pixel it touches, as the fraction
// (0 to 255) of the pixel kept, row by row: applying it is a few thousand multiplications,
// where four antialiased fills each cost as much as a small shape.
struct CornerMask {
    struct Run {
        std::size_t offset; // of the first pixel, in pixels from the top-left
        int begin;          // into `keep`
        int length;
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> keep;
};

// Cairo's rounding of a channel scaled by an 8-bit fraction, as it clears partly covered
// pixels.
std::uint32_t scaleChannel(std::uint32_t channel, std::uint32_t fraction) {
    const std::uint32_t t = channel * fraction + 0x7F;
    return (t + (t >> 8)) >> 8;
}

// Cuts the corners of an opaque white bitmap with Cairo itself and reads back what each
// pixel kept: white scaled by a fraction is that fraction in every channel.
CornerMask traceCornerMask(const Size& size, int width, int height, int scale, double radius) {
    CornerMask mask;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    cutCorners(cr, Rect{0, 0, size.width, size.height}, radius);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width;) {
            if ((row[x] >> 24) == 0xFF) {
                ++x;
                continue;
            }
            CornerMask::Run run{std::size_t(y) * std::size_t(width) + std::size_t(x),
                                static_cast<int>(mask.keep.size()), 0};
            for (; x < width && (row[x] >> 24) != 0xFF; ++x, ++run.length)
                mask.keep.push_back(static_cast<std::uint8_t>(row[x] >> 24));
            mask.runs.push_back(run);
        }
    }
    return mask;
}

// Masks by picture size, scale and radius; a program draws a handful of sizes.
const CornerMask& cornerMaskFor(const Size& size, int width, int height, int scale, double radius) {
    struct Key {
        Size size;
        int scale;
        double radius;
        bool operator==(const Key&) const = default;
    };
    static std::mutex lock;
    static std::vector<std::pair<Key, std::unique_ptr<CornerMask>>> masks;
    constexpr std::size_t kMaxMasks = 32;
    const std::lock_guard<std::mutex> guard(lock);
    const Key key{size, scale, radius};
    for (const auto& [known, mask] : masks)
        if (known == key)
            return *mask;
    if (masks.size() == kMaxMasks)
        masks.erase(masks.begin());
    masks.emplace_back(
        key, std::make_unique<CornerMask>(traceCornerMask(size, width, height, scale, radius)));
    return *masks.back().second;
}

void applyCornerMask(const CornerMask& mask, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (const CornerMask::Run& run : mask.runs) {
        const std::size_t y = run.offset / std::size_t(width);
        const std::size_t x = run.offset % std::size_t(width);
        auto* pixel = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride) + x;
        const std::uint8_t* keep = mask.keep.data() + run.begin;
        for (int i = 0; i < run.length; ++i) {
            const std::uint32_t k = keep[i];
            const std::uint32_t p = pixel[i];
            if (k == 0 || p == 0) {
                pixel[i] = 0;
                continue;
            }
            pixel[i] = scaleChannel(p >> 24, k) << 24 | scaleChannel((p >> 16) & 0xFF, k) << 16 |
                       scaleChannel((p >> 8) & 0xFF, k) << 8 | scaleChannel(p & 0xFF, k);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Whether the first command paints every pixel of a bitmap of `width` × `height` opaquely,
// so that what the bitmap held before does not show.
bool coversOpaquely(const PaintList& list, int scale, int width, int height) {
    if (list.commands.empty())
        return false;
    const auto* fill = std::get_if<FillShape>(&list.commands.front());
    return fill && fill->kind == views::ShapeKind::rectangle && fill->colour.alpha >= 1 &&
           fill->rect == Rect{0, 0, list.size.width, list.size.height} &&
           list.size.width * scale == width && list.size.height * scale == height;
}

} // namespace

void playPaintList(const PaintList& list, cairo_t* cr, TextShaper& shaper) {
    const Rect bounds{0, 0, list.size.width, list.size.height};
    if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) {
        // On a bitmap, cutting the corners afterwards is far cheaper than clipping every
        // command to a curved outline.
        playCommands(list, cr, shaper);
        cutCorners(cr, bounds, list.cornerRadius);
        return;
    }
    cairo_save(cr);
    addShapePath(cr, views::ShapeKind::roundedRectangle, bounds, list.cornerRadius);
    cairo_clip(cr);
    playCommands(list, cr, shaper);
    cairo_restore(cr);
}

int Raster::width() const {
    return cairo_image_surface_get_width(surface_.get());
}

int Raster::height() const {
    return cairo_image_surface_get_height(surface_.get());
}

Rgba Raster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return {0, 0, 0, 0};
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb;
    std::memcpy(&argb, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof argb);
    const double a = ((argb >> 24) & 0xFF) / 255.0;
    if (a == 0)
        return {0, 0, 0, 0};
    // Cairo keeps premultiplied colour.
    return {((argb >> 16) & 0xFF) / 255.0 / a, ((argb >> 8) & 0xFF) / 255.0 / a,
            (argb & 0xFF) / 255.0 / a, a};
}

Raster rasterize(const PaintList& list, int scale, TextShaper& shaper) {
    scale = std::clamp(scale, kMinScale, kMaxScale);
    const int width = static_cast<int>(std::ceil(list.size.width * scale));
    const int height = static_cast<int>(std::ceil(list.size.height * scale));
    // The pixels start transparent, unless the background paints over every one of them
    // anyway: then clearing them first is a wasted pass over the whole bitmap.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t bytes = std::size_t(stride) * std::size_t(std::max(0, height));
    auto* data = static_cast<unsigned char*>(coversOpaquely(list, scale, width, height)
                                                 ? std::malloc(std::max<std::size_t>(1, bytes))
                                                 : std::calloc(std::max<std::size_t>(1, bytes), 1));
    SurfacePtr surface(
        data ? cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride)
             : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (data) {
        static const cairo_user_data_key_t kPixels{};
        if (cairo_surface_set_user_data(surface.get(), &kPixels, data, std::free) !=
            CAIRO_STATUS_SUCCESS)
            std::free(data); // the surface is in error and draws nothing
    }
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    playCommands(list, cr, shaper, /*bitmap=*/true);
    cairo_destroy(cr);
    const double radius = std::max(0.0, list.cornerRadius);
    if (radius > 0 && width > 0 && height > 0 &&
        cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS)
        applyCornerMask(cornerMaskFor(list.size, width, height, scale, radius), surface.get());
    cairo_surface_flush(surface.get());
    return Raster(std::move(surface));
}

platform::Result<std::monostate, std::string> writePng(const PaintList& list, int scale,
                                                       std::string_view path, TextShaper& shaper) {
    Raster raster = rasterize(list, scale, shaper);
    const cairo_status_t status =
        cairo_surface_write_to_png(raster.surface(), std::string(path).c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return platform::Err{"cannot write " + std::string(path) + ": " +
                             cairo_status_to_string(status)};
    return std::monostate{};
}

platform::Result<std::monostate, std::string> writeSvg(const PaintList& list, std::string_view path,
                                                       TextShaper& shaper) {
    SurfacePtr surface(
        cairo_svg_surface_create(std::string(path).c_str(), list.size.width, list.size.height));
    if (auto status = surfaceStatus(surface.get(), path); !status)
        return status;
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface.get());
    playPaintList(list, cr, shaper);
    cairo_destroy(cr);
    cairo_surface_finish(surface.get());
    return surfaceStatus(surface.get(), path);
}

} // namespace host
