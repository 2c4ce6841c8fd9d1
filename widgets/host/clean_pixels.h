#pragma once

#include "widgets/host/sprite_cache.h"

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

class CleanPixels {
public:
    // Notes that every pixel of the image surface now holds `background`: what was noted of
    // it before is forgotten. The note lives as long as the surface.
    static void begin(cairo_surface_t* surface, std::uint32_t background);
    // The surface's note; null when it has none.
    static CleanPixels* of(cairo_surface_t* surface);
    // Forgets the surface's note: no more is drawn on it.
    static void end(cairo_surface_t* surface);

    // A drawing may have changed the pixels of `region`, and none outside it; nothing: it
    // may have changed any.
    void touched(const std::optional<PixelRegion>& region);
    // The background, when no drawing since the fill touched `region`; nothing otherwise.
    std::optional<std::uint32_t> backgroundOf(const PixelRegion& region) const;

    // For tests: every drawing's note is checked against what it changed (the bitmap is
    // copied at each note). A drawing that changed a pixel outside the region it noted is
    // listed in auditFailures(), which setAudit empties.
    static void setAudit(bool on);
    static std::vector<std::string> auditFailures();

private:
    explicit CleanPixels(cairo_surface_t* surface, std::uint32_t background);

    cairo_surface_t* surface_;
    std::uint32_t background_;
    std::vector<PixelRegion> touched_;
    bool everything_ = false;
    std::vector<std::uint32_t> copy_; // the pixels as of the last note, when auditing
};

// The device pixels a drawing within the rectangle (in the user space of `cr`) may change,
// grown by `margin` pixels on every side; nothing when `cr` rotates or the rectangle is not
// finite.
std::optional<PixelRegion> deviceRegion(cairo_t* cr, double x, double y, double width,
                                        double height, int margin);

} // namespace host
