#pragma once

#include "widgets/host/cairo_player_internal.h"
#include "widgets/host/sprite_cache.h"

#include <cairo.h>

#include <cstddef>

// Small shapes that land on pixels of one value are copied from sprites the process keeps:
// a tick ring of a given size, line, colour and scale, at a given fraction of a pixel, on a
// given background, is the same pixels every time.
namespace host::detail {

// A shape's sprite holds at most this many pixels; larger shapes cost their area either way.
inline constexpr int kMaxShapeSpritePixels = 128 * 128;
// What the process's shape sprites may hold in all.
inline constexpr std::size_t kShapeSpriteBudget = std::size_t(4) << 20;

// Draws `shape` on the image surface under `cr` (a scale and a translation) from a sprite
// when every pixel it may touch holds one value, drawing the sprite with `draw` the first
// time; false, having drawn nothing, when it cannot.
bool fillFromSprite(cairo_t* cr, const ShapeFill& shape, ShapeFiller draw);

// How many shape sprites the process keeps and their bytes; emptying them, as a process that
// has drawn nothing yet starts.
SpriteCacheUse shapeSpriteUse();
void clearShapeSprites();

} // namespace host::detail
