#pragma once

#include "widgets/host/cairo_player_internal.h"

#include <cairo.h>

#include <cstdint>
#include <optional>

// An opaque rectangle that lies on whole pixels of a bitmap, written straight into its
// pixels: every pixel it covers takes the colour's pixel value, as Cairo's fill would leave.
namespace host::detail {

// Fills `shape` so when it is such a rectangle on the image surface under `cr` (a scale and a
// translation); false, having drawn nothing, when it is not.
bool fillAlignedRectangle(cairo_t* cr, const ShapeFill& shape);

// The premultiplied pixel Cairo leaves when it paints `colour` over a transparent pixel.
std::optional<std::uint32_t> rememberedPixelValue(const Rgba& colour);

} // namespace host::detail
