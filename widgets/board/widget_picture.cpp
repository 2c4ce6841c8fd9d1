#include "widgets/board/widget_picture.h"

#include "widgets/layout/layout.h"
#include "widgets/paint/painter.h"

namespace board {

namespace {

const host::LayoutNode* innermostTarget(const host::LayoutNode& node, host::Point point) {
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        if (const host::LayoutNode* found = innermostTarget(*child, point)) {
            return found;
        }
    }
    if (node.element &&
        (node.element->is<views::IntentButton>() || node.element->is<views::Link>()) &&
        node.frame.contains(point)) {
        return &node;
    }
    return nullptr;
}

} // namespace

void WidgetPicture::show(const views::WidgetTree& tree, std::uint64_t generation,
                         WidgetFamily family, host::RenderCaches& caches) {
    if (layout_ && generation == generation_ && family == family_) {
        return;
    }
    generation_ = generation;
    family_ = family;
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
    return host::hitTest(*layout_, point);
}

std::optional<host::Rect> WidgetPicture::targetFrame(host::Point point) const {
    if (!layout_) {
        return std::nullopt;
    }
    const host::TapResult result = host::hitTest(*layout_, point);
    const host::LayoutNode* node = innermostTarget(layout_->root, point);
    if (!node) {
        return std::nullopt;
    }
    if (const auto* button = node->element->getIf<views::IntentButton>()) {
        const auto* intent = std::get_if<host::TapIntent>(&result);
        if (intent && intent->intent == button->intent) {
            return node->frame;
        }
    } else if (const auto* link = node->element->getIf<views::Link>()) {
        const auto* open = std::get_if<host::TapOpen>(&result);
        if (open && open->url == link->url) {
            return node->frame;
        }
    }
    return std::nullopt;
}

} // namespace board
