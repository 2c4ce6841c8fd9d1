#include "widgets/layout/text_shaper.h"

#include "widgets/layout/emoji_ranges.h"
#include "widgets/layout/text_cut.h"

#include <pango/pangocairo.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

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

// The edges of the widget, whatever direction a paragraph runs in: Pango aligns to the left
// and right as named here, since no paragraph runs against its layout context's direction (a
// person's own text is set in a context that has none).
PangoAlignment pangoAlignment(views::TextAlignment alignment, ParagraphDirection interface) {
    const bool leftToRight = interface == ParagraphDirection::leftToRight;
    switch (alignment) {
    case views::TextAlignment::leading:
        return leftToRight ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case views::TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case views::TextAlignment::trailing:
        return leftToRight ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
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
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// The part of the text the shaper reads followed by the raw bytes of everything else that
// shapes it.
std::string cacheKey(const TextStyle& style, std::optional<double> wrapWidth) {
    struct Packed {
        double size;
        double tracking;
        double wrap;
        int weight;
        int lineLimit;
        int alignment;
        int flags; // equal-width digits, a person's own text
    } packed{style.font.size,
             style.tracking,
             wrapWidth.value_or(-1),
             static_cast<int>(style.font.weight),
             style.lineLimit.value_or(0),
             static_cast<int>(style.alignment),
             (style.font.monospacedDigits ? 1 : 0) |
                 (style.origin == views::TextOrigin::person ? 2 : 0)};
    // Every byte of the key is a field's: no padding to leave undefined.
    static_assert(sizeof packed == 3 * sizeof(double) + 4 * sizeof(int));
    std::string key(detail::shapedPart(style.text));
    key.append(reinterpret_cast<const char*>(&packed), sizeof packed);
    return key;
}

PangoFontDescription* fontDescription(const char* families, const TextStyle& style) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family_static(description, families);
    pango_font_description_set_weight(description, pangoWeight(style.font.weight));
    pango_font_description_set_absolute_size(description, style.font.size * PANGO_SCALE);
    return description;
}

// The height of one line of Inter at the style's size and weight, in Pango units.
int interLineHeight(PangoContext* context, const TextStyle& style) {
    PangoLayout* line = pango_layout_new(context);
    PangoFontDescription* description = fontDescription(kFontFamily.data(), style);
    pango_layout_set_font_description(line, description);
    pango_font_description_free(description);
    pango_layout_set_text(line, "x", 1);
    PangoRectangle logical;
    pango_layout_get_extents(line, nullptr, &logical);
    g_object_unref(line);
    return logical.height;
}

// Whether `style` is set in the own-direction context rather than the interface's: a person's
// own text with a strong letter (Unicode L, R, AL or an explicit embedding) in it.
bool takesOwnDirection(const TextStyle& style) {
    if (style.origin != views::TextOrigin::person) {
        return false;
    }
    const std::string_view text = detail::shapedPart(style.text);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        switch (c < 0 ? U_OTHER_NEUTRAL : u_charDirection(c)) {
        case U_LEFT_TO_RIGHT:
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_LEFT_TO_RIGHT_EMBEDDING:
        case U_LEFT_TO_RIGHT_OVERRIDE:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

namespace detail {

void setLayoutText(PangoLayout* layout, const TextStyle& style, std::string_view text,
                   bool fallback) {
    PangoAttrList* attributes = pango_attr_list_new();
    // A line keeps the height of the widget's font whatever fonts its letters come from: the
    // fallback fonts for other scripts have far taller lines (Arabic's twice Inter's), which
    // would push a list of such titles out of its widget.
    if (fallback) {
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(interLineHeight(
                                               pango_layout_get_context(layout), style)));
    }
    if (style.tracking != 0) {
        pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(static_cast<int>(
                                               std::lround(style.tracking * PANGO_SCALE))));
    }
    if (style.font.monospacedDigits) {
        pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum=1"));
    }
    // Wrapped, a word too long for its line breaks between two of its letters with no hyphen
    // added, as the home platform breaks it (Pango's hyphen falls where no dictionary would put
    // one); a break at a soft hyphen still shows one. Unwrapped, no word breaks, and Pango's
    // work for the attribute is spared.
    if (pango_layout_get_width(layout) >= 0) {
        constexpr std::string_view kSoftHyphen = "\u00AD";
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find(kSoftHyphen, start), text.size());
            if (end > start) {
                PangoAttribute* hyphens = pango_attr_insert_hyphens_new(FALSE);
                hyphens->start_index = static_cast<guint>(start);
                hyphens->end_index = static_cast<guint>(end);
                pango_attr_list_insert(attributes, hyphens);
            }
            start = end + kSoftHyphen.size();
        }
    }
    for (const ByteRange& range : emojiRanges(text)) {
        PangoAttribute* emoji = pango_attr_family_new(kEmojiFamily.data());
        emoji->start_index = static_cast<guint>(range.begin);
        emoji->end_index = static_cast<guint>(range.end);
        pango_attr_list_insert(attributes, emoji);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
}

void configureLayoutFor(PangoLayout* layout, const TextStyle& style,
                        std::optional<double> wrapWidth, ParagraphDirection interface,
                        std::string_view text, std::optional<int> lines, bool fallback) {
    PangoFontDescription* description =
        fontDescription(fallback ? kFontFamilies.data() : kFontFamily.data(), style);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);

    // A person's paragraph takes the direction of its first strong letter (one without any,
    // that of the text's first); every other the context's.
    pango_layout_set_auto_dir(layout, style.origin == views::TextOrigin::person);
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment, interface));
    if (wrapWidth) {
        const double width = std::max(0.0, *wrapWidth);
        pango_layout_set_width(layout, static_cast<int>(std::ceil(width * PANGO_SCALE)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (lines) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_height(layout, -std::max(1, *lines));
        } else {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
            pango_layout_set_height(layout, -1);
        }
    } else {
        pango_layout_set_width(layout, -1);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    }
    // Last: the text's attributes depend on whether it wraps.
    setLayoutText(layout, style, text, fallback);
}

} // namespace detail

void configureLayout(PangoLayout* layout, const TextStyle& style, std::optional<double> wrapWidth,
                     ParagraphDirection interface) {
    detail::configureLayoutFor(layout, style, wrapWidth, interface, style.text, style.lineLimit,
                               needsFallbackFonts(style.text));
}

struct TextShaper::Impl {
    struct Shaped {
        TextMetrics metrics;
        PangoLayout* layout = nullptr; // owned
        bool bounded = false;          // cut at the shaper's own limits (text_cut.h)
    };
    ParagraphDirection interface = kInterfaceDirection;
    PangoContext* context = nullptr;    // the interface's direction
    PangoContext* ownContext = nullptr; // a person's texts with a strong letter
    GraphemeBreaks breaks;              // for the start of a long text (text_bound.h)
    std::unordered_map<std::string, Shaped> cache;
    // Per text and style (the key without a wrap width): the wrap widths it was set at
    // without being cut short.
    std::unordered_map<std::string, std::vector<std::pair<double, const Shaped*>>> wrapped;
    std::uint64_t generation = 0;

    void forget() {
        ++generation;
        for (auto& [key, shaped] : cache) {
            g_object_unref(shaped.layout);
        }
        cache.clear();
        wrapped.clear();
    }

    const Shaped& shape(const TextStyle& style, std::optional<double> wrapWidth) {
        std::string key = cacheKey(style, wrapWidth);
        if (auto found = cache.find(key); found != cache.end()) {
            return found->second;
        }
        if (cache.size() >= kMaxShapedTexts) {
            forget();
        }
        // Set at a wider width W' and no wider than W, a text breaks into the same lines at
        // W: every line that fitted W' fits W, and a line that W' could not take more of
        // cannot take more at W.
        std::vector<std::pair<double, const Shaped*>>* widths = nullptr;
        if (wrapWidth) {
            widths = &wrapped[cacheKey(style, std::nullopt)];
            for (const auto& [wider, shaped] : *widths) {
                if (wider >= *wrapWidth && shaped->metrics.width <= *wrapWidth) {
                    return *shaped;
                }
            }
        }
        PangoLayout* layout = pango_layout_new(takesOwnDirection(style) ? ownContext : context);
        const detail::CutOutcome set =
            detail::setCutText(layout, style, wrapWidth, interface, breaks);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        TextMetrics metrics;
        metrics.width = static_cast<double>(logical.width) / PANGO_SCALE;
        if (wrapWidth) {
            metrics.width = std::min(metrics.width, std::max(0.0, *wrapWidth));
        }
        metrics.height = static_cast<double>(logical.height) / PANGO_SCALE;
        metrics.firstBaseline =
            static_cast<double>(pango_layout_get_baseline(layout) - logical.y) / PANGO_SCALE;
        metrics.lines = pango_layout_get_line_count(layout);
        metrics.truncated = set.cut;
        const Shaped& shaped =
            cache.emplace(std::move(key), Shaped{metrics, layout, set.bounded}).first->second;
        if (widths && !metrics.truncated) {
            widths->emplace_back(*wrapWidth, &shaped);
        }
        return shaped;
    }
};

PangoContext* createShapingContext(ParagraphDirection direction) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    configureContext(context);
    pango_context_set_base_dir(context, direction == ParagraphDirection::rightToLeft
                                            ? PANGO_DIRECTION_RTL
                                            : PANGO_DIRECTION_LTR);
    return context;
}

namespace {

// A context for the person's own texts that hold a strong letter: each paragraph takes the
// direction of its first strong letter, and none runs against the context's (it has none), so
// Pango aligns every line to the edge it is asked to.
PangoContext* createOwnDirectionContext() {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    configureContext(context);
    pango_context_set_base_dir(context, PANGO_DIRECTION_NEUTRAL);
    return context;
}

} // namespace

TextShaper::TextShaper(ParagraphDirection direction) : impl_(std::make_unique<Impl>()) {
    impl_->interface = direction;
    impl_->context = createShapingContext(direction);
    impl_->ownContext = createOwnDirectionContext();
}

TextShaper::~TextShaper() {
    impl_->forget();
    g_object_unref(impl_->context);
    g_object_unref(impl_->ownContext);
}

TextShaper& TextShaper::operator=(TextShaper&& other) noexcept {
    const std::uint64_t generation = std::max(impl_->generation, other.impl_->generation) + 1;
    std::swap(impl_, other.impl_);
    impl_->generation = generation;
    return *this;
}

std::size_t TextShaper::shapedTexts() const {
    return impl_->cache.size();
}

void TextShaper::clear() {
    impl_->forget();
}

std::uint64_t TextShaper::generation() const {
    return impl_->generation;
}

namespace {

// Whether the text set unwrapped is what it shows at `wrapWidth`. Cut to its line limit by its
// paragraphs, it is: at any width its kept paragraphs fit in, the same paragraphs are kept.
// Cut at the shaper's limits, it serves no width but none.
bool fitsUnwrapped(const TextMetrics& ideal, bool bounded, const TextStyle& style,
                   std::optional<double> wrapWidth) {
    if (!wrapWidth) {
        return true;
    }
    if (bounded) {
        return false;
    }
    // Widths are sums and differences of measured widths, so a text offered exactly its own
    // width may be offered a hair less; that hair must not wrap it.
    constexpr double kSlack = 0.01;
    return *wrapWidth + kSlack >= ideal.width &&
           (!style.lineLimit || ideal.lines <= *style.lineLimit);
}

} // namespace

// A text that fits on its lines unwrapped is set exactly as it is at any wider width, so it
// is shaped once, unwrapped, and that answer serves every width it fits in.
// An empty text is one empty line, as tall as a line of its font.
TextMetrics TextShaper::measure(const TextStyle& style, std::optional<double> wrapWidth) {
    const Impl::Shaped& ideal = impl_->shape(style, std::nullopt);
    if (style.text.empty() || fitsUnwrapped(ideal.metrics, ideal.bounded, style, wrapWidth)) {
        return ideal.metrics;
    }
    if (*wrapWidth <= 0) {
        // Offered no width at all, a text shows nothing; it keeps the height of its first
        // line so that what stands around it does not jump.
        TextMetrics none;
        none.height = ideal.metrics.lines > 0 ? ideal.metrics.height / ideal.metrics.lines : 0;
        none.firstBaseline = ideal.metrics.firstBaseline;
        none.lines = 0;
        none.truncated = true;
        return none;
    }
    return impl_->shape(style, wrapWidth).metrics;
}

PangoLayout* TextShaper::drawingLayout(const TextStyle& style, std::optional<double> wrapWidth) {
    if (style.text.empty() || (wrapWidth && *wrapWidth <= 0)) {
        return nullptr;
    }
    const Impl::Shaped& ideal = impl_->shape(style, std::nullopt);
    const Impl::Shaped& shaped = fitsUnwrapped(ideal.metrics, ideal.bounded, style, wrapWidth)
                                     ? ideal
                                     : impl_->shape(style, wrapWidth);
    return PANGO_LAYOUT(g_object_ref(shaped.layout));
}

} // namespace host
