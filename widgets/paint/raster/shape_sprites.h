#pragma once

#include "widgets/paint/cairo_player_internal.h"
#include "widgets/paint/raster/sprite_cache.h"

#include <cairo.h>

#include <cstddef>

// Small shapes that land on pixels of one value are copied from kept sprites:
// a tick ring of a given size, line, colour and scale, at a given fraction of a pixel, on a
// given background, is the same pixels every time.
namespace host {
class CleanPixels;
}

namespace host::detail {

// A shape's sprite holds at most this many pixels; larger shapes cost their area either way.
inline constexpr int kMaxShapeSpritePixels = 128 * 128;
// What the shape sprites of one owner may hold in all.
inline constexpr std::size_t kShapeSpriteBudget = std::size_t(4) << 20;

// Draws `shape` on the image surface under `cr` (a scale and a translation) from a sprite of
// `sprites` when every pixel it may touch holds one value, drawing the sprite with `draw` the
// second time it is asked for; false, having drawn nothing, when it cannot. `clean` is the
// bitmap's note of its clean pixels, when it has one.
bool fillFromSprite(cairo_t* cr, const ShapeFill& shape, ShapeFiller draw, SpriteCache& sprites,
                    const CleanPixels* clean);

} // namespace host::detail
