#pragma once

#include <cstddef>
#include <optional>
#include <span>

// Where Tab and Shift+Tab take the keyboard focus on the board: through the targets of every
// widget in reading order, widget after widget, around from the last to the first.
namespace board {

struct FocusPosition {
    std::size_t widget = 0;
    std::size_t target = 0;
    bool operator==(const FocusPosition&) const = default;
};

// The next position after `from` (forward) or before it, over widgets with `counts[i]`
// targets each; from nowhere (or from a position no longer there) the first or the last.
// Nothing when no widget has a target.
std::optional<FocusPosition> nextFocus(std::span<const std::size_t> counts,
                                       std::optional<FocusPosition> from, bool forward);

// The focus sat on `target` of a widget whose targets were made again, now `count` of them:
// the same place, or the last one when the list got shorter (a ticked to-do left it);
// nothing when none is left.
std::optional<std::size_t> keptFocus(std::size_t target, std::size_t count);

} // namespace board
