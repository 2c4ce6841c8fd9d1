#pragma once

#include "widgets/layout/text_style.h"

#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Text measuring and line breaking with Pango and the Inter family. Layout and drawing share
// one configuration (no hinting, unrounded glyph positions), so a text is drawn exactly as it
// was measured at every scale.
namespace host {

// The Pango family name the widgets draw with.
inline constexpr std::string_view kFontFamily = "Inter";
// What a text asks fontconfig for: Inter first, then Debian's Noto families for the letters
// Inter lacks (Arabic and Hebrew ahead of any other font that happens to hold them, the
// Indic and Thai scripts, CJK, symbols). Pango takes each character from the first family that has
// it. A text wholly in Inter's scripts asks for Inter alone (needsFallbackFonts), which
// fontconfig answers faster than the list. The colour emoji family is not in
// the list: fontconfig moves it to the front of any list that names it, and it holds digits.
inline constexpr std::string_view kFontFamilies =
    "Inter, Noto Sans, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari, Noto Sans Thai, "
    "Noto Sans CJK JP, Noto Sans Symbols, Noto Sans Symbols2";
// The family of every emoji shown as a picture (emoji_ranges.h finds them).
inline constexpr std::string_view kEmojiFamily = "Noto Color Emoji";

// The direction of the widget's interface language, which the widget's own texts and the
// lines it composes run in; a person's own text (TextStyle::origin) takes instead the
// direction of each paragraph's first strong letter. Within a paragraph each run keeps its own
// direction (the Unicode bidirectional algorithm), and every line aligns to the widget's
// leading edge, the interface's, whatever direction its paragraph runs in. The widgets' texts
// are English (each key is its own literal; no translation ships), so left to right.
enum class ParagraphDirection { leftToRight, rightToLeft };
inline constexpr ParagraphDirection kInterfaceDirection = ParagraphDirection::leftToRight;

class TextShaper {
public:
    explicit TextShaper(ParagraphDirection direction = kInterfaceDirection);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;
    // Takes over the other's texts and context; its generation still moves on.
    TextShaper& operator=(TextShaper&& other) noexcept;

    // The text set at `wrapWidth` points (none: on one line per paragraph, never wrapped).
    // Results are kept, so measuring the same text again costs a lookup.
    TextMetrics measure(const TextStyle& style, std::optional<double> wrapWidth);

    // The Pango layout the text was measured with, for drawing: a transform on the Cairo
    // context scales its outlines, and nothing is shaped twice. Null for an empty text; the
    // caller releases the layout (g_object_unref).
    PangoLayout* drawingLayout(const TextStyle& style, std::optional<double> wrapWidth);

    // A shaper keeps at most this many set texts; past it, it forgets them all and starts
    // again, so that one kept for long (a live board's) stays bounded.
    static constexpr std::size_t kMaxShapedTexts = 1024;
    // How many set texts it keeps now; forgetting them all.
    std::size_t shapedTexts() const;
    void clear();
    // Counts the times the shaper let go of its layouts: whatever was kept by a layout's
    // address (a text's sprite) must be forgotten when it changes.
    std::uint64_t generation() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A Pango context over the default Cairo font map, set up as every shaper's: no hinting,
// unrounded glyph positions, paragraphs in `direction`. The caller releases it
// (g_object_unref).
PangoContext* createShapingContext(ParagraphDirection direction = kInterfaceDirection);
// Sets up `layout` for `style`: font, tracking, digits, wrapping, line limit, direction,
// alignment (leading being the leading edge of the `interface` direction). A shaper sets a
// person's own text that holds a strong letter in a context of its own, whose paragraphs have
// no direction of their own to run against, so that Pango aligns each line to the edge asked
// whatever direction its paragraph takes; in another context such a line of the other
// direction aligns to the other edge.
void configureLayout(PangoLayout* layout, const TextStyle& style, std::optional<double> wrapWidth,
                     ParagraphDirection interface = kInterfaceDirection);

} // namespace host
