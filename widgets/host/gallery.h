#pragma once

#include "platform/instant.h"
#include "platform/result.h"
#include "widgets/elements/widget_family.h"
#include "widgets/host/extension_client.h"
#include "widgets/paint/colours.h"
#include "widgets/paint/raster/render_caches.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every widget at a glance: each kind in each family it offers, in both appearances, for the
// current entry (the first of its timeline); then each kind once per entry of its timeline, in
// its medium family (or its first); and an index.html that lays the pictures out with their
// kind, family, appearance and moment.
namespace host {

struct GalleryPicture {
    std::string file; // the PNG's name inside the gallery folder
    std::string kind;
    WidgetFamily family = WidgetFamily::systemSmall;
    Appearance appearance = Appearance::light;
    platform::Instant moment;
    bool fromTimeline = false; // one of the timeline's entries, not the current entry
    bool operator==(const GalleryPicture&) const = default;
};

// One kind of the bundle with the timeline of views the extension gave for each family it
// offers, in the order offered.
struct GalleryWidget {
    std::string kind;
    std::vector<std::pair<WidgetFamily, ViewTimeline>> timelines;
};

struct GalleryRequest {
    std::string folder; // made when missing
    std::vector<GalleryWidget> widgets;
    int scale = 2;
};

// Writes the pictures and index.html; the pictures in the order the index shows them.
[[nodiscard]] platform::Result<std::vector<GalleryPicture>, std::string>
writeGallery(const GalleryRequest& request, RenderCaches& caches);

// The index page for `pictures` (file names relative to the page).
std::string galleryIndexHTML(const std::vector<GalleryPicture>& pictures);

} // namespace host
