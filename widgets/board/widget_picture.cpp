/*
 * Keeps two results for one widget: show replaces the layout and drops the bitmap, and bitmap
 * paints again when next asked.
 */
#include "widgets/board/widget_picture.h"

#include "widgets/layout/layout.h"
#include "widgets/paint/painter.h"

namespace board {

void WidgetPicture::show(const views::WidgetTree& tree, std::uint64_t generation,
                         WidgetFamily family, host::RenderCaches& caches) {
    // The tree itself is not compared, so a changed tree must come with a new generation to be
    // seen.
    if (layout_ && generation == generation_ && family == family_) {
        return;
    }
    generation_ = generation;
    family_ = family;
    // Copied first, and laid out from the copy, because layout nodes point at the tree's elements.
    tree_ = tree;
    layout_ = host::layoutWidget(tree_, family_, caches.layout);
    bitmap_.reset();
}

host::Size WidgetPicture::size() const {
    return layout_ ? layout_->size : host::familySize(family_);
}

cairo_surface_t* WidgetPicture::bitmap(host::Appearance appearance, int scale,
                                       host::RenderCaches& caches) {
    if (!layout_) {
        return nullptr;
    }
    // One bitmap is kept, so alternating between two scales paints every time.
    if (!bitmap_ || bitmapAppearance_ != appearance || bitmapScale_ != scale) {
        bitmap_.emplace(host::rasterize(host::paintWidget(*layout_, appearance), scale, caches));
        bitmapAppearance_ = appearance;
        bitmapScale_ = scale;
    }
    return bitmap_->surface();
}

host::TapResult WidgetPicture::hit(host::Point point) const {
    if (!layout_) {
        return host::TapNothing{};
    }
    return host::hitTest(*layout_, point).result;
}

std::optional<host::Rect> WidgetPicture::targetFrame(host::Point point) const {
    if (!layout_) {
        return std::nullopt;
    }
    return host::hitTest(*layout_, point).frame;
}

} // namespace board
