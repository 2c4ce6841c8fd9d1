#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Finished pixels of small drawings, to be copied into a bitmap instead of being drawn again.
// A drawing that lands on pixels that all hold one value leaves a result that depends only
// on the drawing and that value, so the result drawn once onto a scratch bitmap of that value
// is the result everywhere.
namespace host {

// A rectangle of whole device pixels.
struct PixelRegion {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRegion&) const = default;
};

// Premultiplied ARGB32 pixels, row after row without padding.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::size_t bytes() const { return pixels.size() * sizeof(std::uint32_t); }
};

// Whether `region` lies inside the image surface `surface`.
bool insideSurface(cairo_surface_t* surface, const PixelRegion& region);

// The one value every pixel of `region` (inside the surface) holds; nothing when they differ.
// The caller has flushed the surface.
std::optional<std::uint32_t> uniformPixel(cairo_surface_t* surface, const PixelRegion& region);

// The pixels of `region` (inside the image surface) as a sprite.
Sprite spriteOf(cairo_surface_t* surface, const PixelRegion& region);

// Copies `sprite` into the surface with its top-left pixel at (left, top), inside the surface,
// and marks those pixels dirty.
void copySprite(const Sprite& sprite, cairo_surface_t* surface, int left, int top);

// A sprite of `width` × `height` pixels that all hold `background`, and a Cairo context on it
// with `matrix` for drawing; the sprite's pixels are read when the context is finished.
class SpriteCanvas {
public:
    SpriteCanvas(int width, int height, std::uint32_t background, const cairo_matrix_t& matrix);
    ~SpriteCanvas();
    SpriteCanvas(const SpriteCanvas&) = delete;
    SpriteCanvas& operator=(const SpriteCanvas&) = delete;

    // Null when Cairo could not set up the bitmap.
    cairo_t* context() const { return cr_; }
    // Ends drawing and hands over the pixels; nothing when Cairo failed.
    std::optional<Sprite> finish();

private:
    Sprite sprite_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// How many sprites a cache keeps and their bytes.
struct SpriteCacheUse {
    std::size_t sprites = 0;
    std::size_t bytes = 0;
    bool operator==(const SpriteCacheUse&) const = default;
};

// Sprites by a key of the caller's making, the least recently used given up first once
// their pixels exceed the budget. Not thread-safe.
class SpriteCache {
public:
    explicit SpriteCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

    const Sprite* find(std::string_view key);
    // Whether `key` was asked about before (and is now noted): a drawing is worth a sprite
    // from its second time on, so that one drawn once costs no copy.
    bool seenBefore(std::string_view key);
    // Keeps `sprite` under `key` (not yet held); a sprite larger than the whole budget is
    // not kept. Returns the kept sprite, or null.
    const Sprite* insert(std::string key, Sprite sprite);

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t budget() const { return budget_; }
    SpriteCacheUse use() const { return {size(), bytes()}; }
    void clear();

private:
    struct Entry {
        std::string key;
        Sprite sprite;
    };
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    // Hashes of the keys asked about, forgotten all at once past kMaxSeen.
    static constexpr std::size_t kMaxSeen = 4096;
    std::unordered_set<std::size_t> seen_;
};

// Appends the raw bytes of `value` to `key`.
template <typename T> void appendKey(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace host
