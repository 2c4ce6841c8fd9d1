#include "widgets/host/layout_engine.h"

#include <cmath>

namespace host::detail {

TextStyle textStyle(const views::Text& text) {
    TextStyle style;
    style.text = text.source.shown();
    style.font = views::fontSpec(text.font);
    if (text.weight)
        style.font.weight = *text.weight;
    style.tracking = text.tracking;
    style.lineLimit = text.lineLimit;
    style.alignment = text.multilineAlignment;
    return style;
}

// A text wraps at the width it is offered, up to its line limit, and ends in "…" when it
// still does not fit. At its fixed size, or when offered no width or unlimited width, it
// keeps each paragraph on one line.
Measured LayoutEngine::layoutText(const views::Text& text, ProposedSize proposal, LayoutNode* out) {
    std::optional<double> wrapWidth;
    if (!text.fixedSize && proposal.width && std::isfinite(*proposal.width))
        wrapWidth = *proposal.width;
    TextStyle style = textStyle(text);
    const TextMetrics metrics = shaper_.measure(style, wrapWidth);
    if (out)
        out->text = TextPlacement{std::move(style), wrapWidth, metrics};
    return {{metrics.width, metrics.height}, metrics.firstBaseline};
}

} // namespace host::detail
