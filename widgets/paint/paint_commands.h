#pragma once

#include "widgets/elements/element.h"
#include "widgets/layout/geometry.h"
#include "widgets/layout/text_style.h"
#include "widgets/paint/colours.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// What drawing a widget takes, as plain commands; one player draws them (cairo_player.h).
namespace host {

// The corner radius of a widget's picture, in points (continuous corners).
inline constexpr double kWidgetCornerRadius = 22;

struct FillShape {
    views::ShapeKind kind = views::ShapeKind::rectangle;
    Rect rect;
    double cornerRadius = 0; // rounded rectangles
    Rgba colour;
    bool operator==(const FillShape&) const = default;
};

// The stroke lies wholly inside the shape's edge.
struct StrokeShape {
    views::ShapeKind kind = views::ShapeKind::rectangle;
    Rect rect;
    double cornerRadius = 0;
    double lineWidth = 1;
    Rgba colour;
    bool operator==(const StrokeShape&) const = default;
};

// A text set as it was measured, its frame's top-left at `frame`.
struct DrawText {
    Rect frame;
    TextStyle style;
    std::optional<double> wrapWidth;
    Rgba colour;
    bool operator==(const DrawText&) const = default;
};

using PaintCommand = std::variant<FillShape, StrokeShape, DrawText>;

// A picture: the commands in order, later over earlier, and nothing outside the rectangle of
// `size` with corners rounded (continuously) by `cornerRadius`.
struct PaintList {
    Size size; // in points
    double cornerRadius = 0;
    std::vector<PaintCommand> commands;
    bool operator==(const PaintList&) const = default;
};

// One command per line, for golden tests.
std::string dumpPaintList(const PaintList& list);

} // namespace host
