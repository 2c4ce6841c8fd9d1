/*
 * Resolves the element tree's colour references to plain sRGB values for light or dark, and
 * converts the two appearances to and from their names. resolveColour picks a base colour first,
 * from the project palette or from a token's definition, and sets opacity last. Nothing here keeps
 * state, so equal inputs give equal colours.
 */
#include "widgets/paint/colours.h"

namespace host {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1, fully opaque: 0x323232 gives 50 / 255, about 0.196,
// in each.
constexpr Rgba hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

} // namespace

std::string_view appearanceName(Appearance appearance) {
    return appearance == Appearance::dark ? "dark" : "light";
}

std::optional<Appearance> appearanceNamed(std::string_view name) {
    if (name == "light") {
        return Appearance::light;
    }
    if (name == "dark") {
        return Appearance::dark;
    }
    return std::nullopt;
}

Rgba resolveColour(const views::Colour& colour, Appearance appearance) {
    const bool dark = appearance == Appearance::dark;
    Rgba result;
    if (colour.project) {
        const int index = *colour.project;
        // An index outside 0 to 3 falls back to the first entry, so a bad index never reads past
        // the palette.
        const views::Rgb& rgb =
            views::projectPalette[index >= 0 && index < 4 ? static_cast<std::size_t>(index) : 0];
        result = {rgb.red, rgb.green, rgb.blue, 1};
    } else {
        const views::ColourDefinition definition = views::colourDefinition(colour.token);
        switch (definition.base) {
        case views::ColourDefinition::Base::primary:
            result = dark ? Rgba{1, 1, 1, kInkAlpha} : Rgba{0, 0, 0, kInkAlpha};
            break;
        case views::ColourDefinition::Base::windowBackground:
            result = dark ? hex(0x323232) : hex(0xECECEC);
            break;
        case views::ColourDefinition::Base::white:
            result = {1, 1, 1, 1};
            break;
        case views::ColourDefinition::Base::srgb:
            result = {definition.rgb.red, definition.rgb.green, definition.rgb.blue, 1};
            break;
        }
        if (definition.opacity) {
            result.alpha = *definition.opacity;
        }
    }
    // Runs after the token's own opacity and replaces it without multiplying: primary at 0.5 ends
    // at alpha 0.5, not 0.847 * 0.5.
    if (colour.opacity) {
        result.alpha = *colour.opacity;
    }
    return result;
}

Rgba widgetBackground(Appearance appearance) {
    return appearance == Appearance::dark ? hex(0x1E1E1F) : Rgba{1, 1, 1, 1};
}

} // namespace host
