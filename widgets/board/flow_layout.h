#pragma once

#include "widgets/layout/geometry.h"

#include <span>
#include <vector>

// Where the board's widgets sit for a width: left to right in their order, each at its own
// size, a new row when the next one no longer fits (a widget wider than the width still
// gets a row of its own). Rows are as tall as their tallest widget, widgets at their tops.
namespace board {

struct FlowPlacement {
    std::vector<host::Point> origins; // one per size, in order
    // The extent of what was placed: the widest row, and every row with the gaps.
    host::Size extent;
    bool operator==(const FlowPlacement&) const = default;
};

FlowPlacement flowLayout(std::span<const host::Size> sizes, double width, double gap);

} // namespace board
