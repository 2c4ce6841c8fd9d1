/*
 * Flattens a layout tree into one list of commands by walking it depth first. The background
 * rectangle goes in first, then the walk appends straight to the same list, so a parent's command
 * lands before those of its children. Opacity travels down the recursion by value, which keeps one
 * branch's fading out of its siblings.
 */
#include "widgets/host/painter.h"

namespace host {
namespace {

class Painter {
public:
    Painter(Appearance appearance, std::vector<PaintCommand>& out)
        : appearance_(appearance), out_(out) {}

    void paint(const LayoutNode& node, double opacity) {
        if (!node.element)
            return;
        const views::Element& element = *node.element;
        if (const auto* text = element.getIf<views::Text>()) {
            // A text without a placement or with an empty string adds no command.
            if (node.text && !node.text->style.text.empty())
                out_.push_back(DrawText{node.frame, node.text->style, node.text->wrapWidth,
                                        colour(text->colour, opacity)});
            return;
        }
        if (const auto* shape = element.getIf<views::Shape>()) {
            paintShape(*shape, node.frame, opacity);
            return;
        }
        if (const auto* background = element.getIf<views::Background>())
            paintShape(background->shape, node.frame, opacity);
        // Nested layers multiply: 0.5 inside 0.5 turns a colour of alpha 0.8 into 0.2. The factor
        // goes into each colour, so overlapping children of a faded layer show through one
        // another.
        if (const auto* layer = element.getIf<views::Opacity>())
            opacity *= layer->opacity;
        for (const LayoutNode& child : node.children)
            paint(child, opacity);
    }

private:
    Rgba colour(const views::Colour& colour, double opacity) const {
        Rgba rgba = resolveColour(colour, appearance_);
        rgba.alpha *= opacity;
        return rgba;
    }

    void paintShape(const views::Shape& shape, Rect rect, double opacity) {
        if (rect.width <= 0 || rect.height <= 0)
            return;
        // A stroke width that is set but not positive draws nothing; it does not fall back to a
        // fill.
        if (shape.strokeWidth) {
            if (*shape.strokeWidth > 0)
                out_.push_back(StrokeShape{shape.kind, rect, shape.cornerRadius, *shape.strokeWidth,
                                           colour(shape.colour, opacity)});
        } else {
            out_.push_back(
                FillShape{shape.kind, rect, shape.cornerRadius, colour(shape.colour, opacity)});
        }
    }

    Appearance appearance_;
    // Refers to the caller's list, which must outlive the painter.
    std::vector<PaintCommand>& out_;
};

} // namespace

PaintList paintWidget(const LayoutTree& tree, Appearance appearance) {
    PaintList list;
    list.size = tree.size;
    const Rect bounds{0, 0, tree.size.width, tree.size.height};
    list.cornerRadius = kWidgetCornerRadius;
    list.commands.push_back(
        FillShape{views::ShapeKind::rectangle, bounds, 0, widgetBackground(appearance)});
    Painter(appearance, list.commands).paint(tree.root, 1);
    return list;
}

} // namespace host
