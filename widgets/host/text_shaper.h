#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/tokens.h"

#include <pango/pango.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Text measuring and line breaking with Pango and the Inter family. Layout and drawing share
// one configuration (no hinting, unrounded glyph positions), so a text is drawn exactly as it
// was measured at every scale.
namespace host {

// Everything that decides how a text breaks into lines and how large it is.
struct TextStyle {
    std::string text;
    views::FontSpec font;
    double tracking = 0;          // extra space after each character, in points
    std::optional<int> lineLimit; // at most this many lines, the last ending in "…"
    views::TextAlignment alignment = views::TextAlignment::leading;
    bool operator==(const TextStyle&) const = default;
};

// The outcome of setting a text at a wrap width.
struct TextMetrics {
    double width = 0;
    double height = 0;
    double firstBaseline = 0; // from the top of the text's frame
    int lines = 0;
    bool truncated = false; // an ellipsis replaced part of the text
    bool operator==(const TextMetrics&) const = default;
};

// The Pango family name the widgets draw with.
inline constexpr std::string_view kFontFamily = "Inter";

class LineSprites;

class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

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
    // How many set texts it keeps now.
    std::size_t shapedTexts() const;
    // The texts drawn with this shaper's layouts, kept for drawing them again (line_sprites.h).
    LineSprites& lineSprites();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A Pango context over the default Cairo font map, set up as every shaper's: no hinting,
// unrounded glyph positions. The caller releases it (g_object_unref).
PangoContext* createShapingContext();

// Sets up `layout` for `style`: font, tracking, digits, wrapping, line limit, alignment.
void configureLayout(PangoLayout* layout, const TextStyle& style, std::optional<double> wrapWidth);

} // namespace host
