#pragma once

#include "widgets/layout/layout_caches.h"
#include "widgets/paint/raster/corner_masks.h"
#include "widgets/paint/raster/glyph_blend.h"
#include "widgets/paint/raster/line_sprites.h"
#include "widgets/paint/raster/pixel_fill.h"
#include "widgets/paint/raster/shape_masks.h"
#include "widgets/paint/raster/shape_sprites.h"
#include "widgets/paint/raster/sprite_cache.h"

#include <cstddef>
#include <string>
#include <vector>

// Everything the renderer keeps from one picture to the next, in one value that its user
// owns: the texts set and the sizes worked out (layout), and the drawn pixels kept to be
// copied again (texts, shapes, masks, glyph coverage, corners). A live board keeps one for
// its life; a one-shot render makes one; each test makes its own. Every part stays within
// its own budget. Not thread-safe: one layout or drawing at a time.
namespace host {

class RenderCaches {
public:
    LayoutCaches layout;
    LineSprites lineSprites;
    SpriteCache shapeSprites{detail::kShapeSpriteBudget};
    SpriteCache shapeMasks{detail::kShapeMaskBudget};
    GlyphCoverage glyphs;
    CornerMasks corners;
    detail::PixelValues pixelValues;

    struct Usage {
        std::size_t shapedTexts = 0;   // of TextShaper::kMaxShapedTexts
        std::size_t layoutAnswers = 0; // of LayoutAnswers::kMaxAnswers
        SpriteCacheUse lineSprites;    // of LineSprites::kBudget bytes
        SpriteCacheUse shapeSprites;   // of kShapeSpriteBudget bytes
        SpriteCacheUse shapeMasks;     // of kShapeMaskBudget bytes
        std::size_t glyphBytes = 0;    // of GlyphCoverage::kBudget
        std::size_t cornerMasks = 0;   // of CornerMasks::kMaxMasks
    };
    Usage usage() const {
        return {layout.shaper.shapedTexts(),
                layout.answers.size(),
                lineSprites.use(),
                shapeSprites.use(),
                shapeMasks.use(),
                glyphs.bytes(),
                corners.size()};
    }

    // Forgets everything kept, as a fresh value starts.
    void clear() {
        layout.clear();
        lineSprites.clear();
        shapeSprites.clear();
        shapeMasks.clear();
        glyphs.clear();
        corners.clear();
        pixelValues = {};
    }

    // For tests that hold a fast path against the plain drawing.
    struct Checks {
        bool blendGlyphs = true; // texts on one value blended through a table, not pixel by pixel
        bool auditCleanPixels = false;               // every drawing's note of its pixels checked
        std::vector<std::string> cleanPixelFailures; // what the audit found
    } checks;
};

} // namespace host
