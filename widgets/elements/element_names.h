#pragma once

#include "widgets/elements/element.h"

#include <string>
#include <string_view>

// The names the text dump and the JSON form give to element attributes.
namespace views {

// "circle", "rectangle", "roundedRectangle", "capsule".
std::string_view shapeKindName(ShapeKind kind);
// "leading", "center", "trailing".
std::string_view horizontalAlignmentName(HorizontalAlignment alignment);
// "top", "center", "bottom", "firstTextBaseline".
std::string_view verticalAlignmentName(VerticalAlignment alignment);
// "center", "leading", "top", "topLeading", "bottomTrailing", ...
std::string alignmentName(Alignment alignment);
std::string_view textAlignmentName(TextAlignment alignment);
// "interface", "person".
std::string_view textOriginName(TextOrigin origin);
// "horizontal", "vertical", "both".
std::string_view axesName(Axes axes);
// The kind of an element: "text", "vstack", "intentButton", ...
std::string_view elementKindName(const Element& element);
// The shortest decimal form that reads back as the same double ("6", "12.5", "-2.5").
std::string formatNumber(double value);

} // namespace views
