#pragma once

#include "widgets/layout/geometry.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The widget's rounded corners cut from a finished bitmap in one pass over the pixels they
// touch.
namespace host {

// What cutting the corners of a bitmap leaves of each pixel it touches, as the fraction
// (0 to 255) of the pixel kept, row by row: applying it is a few thousand multiplications,
// where four antialiased fills each cost as much as a small shape.
struct CornerMask {
    struct Run {
        std::size_t offset; // of the first pixel, in pixels from the top-left
        int begin;          // into `keep`
        int length;
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> keep;
};

// Masks by picture size, scale and radius; a program draws a handful of sizes, and the
// oldest is given up past kMaxMasks.
class CornerMasks {
public:
    static constexpr std::size_t kMaxMasks = 32;

    // The mask of a picture of `size` points drawn `width` × `height` pixels at `scale`.
    const CornerMask& of(const Size& size, int width, int height, int scale, double radius);
    std::size_t size() const { return masks_.size(); }
    void clear() { masks_.clear(); }

private:
    struct Key {
        Size size;
        int scale;
        double radius;
        bool operator==(const Key&) const = default;
    };
    std::vector<std::pair<Key, std::unique_ptr<CornerMask>>> masks_;
};

// Cuts the corners of the image surface (of the mask's size) by `mask`.
void applyCornerMask(const CornerMask& mask, cairo_surface_t* surface);

} // namespace host
