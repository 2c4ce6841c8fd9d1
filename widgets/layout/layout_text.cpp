#include "widgets/layout/layout_engine.h"
#include "widgets/layout/text_cut.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace host::detail {

namespace {

// What a text shows, as the shaper reads it: U+2028 and U+2029 break lines as a line feed
// does, and on a text of one line are spaces. Only the start the shaper reads (shapedPart) is
// kept, so that a title of a megabyte is not copied at every measuring.
std::string shapedText(const views::Text& text) {
    std::string filled;
    std::string_view shown = text.source.value;
    if (text.source.localizable) {
        filled = text.source.shown();
        shown = filled;
    }
    // One character past what the shaper reads, so that it knows the text goes on.
    constexpr std::size_t kEnough = detail::kMostShapedBytes + 4;
    // Both are E2 80 A8 / E2 80 A9 in UTF-8.
    if (shown.size() <= kEnough && shown.find("\xE2\x80") == std::string_view::npos) {
        return std::string(shown);
    }
    const char replacement = text.lineLimit == 1 ? ' ' : '\n';
    std::string out;
    out.reserve(std::min(shown.size(), kEnough + 4));
    std::size_t i = 0;
    while (i < shown.size() && out.size() < kEnough) {
        const std::size_t window = std::min(shown.size() - i, kEnough - out.size() + 2);
        const std::size_t found = shown.substr(i, window).find("\xE2\x80");
        const std::size_t lead = found == std::string_view::npos ? i + window : i + found;
        const std::size_t copied = std::min(lead - i, kEnough - out.size());
        out.append(shown.substr(i, copied));
        i += copied;
        if (i != lead || found == std::string_view::npos) {
            continue;
        }
        if (shown.compare(i, 3, "\u2028") == 0 || shown.compare(i, 3, "\u2029") == 0) {
            out += replacement;
            i += 3;
        } else {
            out.append(shown.substr(i, 2));
            i += 2;
        }
    }
    while (i < shown.size() && (static_cast<unsigned char>(shown[i]) & 0xC0) == 0x80) {
        out += shown[i++];
    }
    return out;
}

TextStyle textStyle(const views::Text& text) {
    TextStyle style;
    style.text = shapedText(text);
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

// What a text's layout reads: everything but its colour, and of its source the part of the
// shown text the shaper reads (with the form of the source, not its arguments' whole text).
// It wraps at the width it is offered, unless at its fixed size, and takes the height its
// lines need.
Content layoutContent(const views::Text& text, ContentKeys& keys) {
    [[maybe_unused]] const auto& [source, font, colour, weight, lineLimit, fixedSize, tracking,
                                  minimumScaleFactor, multilineAlignment, origin] = text;
    ContentBuilder b(keys, text);
    b.add(std::string_view(shapedText(text)), source.localizable,
          std::uint64_t(source.arguments.size()), font, weight, lineLimit, fixedSize, tracking,
          minimumScaleFactor, multilineAlignment, origin);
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
