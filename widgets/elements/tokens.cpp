/*
 * Holds the colour and font tables and the rule that gives a project name its palette colour.
 * Token lookups index a table directly, while name lookups scan the same table, so one row serves
 * both directions. For project colours a name is summed over its Unicode scalars, the sum is
 * reduced to a palette index, and that index is wrapped in a Colour. The tables are constant, so
 * no call depends on an earlier one.
 */
#include "widgets/elements/tokens.h"

#include "platform/text.h"

#include <cstdint>

namespace views {
namespace {

struct ColourEntry {
    ColourToken token;
    std::string_view name;
    ColourDefinition definition;
};

using Base = ColourDefinition::Base;
// Shared by amber and amberTint, so the two differ only in opacity.
constexpr Rgb kAmber{0.93, 0.55, 0.13};

// Rows must follow the order of ColourToken: a new token needs its row at the matching position,
// or later tokens take on their neighbour's name and definition. The last field is the replacement
// alpha, with nullopt keeping the base's own.
const ColourEntry kColours[] = {
    {ColourToken::ink, "ink", {Base::primary, {}, std::nullopt}},
    {ColourToken::inkMuted, "inkMuted", {Base::primary, {}, 0.62}},
    {ColourToken::inkFaint, "inkFaint", {Base::primary, {}, 0.42}},
    {ColourToken::inkLine, "inkLine", {Base::primary, {}, 0.08}},
    {ColourToken::inkWash, "inkWash", {Base::primary, {}, 0.06}},
    {ColourToken::amber, "amber", {Base::srgb, kAmber, std::nullopt}},
    {ColourToken::amberTint, "amberTint", {Base::srgb, kAmber, 0.14}},
    {ColourToken::red, "red", {Base::srgb, {0.84, 0.33, 0.30}, std::nullopt}},
    {ColourToken::markBody, "markBody", {Base::srgb, {0.13, 0.13, 0.15}, std::nullopt}},
    {ColourToken::markDot, "markDot", {Base::srgb, {1.0, 0.36, 0.24}, std::nullopt}},
    {ColourToken::white, "white", {Base::white, {1, 1, 1}, std::nullopt}},
    {ColourToken::windowBackground, "windowBackground", {Base::windowBackground, {}, std::nullopt}},
};

struct FontEntry {
    FontToken token;
    std::string_view name;
    FontSpec spec;
};

using W = FontWeight;
// Same ordering rule as the colours, here against FontToken. The fields of each spec are size in
// points, weight and equal-width digits.
const FontEntry kFonts[] = {
    {FontToken::fontHero, "fontHero", {32, W::bold, false}},
    {FontToken::fontDisplay, "fontDisplay", {28, W::light, false}},
    {FontToken::fontLead, "fontLead", {13, W::semibold, false}},
    {FontToken::fontTitleStrong, "fontTitleStrong", {12.5, W::semibold, false}},
    {FontToken::fontTitle, "fontTitle", {12.5, W::medium, false}},
    {FontToken::fontBodyStrong, "fontBodyStrong", {12, W::semibold, false}},
    {FontToken::fontBodyMedium, "fontBodyMedium", {12, W::medium, false}},
    {FontToken::fontBody, "fontBody", {12, W::regular, false}},
    {FontToken::fontNote, "fontNote", {11.5, W::regular, false}},
    {FontToken::fontMetaStrong, "fontMetaStrong", {11, W::semibold, false}},
    {FontToken::fontMetaDigits, "fontMetaDigits", {11, W::semibold, true}},
    {FontToken::fontMeta, "fontMeta", {11, W::regular, false}},
    {FontToken::fontLabel, "fontLabel", {10.5, W::bold, false}},
    {FontToken::fontCaptionStrong, "fontCaptionStrong", {10.5, W::semibold, false}},
    {FontToken::fontCaption, "fontCaption", {10.5, W::regular, false}},
    {FontToken::fontSmallBold, "fontSmallBold", {10, W::bold, false}},
    {FontToken::fontSmall, "fontSmall", {10, W::regular, false}},
    {FontToken::fontBadge, "fontBadge", {9.5, W::bold, false}},
    {FontToken::fontAvatar, "fontAvatar", {8.5, W::semibold, false}},
    {FontToken::fontDot, "fontDot", {7, W::bold, false}},
};

// Both tables are in enumeration order, so a token is its own index.
const ColourEntry& entry(ColourToken token) {
    // The index is not range-checked, so the token must be a declared enumerator.
    return kColours[static_cast<std::size_t>(token)];
}
const FontEntry& entry(FontToken token) {
    return kFonts[static_cast<std::size_t>(token)];
}

} // namespace

ColourDefinition colourDefinition(ColourToken token) {
    return entry(token).definition;
}

std::string_view colourTokenName(ColourToken token) {
    return entry(token).name;
}

// Compares whole names with case, and gives nullopt for an unknown or empty name.
std::optional<ColourToken> colourTokenNamed(std::string_view name) {
    for (const auto& e : kColours) {
        if (e.name == name) {
            return e.token;
        }
    }
    return std::nullopt;
}

// The start value lets a sum be carried across pieces: "A" gives 65, and "b" started from 65 gives
// 163, the same as "Ab" in one call. Pieces must be split between scalars, since a cut inside a
// UTF-8 sequence decodes differently.
std::int64_t projectNameSum(std::string_view name, std::int64_t start) {
    // Unsigned arithmetic wraps by definition; the conversion back is two's complement.
    auto sum = static_cast<std::uint64_t>(start);
    for (char32_t scalar : platform::unicodeScalars(name)) {
        sum += scalar;
    }
    return static_cast<std::int64_t>(sum);
}

int paletteIndexOfSum(std::int64_t sum) {
    // Negating in unsigned arithmetic avoids the signed overflow that -sum would have for the most
    // negative value. For -163 the magnitude is 163, and 163 % 4 = 3, whereas the signed remainder
    // would be -3 and no valid index.
    const auto magnitude = sum < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(sum)
                                   : static_cast<std::uint64_t>(sum);
    // The divisor is the palette's size, so adding or removing a palette colour would move
    // existing names to other colours.
    return static_cast<int>(magnitude % projectPalette.size());
}

int projectColourIndex(std::string_view name) {
    return paletteIndexOfSum(projectNameSum(name));
}

// Stores the index rather than the RGB triple and leaves the opacity unset, so a caller can still
// apply withOpacity.
Colour projectColour(std::string_view name) {
    return Colour::palette(projectColourIndex(name));
}

std::string_view fontWeightName(FontWeight weight) {
    switch (weight) {
    case FontWeight::light:
        return "light";
    case FontWeight::regular:
        return "regular";
    case FontWeight::medium:
        return "medium";
    case FontWeight::semibold:
        return "semibold";
    case FontWeight::bold:
        return "bold";
    }
    return "regular";
}

FontSpec fontSpec(FontToken token) {
    return entry(token).spec;
}

std::string_view fontTokenName(FontToken token) {
    return entry(token).name;
}

// The inverse of fontTokenName, which relies on names being unique: with a duplicate, the first
// row would win.
std::optional<FontToken> fontTokenNamed(std::string_view name) {
    for (const auto& e : kFonts) {
        if (e.name == name) {
            return e.token;
        }
    }
    return std::nullopt;
}

} // namespace views
