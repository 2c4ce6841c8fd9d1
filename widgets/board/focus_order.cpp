/*
 * Numbers all targets in reading order, steps that number around the ends, then turns it back into
 * a widget and a target. The second function clamps an index after its list changed. Nothing is
 * kept between calls.
 */
#include "widgets/board/focus_order.h"

namespace board {

std::optional<FocusPosition> nextFocus(std::span<const std::size_t> counts,
                                       std::optional<FocusPosition> from, bool forward) {
    // Every position numbered in reading order.
    std::size_t total = 0;
    std::optional<std::size_t> at;
    for (std::size_t widget = 0; widget < counts.size(); ++widget) {
        if (from && from->widget == widget && from->target < counts[widget]) {
            at = total + from->target;
        }
        total += counts[widget];
    }
    if (total == 0) {
        return std::nullopt;
    }
    std::size_t next = 0;
    if (!at) {
        next = forward ? 0 : total - 1;
    } else {
        // Adding total first keeps the unsigned subtraction from wrapping: with counts {2, 0, 3},
        // back from 0 gives (0 + 5 - 1) % 5 = 4.
        next = forward ? (*at + 1) % total : (*at + total - 1) % total;
    }
    for (std::size_t widget = 0; widget < counts.size(); ++widget) {
        if (next < counts[widget]) {
            return FocusPosition{widget, next};
        }
        next -= counts[widget];
    }
    return std::nullopt;
}

std::optional<std::size_t> keptFocus(std::size_t target, std::size_t count) {
    if (count == 0) {
        return std::nullopt;
    }
    return target < count ? target : count - 1;
}

} // namespace board
