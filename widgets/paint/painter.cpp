/*
 * Walks a laid-out tree depth first and appends a drawing command for each non-empty text and each
 * shape with an area. The list opens with a fill of the whole widget, so the commands of the
 * elements come after it and are drawn over it. The walk hands an opacity down from parent to
 * child, and it ends up in the alpha of each command's colour, so no command stands for a layer.
 * paintTree makes the layout and passes it to paintWidget, which owns the list the walk fills.
 */
#include "widgets/paint/painter.h"

#include "widgets/elements/overloaded.h"

#include <variant>

namespace host {
namespace {

class Painter {
public:
    Painter(Appearance appearance, std::vector<PaintCommand>& out)
        : appearance_(appearance), out_(out) {}

    // One branch per element kind: a kind without one does not compile.
    void paint(const LayoutNode& node, double opacity) {
        // A node without an element ends its branch: its children are not visited either.
        if (!node.element) {
            return;
        }
        std::visit(
            views::Overloaded{
                [&](const views::Text& text) {
            if (node.text && !node.text->style.text.empty()) {
                out_.push_back(DrawText{node.frame, node.text->style, node.text->wrapWidth,
                                        colour(text.colour, opacity)});
            }
                },
                [&](const views::Shape& shape) {
            paintShape(shape, node.frame, opacity); },
                [&](const views::Background& background) {
            paintShape(background.shape, node.frame, opacity);
            // After the shape, so that what lies on the background comes later in the list and is
            // drawn over it.
            children(node, opacity);
                },
                [&](const views::Opacity& layer) {
            // Nested layers multiply: 0.5 inside 0.5 paints its children at 0.25. The product is
            // passed as an argument, so siblings of the layer keep the opacity they had.
            children(node, opacity * layer.opacity); },
                [&]<typename T>(const T&)
                    requires views::OneOf<T, views::VStack, views::HStack, views::ZStack,
                                          views::Spacer, views::Frame, views::Padding,
                                          views::Offset, views::Overlay, views::FixedSize,
                                          views::HitShape, views::Link, views::IntentButton,
                                          views::ViewThatFits>
                { children(node, opacity);
    }
    ,
            },
            node.element->node);
            } // namespace

        private:
            void children(const LayoutNode& node, double opacity) {
                for (const LayoutNode& child : node.children) {
                    paint(child, opacity);
                }
            }

            Rgba colour(const views::Colour& colour, double opacity) const {
                Rgba rgba = resolveColour(colour, appearance_);
                // Scales the alpha the colour already has: 0.8 under an opacity of 0.5 gives 0.4.
                rgba.alpha *= opacity;
                return rgba;
            }

            void paintShape(const views::Shape& shape, Rect rect, double opacity) {
                if (rect.width <= 0 || rect.height <= 0) {
                    return;
                }
                if (shape.strokeWidth) {
                    // A width that is given but not positive draws nothing. Falling through to the
                    // fill would turn an outline of width 0 into a solid shape.
                    if (*shape.strokeWidth > 0) {
                        out_.push_back(StrokeShape{shape.kind, rect, shape.cornerRadius,
                                                   *shape.strokeWidth,
                                                   colour(shape.colour, opacity)});
                    }
                } else {
                    out_.push_back(FillShape{shape.kind, rect, shape.cornerRadius,
                                             colour(shape.colour, opacity)});
                }
            }

            Appearance appearance_;
            // Belongs to the caller and must outlive the painter.
            std::vector<PaintCommand>& out_;
            }; // namespace host

            } // namespace

            PaintList paintWidget(const LayoutTree& tree, Appearance appearance) {
                PaintList list;
                list.size = tree.size;
                const Rect bounds{0, 0, tree.size.width, tree.size.height};
                list.cornerRadius = kWidgetCornerRadius;
                // Square, with radius 0: the rounding travels apart, in list.cornerRadius.
                list.commands.push_back(FillShape{views::ShapeKind::rectangle, bounds, 0,
                                                  widgetBackground(appearance)});
                Painter(appearance, list.commands).paint(tree.root, 1);
                return list;
            }

            PaintList paintTree(const views::WidgetTree& tree, WidgetFamily family,
                                const RenderSettings& settings, LayoutCaches& caches) {
                const LayoutTree layout = layoutWidget(tree, family, caches, settings.layout);
                return paintWidget(layout, settings.appearance);
            }

            } // namespace host
