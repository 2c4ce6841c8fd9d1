#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The colour and font tokens every widget draws with, and the project-colour rule.
namespace views {

// Named colours. The appearance-dependent ones (`ink` and those derived from it,
// `windowBackground`) stay symbolic here and are resolved by the host when it draws.
enum class ColourToken {
    ink,              // the primary text colour
    inkMuted,         // ink at opacity 0.62
    inkFaint,         // ink at opacity 0.42
    inkLine,          // ink at opacity 0.08
    inkWash,          // ink at opacity 0.06
    amber,            // sRGB (0.93, 0.55, 0.13)
    amberTint,        // amber at opacity 0.14
    red,              // sRGB (0.84, 0.33, 0.30)
    markBody,         // sRGB (0.13, 0.13, 0.15)
    markDot,          // sRGB (1.0, 0.36, 0.24)
    white,            // opaque white
    windowBackground, // the system window background colour
};

// An sRGB triple, each channel in [0, 1].
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const Rgb&) const = default;
};

// What a colour token stands for: a base colour and, when set, the alpha that replaces the
// base's own (the host gives `primary` an alpha of its own; a token at an opacity takes that
// opacity instead).
struct ColourDefinition {
    enum class Base { primary, windowBackground, white, srgb };
    Base base = Base::srgb;
    Rgb rgb;                       // only for Base::srgb
    std::optional<double> opacity; // none: the base's own alpha
    bool operator==(const ColourDefinition&) const = default;
};

ColourDefinition colourDefinition(ColourToken token);
// "ink", "inkMuted", ... as written in the element tree's dump and JSON.
std::string_view colourTokenName(ColourToken token);
std::optional<ColourToken> colourTokenNamed(std::string_view name);

// The four opaque project colours, in palette order: blue-teal, violet, orange, green.
inline constexpr std::array<Rgb, 4> projectPalette = {{
    {0.04, 0.52, 0.66},
    {0.55, 0.36, 0.96},
    {0.90, 0.45, 0.20},
    {0.13, 0.60, 0.40},
}};

// A colour as the element tree holds it: a token, or a project palette entry, optionally at
// an opacity that replaces the colour's alpha.
struct Colour {
    ColourToken token = ColourToken::ink; // used when `project` is empty
    std::optional<int> project;           // an index into projectPalette (0 to 3)
    std::optional<double> opacity;        // replaces the alpha of the token or palette colour

    constexpr Colour() = default;
    constexpr Colour(ColourToken t) : token(t) {}
    static constexpr Colour palette(int index) {
        Colour c;
        c.project = index;
        return c;
    }
    constexpr Colour withOpacity(double alpha) const {
        Colour c = *this;
        c.opacity = alpha;
        return c;
    }
    bool operator==(const Colour&) const = default;
};

// The sum of the Unicode scalar values of `name` (decoded from UTF-8, an ill-formed sequence
// counting as U+FFFD, no normalisation), added to `start` in a signed 64-bit integer that
// wraps on overflow.
std::int64_t projectNameSum(std::string_view name, std::int64_t start = 0);
// |sum| mod 4, the magnitude taken without overflow (the most negative sum gives 0).
int paletteIndexOfSum(std::int64_t sum);

// The palette index of a project's name: the sum of its Unicode scalar values (decoded from
// UTF-8, no normalisation) in a wrapping signed 64-bit integer, its magnitude modulo 4.
int projectColourIndex(std::string_view name);
// projectPalette[projectColourIndex(name)], as an element-tree colour.
Colour projectColour(std::string_view name);

// Weights of the system font's scale.
enum class FontWeight { light, regular, medium, semibold, bold };
// "light", "regular", "medium", "semibold", "bold".
std::string_view fontWeightName(FontWeight weight);

// The type scale. Every font is the system font in its default design.
enum class FontToken {
    fontHero,          // 32 bold
    fontDisplay,       // 28 light
    fontLead,          // 13 semibold
    fontTitleStrong,   // 12.5 semibold
    fontTitle,         // 12.5 medium
    fontBodyStrong,    // 12 semibold
    fontBodyMedium,    // 12 medium
    fontBody,          // 12 regular
    fontNote,          // 11.5 regular
    fontMetaStrong,    // 11 semibold
    fontMetaDigits,    // 11 semibold, digits of equal width
    fontMeta,          // 11 regular
    fontLabel,         // 10.5 bold
    fontCaptionStrong, // 10.5 semibold
    fontCaption,       // 10.5 regular
    fontSmallBold,     // 10 bold
    fontSmall,         // 10 regular
    fontBadge,         // 9.5 bold
    fontAvatar,        // 8.5 semibold
    fontDot,           // 7 bold
};

struct FontSpec {
    double size = 0; // points
    FontWeight weight = FontWeight::regular;
    bool monospacedDigits = false; // digits of equal width (OpenType tnum)
    bool operator==(const FontSpec&) const = default;
};

FontSpec fontSpec(FontToken token);
// "fontHero", "fontDisplay", ... as written in the element tree's dump and JSON.
std::string_view fontTokenName(FontToken token);
std::optional<FontToken> fontTokenNamed(std::string_view name);

} // namespace views
