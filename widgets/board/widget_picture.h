#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/layout/layout_tree.h"
#include "widgets/paint/colours.h"
#include "widgets/paint/hit_testing.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/paint/raster/render_caches.h"

#include <cstdint>
#include <optional>

// One widget as the board draws it: its tree laid out once, drawn by the renderer into a
// bitmap at the window's scale for the appearance, kept until any of them changes.
namespace board {

class WidgetPicture {
public:
    // Lays `tree` out again when `generation` differs from the one shown.
    void show(const views::WidgetTree& tree, std::uint64_t generation, WidgetFamily family,
              host::RenderCaches& caches);
    std::uint64_t generation() const { return generation_; }
    host::Size size() const;

    // The bitmap of the widget, `scale` device pixels per point.
    cairo_surface_t* bitmap(host::Appearance appearance, int scale, host::RenderCaches& caches);

    // What a tap at `point` (in points) does, and the frame of the button or link it lands
    // on, drawn pressed while the pointer is down.
    host::TapResult hit(host::Point point) const;
    std::optional<host::Rect> targetFrame(host::Point point) const;
    // The layout shown; none before the first show.
    const host::LayoutTree* layout() const { return layout_ ? &*layout_ : nullptr; }

private:
    views::WidgetTree tree_;
    std::optional<host::LayoutTree> layout_;
    std::uint64_t generation_ = 0;
    WidgetFamily family_ = WidgetFamily::systemSmall;
    std::optional<host::Raster> bitmap_;
    host::Appearance bitmapAppearance_ = host::Appearance::light;
    int bitmapScale_ = 0;
};

} // namespace board
