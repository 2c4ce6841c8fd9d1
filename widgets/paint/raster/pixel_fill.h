#pragma once

#include "widgets/paint/cairo_player_internal.h"

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// An opaque rectangle that lies on whole pixels of a bitmap, written straight into its
// pixels: every pixel it covers takes the colour's pixel value, as Cairo's fill would leave.
namespace host::detail {

// The premultiplied pixel Cairo leaves when it paints a colour over a transparent pixel,
// remembered for the last few colours asked about: a widget fills a handful of colours again
// and again.
class PixelValues {
public:
    std::optional<std::uint32_t> of(const Rgba& colour);

private:
    struct Known {
        Rgba colour;
        std::uint32_t pixel = 0;
    };
    std::array<std::optional<Known>, 8> known_{};
    std::size_t next_ = 0;
};

// Fills `shape` so when it is such a rectangle on the image surface under `cr` (a scale and a
// translation); false, having drawn nothing, when it is not.
bool fillAlignedRectangle(cairo_t* cr, const ShapeFill& shape, PixelValues& values);

} // namespace host::detail
