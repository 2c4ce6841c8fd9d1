#pragma once

#include "widgets/elements/tokens.h"

#include <optional>
#include <string_view>

// Colours as the host draws them: the element tree's tokens resolved for an appearance.
namespace host {

enum class Appearance { light, dark };

// "light" or "dark" on the command line.
std::string_view appearanceName(Appearance appearance);
std::optional<Appearance> appearanceNamed(std::string_view name);

// Straight (not premultiplied) sRGB with alpha, each in [0, 1].
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const Rgba&) const = default;
};

// The primary text colour's own alpha, in both appearances.
inline constexpr double kInkAlpha = 0.847;

// `ink` is black in light and white in dark at alpha 0.847; `windowBackground` #ECECEC in
// light and #323232 in dark; a token or palette colour at an opacity takes that opacity as
// its alpha instead of its own.
Rgba resolveColour(const views::Colour& colour, Appearance appearance);

// What the widget itself is filled with: white in light, #1E1E1F in dark.
Rgba widgetBackground(Appearance appearance);

} // namespace host
