#include "widgets/layout/layout_engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace host::detail {

namespace {

// U+2028 and U+2029 break lines as a line feed does; on a text of one line they are spaces.
std::string withLineSeparators(std::string text, std::optional<int> lineLimit) {
    // Both are E2 80 A8 / E2 80 A9 in UTF-8.
    if (text.find("\xE2\x80") == std::string::npos) {
        return text;
    }
    const char replacement = lineLimit == 1 ? ' ' : '\n';
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\u2028") == 0 || text.compare(i, 3, "\u2029") == 0) {
            out += replacement;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TextStyle textStyle(const views::Text& text) {
    TextStyle style;
    style.text = withLineSeparators(text.source.shown(), text.lineLimit);
    style.font = views::fontSpec(text.font);
    if (text.weight) {
        style.font.weight = *text.weight;
    }
    style.tracking = text.tracking;
    style.lineLimit = text.lineLimit;
    style.alignment = text.multilineAlignment;
    style.origin = text.origin;
    return style;
}

} // namespace

// The largest size, down to `minimumScale` of the text's own, at which it is set at
// `wrapWidth` without being cut short; at the smallest it may still be cut. Widths follow the
// size closely (outlines are unhinted), so the first guess from the one-line width mostly fits.
TextMetrics LayoutEngine::shrinkToFit(TextStyle& style, double wrapWidth, double minimumScale) {
    constexpr int kAttempts = 8;
    const double floor = std::clamp(minimumScale, 0.01, 1.0);
    const double size = style.font.size;
    const double tracking = style.tracking;
    const TextMetrics ideal = shaper_.measure(style, std::nullopt);
    double scale = ideal.width > 0 ? std::clamp(wrapWidth / ideal.width, floor, 1.0) : floor;
    TextMetrics metrics;
    for (int attempt = 0;; ++attempt) {
        style.font.size = size * scale;
        style.tracking = tracking * scale;
        metrics = shaper_.measure(style, wrapWidth);
        if (!metrics.truncated || scale <= floor) {
            return metrics;
        }
        if (attempt + 1 == kAttempts) {
            scale = floor;
            continue;
        }
        const TextMetrics unwrapped = shaper_.measure(style, std::nullopt);
        const double ratio = unwrapped.width > wrapWidth ? wrapWidth / unwrapped.width : 1;
        scale = std::max(floor, scale * std::min(ratio, 0.98));
    }
}

// What a text's layout reads: everything but its colour. It wraps at the width it is
// offered, unless at its fixed size, and takes the height its lines need.
Content layoutContent(const views::Text& text, ContentKeys& keys) {
    [[maybe_unused]] const auto& [source, font, colour, weight, lineLimit, fixedSize, tracking,
                                  minimumScaleFactor, multilineAlignment, origin] = text;
    ContentBuilder b(keys, text);
    b.add(source, font, weight, lineLimit, fixedSize, tracking, minimumScaleFactor,
          multilineAlignment, origin);
    return b.done(ProposalReads::uniform(!fixedSize, false));
}

// A text wraps at the width it is offered, up to its line limit, and ends in "…" when it
// still does not fit. At its fixed size, or when offered no width or unlimited width, it
// keeps each paragraph on one line.
Measured LayoutEngine::layoutText(const views::Text& text, ProposedSize proposal, LayoutNode* out) {
    std::optional<double> wrapWidth;
    if (!text.fixedSize && proposal.width && std::isfinite(*proposal.width)) {
        wrapWidth = *proposal.width;
    }
    TextStyle style = textStyle(text);
    TextMetrics metrics = shaper_.measure(style, wrapWidth);
    if (metrics.truncated && text.minimumScaleFactor && wrapWidth && *wrapWidth > 0) {
        metrics = shrinkToFit(style, *wrapWidth, *text.minimumScaleFactor);
    }
    if (out) {
        out->text = TextPlacement{std::move(style), wrapWidth, metrics};
    }
    return {{metrics.width, metrics.height}, metrics.firstBaseline};
}

} // namespace host::detail
