/*
 * Turns a text style and an optional wrap width into a configured Pango layout, then reads sizes
 * from it or hands it out for drawing. measure() works on one layout owned by the shaper and keeps
 * its results under a string key; drawingLayout() makes a new layout on the Cairo context it is
 * given. Both go through configureContext and configureLayout, so a setting added to one path
 * alone would make drawn lines differ from measured ones. measure() changes the shared layout and
 * cache without a lock, so calls on one shaper must not overlap.
 */
#include "widgets/host/text_shaper.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>

namespace host {
namespace {

PangoWeight pangoWeight(views::FontWeight weight) {
    switch (weight) {
    case views::FontWeight::light:
        return PANGO_WEIGHT_LIGHT;
    case views::FontWeight::regular:
        return PANGO_WEIGHT_NORMAL;
    case views::FontWeight::medium:
        return PANGO_WEIGHT_MEDIUM;
    case views::FontWeight::semibold:
        return PANGO_WEIGHT_SEMIBOLD;
    case views::FontWeight::bold:
        return PANGO_WEIGHT_BOLD;
    }
    return PANGO_WEIGHT_NORMAL;
}

PangoAlignment pangoAlignment(views::TextAlignment alignment) {
    switch (alignment) {
    case views::TextAlignment::leading:
        return PANGO_ALIGN_LEFT;
    case views::TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case views::TextAlignment::trailing:
        return PANGO_ALIGN_RIGHT;
    }
    return PANGO_ALIGN_LEFT;
}

// Outlines at their true shapes and advances: what is measured at scale 1 is what is drawn
// at scale 3.
void configureContext(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // The context keeps its own copy of the options, so they can be destroyed straight after.
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// The text comes first and a fixed run of seven fields last, so a bar inside the text is not
// mistaken for a field. "Hi" at size 12.5 with tracking 0.5, no line limit and no wrap width gives
// Hi|12.5|w|0|0.5|0|a|-1, where w and a are the enum values.
std::string cacheKey(const TextStyle& style, std::optional<double> wrapWidth) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "|%g|%d|%d|%g|%d|%d|%g", style.font.size,
                  static_cast<int>(style.font.weight), style.font.monospacedDigits ? 1 : 0,
                  style.tracking, style.lineLimit.value_or(0), static_cast<int>(style.alignment),
                  wrapWidth.value_or(-1));
    return style.text + buffer;
}

} // namespace

void configureLayout(PangoLayout* layout, const TextStyle& style, std::optional<double> wrapWidth) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, std::string(kFontFamily).c_str());
    pango_font_description_set_weight(description, pangoWeight(style.font.weight));
    // An absolute size is not scaled by the font map's resolution: 20 becomes 20480 Pango units,
    // at 1024 to one.
    pango_font_description_set_absolute_size(description, style.font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    PangoAttrList* attributes = pango_attr_list_new();
    if (style.tracking != 0)
        pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(static_cast<int>(
                                               std::lround(style.tracking * PANGO_SCALE))));
    if (style.font.monospacedDigits)
        pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum=1"));
    // Set even when the list is empty: the measuring layout is reused, and would otherwise keep
    // the previous text's tracking or digits.
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);

    pango_layout_set_text(layout, style.text.data(), static_cast<int>(style.text.size()));
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
    if (wrapWidth) {
        const double width = std::max(0.0, *wrapWidth);
        // Rounded up, so that a line that just fits the given width is not broken for a fraction
        // of a Pango unit.
        pango_layout_set_width(layout, static_cast<int>(std::ceil(width * PANGO_SCALE)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (style.lineLimit) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            // A negative height is a number of lines, not a size: a limit of 2 gives -2, and a
            // limit of 0 counts as 1.
            pango_layout_set_height(layout, -std::max(1, *style.lineLimit));
        } else {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
            pango_layout_set_height(layout, -1);
        }
    } else {
        // Without a width nothing wraps or is cut, so the line limit plays no part; a height left
        // by an earlier call has no effect while ellipsizing is off.
        pango_layout_set_width(layout, -1);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    }
}

struct TextShaper::Impl {
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr; // reused for every measurement
    std::unordered_map<std::string, TextMetrics> cache;
};

TextShaper::TextShaper() : impl_(std::make_unique<Impl>()) {
    impl_->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    configureContext(impl_->context);
    impl_->layout = pango_layout_new(impl_->context);
}

TextShaper::~TextShaper() {
    g_object_unref(impl_->layout);
    g_object_unref(impl_->context);
}

TextMetrics TextShaper::measure(const TextStyle& style, std::optional<double> wrapWidth) {
    // An empty text takes no room at all.
    if (style.text.empty())
        return {};
    std::string key = cacheKey(style, wrapWidth);
    if (auto found = impl_->cache.find(key); found != impl_->cache.end())
        return found->second;

    PangoLayout* layout = impl_->layout;
    configureLayout(layout, style, wrapWidth);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextMetrics metrics;
    metrics.width = static_cast<double>(logical.width) / PANGO_SCALE;
    // A glyph wider than the wrap width, or the rounding up in configureLayout, can push the
    // extents past what was offered; the reported width stays within it.
    if (wrapWidth)
        metrics.width = std::min(metrics.width, std::max(0.0, *wrapWidth));
    metrics.height = static_cast<double>(logical.height) / PANGO_SCALE;
    metrics.firstBaseline =
        static_cast<double>(pango_layout_get_baseline(layout) - logical.y) / PANGO_SCALE;
    metrics.lines = pango_layout_get_line_count(layout);
    metrics.truncated = pango_layout_is_ellipsized(layout);
    impl_->cache.emplace(std::move(key), metrics);
    return metrics;
}

PangoLayout* TextShaper::drawingLayout(cairo_t* cr, const TextStyle& style,
                                       std::optional<double> wrapWidth) const {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    configureContext(pango_layout_get_context(layout));
    // The layout existed before its context was changed, so it must be told to drop anything
    // worked out under the old options.
    pango_layout_context_changed(layout);
    configureLayout(layout, style, wrapWidth);
    return layout;
}

} // namespace host
