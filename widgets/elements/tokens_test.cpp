/*
 * Pins down the project-colour rule, the token tables and the lookups between tokens and names.
 * The colour cases give expected indices worked out by hand from scalar sums, and the wrapping
 * cases go to the limits of the 64-bit range. The round trips walk whole enumerations, whereas
 * definitions and font specs are spot-checked by value.
 */
#include "widgets/elements/tokens.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace views {
namespace {

TEST(Tokens, ProjectColourOfNames) {
    struct Case {
        std::string name;
        int index;
    };
    // Each index is the scalar sum modulo 4: "Ab" is 65 + 98 = 163, which leaves 3. The escapes
    // count as the scalars shown only when ordinary string literals are encoded as UTF-8.
    const Case cases[] = {
        {"", 0},
        {"A", 1},                     // 65
        {"Ab", 3},                    // 163
        {"Kestrel", 2},               // 730
        {"Lantern", 0},               // 724
        {"\u65e5\u672c", 1},          // 0x65E5 + 0x672C = 52241
        {"caf\u00e9", 3},             // 99+97+102+233 = 531, one scalar for é
        {"cafe\u0301", 0},            // ...+101+769 = 1068: no normalisation
        {"\U0001F680", 0},            // 0x1F680 = 128640, one scalar, not two UTF-16 units
        {"a\xff", (97 + 0xFFFD) % 4}, // an ill-formed byte counts as U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(projectColourIndex(c.name), c.index) << c.name;
        // Equality also covers the token and opacity fields, so the colour must carry nothing
        // beyond the palette index.
        EXPECT_EQ(projectColour(c.name), Colour::palette(c.index)) << c.name;
    }
}

TEST(Tokens, ProjectNameSumWrapsAndTheIndexTakesTheMagnitude) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // 730 leaves 2 when divided by 4, matching the index expected for this name above.
    EXPECT_EQ(projectNameSum("Kestrel"), 730);
    // The sum wraps from the largest value to the most negative one.
    EXPECT_EQ(projectNameSum("A", max), min + 64);
    // |min + 64| = 2^63 - 64, a multiple of 4; |min + 65| leaves 3.
    EXPECT_EQ(paletteIndexOfSum(min + 64), 0);
    EXPECT_EQ(paletteIndexOfSum(min + 65), 3);
    // The most negative sum has no positive counterpart; its magnitude 2^63 gives 0.
    EXPECT_EQ(paletteIndexOfSum(min), 0);
    EXPECT_EQ(paletteIndexOfSum(-163), 3); // |s| mod 4, not s mod 4 (which would be 1)
    // The largest value is 2^63 - 1, one below a multiple of 4, so it leaves 3.
    EXPECT_EQ(paletteIndexOfSum(max), 3);
}

TEST(Tokens, ColourDefinitions) {
    using Base = ColourDefinition::Base;
    // The comparison includes the RGB triple even for a symbolic base, so the table row must leave
    // it at zeros.
    EXPECT_EQ(colourDefinition(ColourToken::ink), (ColourDefinition{Base::primary, {}, {}}));
    // An empty optional never equals a number, so this also checks that an opacity is set.
    EXPECT_EQ(colourDefinition(ColourToken::inkMuted).opacity, 0.62);
    EXPECT_EQ(colourDefinition(ColourToken::inkFaint).opacity, 0.42);
    EXPECT_EQ(colourDefinition(ColourToken::inkLine).opacity, 0.08);
    EXPECT_EQ(colourDefinition(ColourToken::inkWash).opacity, 0.06);
    EXPECT_EQ(colourDefinition(ColourToken::amberTint),
              (ColourDefinition{Base::srgb, {0.93, 0.55, 0.13}, 0.14}));
    EXPECT_EQ(colourDefinition(ColourToken::red).rgb, (Rgb{0.84, 0.33, 0.30}));
    EXPECT_EQ(colourDefinition(ColourToken::markDot).rgb, (Rgb{1.0, 0.36, 0.24}));
    EXPECT_EQ(colourDefinition(ColourToken::windowBackground).base, Base::windowBackground);
    EXPECT_EQ(projectPalette[2], (Rgb{0.90, 0.45, 0.20}));
}

TEST(Tokens, NamesReadBack) {
    // Walks the enumeration by value, so the bound must name the last enumerator; a token added
    // after it would go unchecked. A row out of order or a repeated name breaks the round trip,
    // which makes this a check of the table's order as well.
    for (int i = 0; i <= static_cast<int>(ColourToken::windowBackground); ++i) {
        const auto token = static_cast<ColourToken>(i);
        EXPECT_EQ(colourTokenNamed(colourTokenName(token)), token);
    }
    // The same walk over the fonts, with fontDot as the last enumerator.
    for (int i = 0; i <= static_cast<int>(FontToken::fontDot); ++i) {
        const auto token = static_cast<FontToken>(i);
        EXPECT_EQ(fontTokenNamed(fontTokenName(token)), token);
    }
    EXPECT_EQ(colourTokenName(ColourToken::inkMuted), "inkMuted");
    EXPECT_EQ(fontTokenName(FontToken::fontCaptionStrong), "fontCaptionStrong");
    // Lookup is case-sensitive: "ink" is a name, "Ink" is not.
    EXPECT_EQ(colourTokenNamed("Ink"), std::nullopt);
}

// Samples both ends of the scale and some sizes between, including the fractional 12.5 and 9.5,
// which a double holds exactly.
TEST(Tokens, TypeScale) {
    EXPECT_EQ(fontSpec(FontToken::fontHero), (FontSpec{32, FontWeight::bold, false}));
    EXPECT_EQ(fontSpec(FontToken::fontDisplay), (FontSpec{28, FontWeight::light, false}));
    EXPECT_EQ(fontSpec(FontToken::fontTitle), (FontSpec{12.5, FontWeight::medium, false}));
    EXPECT_EQ(fontSpec(FontToken::fontMetaDigits), (FontSpec{11, FontWeight::semibold, true}));
    EXPECT_EQ(fontSpec(FontToken::fontBadge), (FontSpec{9.5, FontWeight::bold, false}));
    EXPECT_EQ(fontSpec(FontToken::fontDot), (FontSpec{7, FontWeight::bold, false}));
    // Only one token asks for digits of equal width.
    int monospaced = 0;
    for (int i = 0; i <= static_cast<int>(FontToken::fontDot); ++i) {
        // Counting over the whole scale catches a flag set on another row, which the single
        // fontMetaDigits comparison would miss.
        monospaced += fontSpec(static_cast<FontToken>(i)).monospacedDigits ? 1 : 0;
    }
    EXPECT_EQ(monospaced, 1);
}

} // namespace
} // namespace views
