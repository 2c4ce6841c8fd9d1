#pragma once

#include "widgets/paint/cairo_player_internal.h"
#include "widgets/paint/raster/sprite_cache.h"

#include <cairo.h>

#include <cstddef>

// Coverage masks of translucent shapes. Cairo fills a translucent colour over a curved outline
// at a far higher cost than an opaque one; filled opaquely into a scratch coverage mask that
// lies on whole pixels of the bitmap, the path leaves in it the coverage the direct fill
// applies, and painting the colour through the mask blends it as the direct fill does, to
// the same bytes. Whatever lies below: a button's outline over its own label, where no sprite
// can serve, is blended through the mask kept for it.
namespace host::detail {

// Masks of larger shapes are not kept.
inline constexpr int kMaxKeptMaskPixels = 256 * 256;
// What the masks of one owner may hold in all (one byte a pixel).
inline constexpr std::size_t kShapeMaskBudget = std::size_t(2) << 20;

// Fills `shape` (translucent) on `cr` through a mask made for it now; false, having drawn
// nothing, when Cairo has no memory for the mask.
bool fillThroughFreshMask(cairo_t* cr, const ShapeFill& shape);

// Fills a translucent curved `shape` on the image surface under `cr` (a scale and a
// translation) through the mask `masks` keeps for it, making the mask the second time the
// shape is drawn where it lies; false, having drawn nothing, when it cannot (an opaque
// colour, a rectangle, a mask too large, or the first time).
bool fillThroughKeptMask(cairo_t* cr, const ShapeFill& shape, SpriteCache& masks);

} // namespace host::detail
