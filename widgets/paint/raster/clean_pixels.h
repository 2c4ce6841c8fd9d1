#pragma once

#include "widgets/paint/raster/sprite_cache.h"

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What of a bitmap still holds nothing but its background. A widget's bitmap is first filled
// with one opaque value; from then on every drawing notes the device pixels it may have
// changed (a rectangle that holds them all). A region clear of every such rectangle still
// holds the background, so the check a sprite makes before it is copied in (that the pixels
// below hold one value) need not read them.
namespace host {

// The note of one bitmap, kept by whoever draws on it, for as long as it draws.
class CleanPixels {
public:
    // Every pixel of the image surface `surface` (ARGB32) holds `background` now. When
    // `audit` is set, every note is checked against what the drawing changed (the bitmap is
    // copied at each note): for tests.
    CleanPixels(cairo_surface_t* surface, std::uint32_t background, bool audit = false);

    // A drawing may have changed the pixels of `region`, and none outside it; nothing: it
    // may have changed any.
    void touched(const std::optional<PixelRegion>& region);
    // The background, when no drawing since the fill touched `region`; nothing otherwise.
    std::optional<std::uint32_t> backgroundOf(const PixelRegion& region) const;

    // When auditing: each drawing that changed a pixel outside the region it noted.
    const std::vector<std::string>& auditFailures() const { return failures_; }

private:
    cairo_surface_t* surface_;
    std::uint32_t background_;
    std::vector<PixelRegion> touched_;
    bool everything_ = false;
    std::vector<std::uint32_t> copy_; // the pixels as of the last note, when auditing
    std::vector<std::string> failures_;
};

// What a drawing over `region` of the image surface would be drawn on: the one value all
// its pixels hold once Cairo's pending drawing is flushed; nothing when the region does not
// lie wholly inside the surface or its pixels differ. `clean`, when given, is the surface's
// note, which answers without reading the pixels where it can.
std::optional<std::uint32_t> backgroundUnder(cairo_surface_t* surface, const PixelRegion& region,
                                             const CleanPixels* clean);

// The device pixels a drawing within the rectangle (in the user space of `cr`) may change,
// grown by `margin` pixels on every side; nothing when `cr` rotates or the rectangle is not
// finite.
std::optional<PixelRegion> deviceRegion(cairo_t* cr, double x, double y, double width,
                                        double height, int margin);

} // namespace host
