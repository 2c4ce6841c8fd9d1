/*
 * Places the sizes in one pass, with x as the right edge of the current row and rowTop as its top.
 */
#include "widgets/board/flow_layout.h"

#include <algorithm>

namespace board {

FlowPlacement flowLayout(std::span<const host::Size> sizes, double width, double gap) {
    FlowPlacement placement;
    double x = 0, rowTop = 0, rowHeight = 0;
    bool rowEmpty = true;
    for (const host::Size& size : sizes) {
        // With gap 16, two widths of 170 need 356: at 355 the second starts a new row. An empty
        // row takes any width.
        if (!rowEmpty && x + gap + size.width > width) {
            rowTop += rowHeight + gap;
            x = 0;
            rowHeight = 0;
            rowEmpty = true;
        }
        if (!rowEmpty) {
            x += gap;
        }
        placement.origins.push_back({x, rowTop});
        x += size.width;
        rowHeight = std::max(rowHeight, size.height);
        rowEmpty = false;
        placement.extent.width = std::max(placement.extent.width, x);
    }
    placement.extent.height = rowEmpty ? 0 : rowTop + rowHeight;
    return placement;
}

} // namespace board
