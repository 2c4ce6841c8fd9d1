#pragma once

#include "platform/instant.h"
#include "platform/result.h"
#include "widgets/elements/widget_family.h"
#include "widgets/host/colours.h"
#include "widgets/host/text_shaper.h"
#include "widgets/timeline/entry.h"
#include "widgets/timeline/timeline.h"

#include <string>
#include <string_view>
#include <vector>

// Every widget at a glance: each kind in each family it offers, in both appearances, for the
// current entry; then each kind once per entry of the current timeline; and an index.html
// that lays the pictures out with their kind, family, appearance and moment.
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

struct GalleryRequest {
    std::string folder; // made when missing
    Entry current;
    Timeline timeline;
    int scale = 2;
};

// Writes the pictures and index.html; the pictures in the order the index shows them.
[[nodiscard]] platform::Result<std::vector<GalleryPicture>, std::string>
writeGallery(const GalleryRequest& request, TextShaper& shaper);

// The index page for `pictures` (file names relative to the page).
std::string galleryIndexHTML(const std::vector<GalleryPicture>& pictures);

} // namespace host
