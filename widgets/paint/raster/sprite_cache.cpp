/*
 * Reads and writes image surface pixels directly, and keeps finished sprites in a
 * least-recently-used cache. A caller asks find first, then seenBefore, draws on a SpriteCanvas or
 * a buffer of its own, and hands the pixels to insert. The cache's list owns keys and sprites,
 * while the index holds only views and iterators into it, so the two must change together and in
 * the right order.
 */
#include "widgets/paint/raster/sprite_cache.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

const std::uint32_t* rowOf(cairo_surface_t* surface, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<const std::uint32_t*>(
        data + std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface));
}

} // namespace

// The format test matters as much as the edges: the row arithmetic in this code assumes four bytes
// a pixel. An empty region is refused, as uniformPixel reads its first pixel unconditionally.
bool insideSurface(cairo_surface_t* surface, const PixelRegion& region) {
    return cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && region.left >= 0 &&
           region.top >= 0 && region.width > 0 && region.height > 0 &&
           region.left + region.width <= cairo_image_surface_get_width(surface) &&
           region.top + region.height <= cairo_image_surface_get_height(surface);
}

std::optional<std::uint32_t> uniformPixel(cairo_surface_t* surface, const PixelRegion& region) {
    const std::uint32_t* first = rowOf(surface, region.top) + region.left;
    const std::uint32_t value = first[0];
    for (int x = 1; x < region.width; ++x) {
        if (first[x] != value) {
            return std::nullopt;
        }
    }
    // Every further row against the first, with the library's wide compares.
    const std::size_t bytes = std::size_t(region.width) * sizeof(std::uint32_t);
    // The first row is known to hold one value by now, so a row equal to it byte for byte holds
    // that value too.
    for (int y = region.top + 1; y < region.top + region.height; ++y) {
        if (std::memcmp(rowOf(surface, y) + region.left, first, bytes) != 0) {
            return std::nullopt;
        }
    }
    return value;
}

Sprite spriteOf(cairo_surface_t* surface, const PixelRegion& region) {
    // Pending drawing must reach memory before the rows are read directly.
    cairo_surface_flush(surface);
    Sprite sprite;
    sprite.width = region.width;
    sprite.height = region.height;
    sprite.pixels.resize(std::size_t(region.width) * std::size_t(region.height));
    for (int y = 0; y < region.height; ++y) {
        std::memcpy(sprite.pixels.data() + std::size_t(y) * std::size_t(region.width),
                    rowOf(surface, region.top + y) + region.left,
                    std::size_t(region.width) * sizeof(std::uint32_t));
    }
    return sprite;
}

// Overwrites without blending or clipping: the background is already part of the sprite's pixels.
void copySprite(const Sprite& sprite, cairo_surface_t* surface, int left, int top) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < sprite.height; ++y) {
        std::memcpy(data + std::ptrdiff_t(top + y) * stride + std::ptrdiff_t(left) * 4,
                    sprite.pixels.data() + std::size_t(y) * std::size_t(sprite.width),
                    std::size_t(sprite.width) * 4);
    }
    // Tells Cairo that the pixels changed behind its back, so that it does not rely on anything it
    // holds for them.
    cairo_surface_mark_dirty_rectangle(surface, left, top, sprite.width, sprite.height);
}

SpriteCanvas::SpriteCanvas(int width, int height, std::uint32_t background,
                           const cairo_matrix_t& matrix) {
    sprite_.width = width;
    sprite_.height = height;
    // The surface draws straight into this vector, which must not be resized while drawing goes
    // on.
    sprite_.pixels.assign(std::size_t(width) * std::size_t(height), background);
    surface_ =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(sprite_.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, width, height, width * 4);
    // Leaving cr_ null is how failure shows: context() returns null and finish() returns nothing.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cr_ = cairo_create(surface_);
    cairo_set_matrix(cr_, &matrix);
}

SpriteCanvas::~SpriteCanvas() {
    if (cr_) {
        cairo_destroy(cr_);
    }
    cairo_surface_destroy(surface_);
}

std::optional<Sprite> SpriteCanvas::finish() {
    if (!cr_) {
        return std::nullopt;
    }
    // The context's status has to be read before the context is destroyed. A second call finds cr_
    // null and returns nothing.
    const bool drawn = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_flush(surface_);
    if (!drawn || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return std::move(sprite_);
}

const Sprite* SpriteCache::find(std::string_view key) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
        return nullptr;
    }
    // Splicing relinks the node without moving the entry, so the index's iterator and key view
    // stay valid, as do sprite pointers handed out earlier.
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->sprite;
}

// Only hashes are kept. Two keys sharing one merely get a sprite made a drawing early; find
// compares whole keys, so wrong pixels are never returned.
bool SpriteCache::seenBefore(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    if (seen_.contains(hash)) {
        return true;
    }
    if (seen_.size() >= kMaxSeen) {
        seen_.clear();
    }
    seen_.insert(hash);
    return false;
}

const Sprite* SpriteCache::insert(std::string key, Sprite sprite) {
    if (sprite.bytes() > budget_) {
        return nullptr;
    }
    // Ends at the latest with an empty list, since the sprite alone fits the budget. Pointers to
    // the sprites given up here become invalid.
    while (!entries_.empty() && bytes_ + sprite.bytes() > budget_) {
        const Entry& oldest = entries_.back();
        bytes_ -= oldest.sprite.bytes();
        // The index views the entry's own string, so it lets go before the entry is destroyed.
        index_.erase(oldest.key);
        entries_.pop_back();
    }
    // Counted before the move, which empties the sprite's pixels.
    bytes_ += sprite.bytes();
    entries_.push_front(Entry{std::move(key), std::move(sprite)});
    // The key view must point at the string inside the list, not at the parameter, which has been
    // moved from.
    index_.emplace(entries_.front().key, entries_.begin());
    return &entries_.front().sprite;
}

void SpriteCache::clear() {
    seen_.clear();
    // Cleared before the entries whose strings it views.
    index_.clear();
    entries_.clear();
    bytes_ = 0;
}

} // namespace host
