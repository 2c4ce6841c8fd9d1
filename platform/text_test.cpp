/*
 * Checks the text functions with tables and single calls whose inputs sit at the edges: empty
 * text, ill-formed bytes, combining marks and characters made of several scalars. Non-ASCII text
 * is often written as escapes, so that the exact scalars, composed or not, are plain to see.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Text, UppercasingIsLocaleIndependentAndMayLengthen) {
    EXPECT_EQ(uppercased("to-dos"), "TO-DOS");
    EXPECT_EQ(uppercased("ß"), "SS");
    // Six characters become seven, so the result cannot be matched to the input position by
    // position.
    EXPECT_EQ(uppercased("straße"), "STRASSE");
    // The root mapping, not the Turkish one: i becomes I, not İ.
    EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");
    EXPECT_EQ(uppercased("éa"), "ÉA");
    EXPECT_EQ(uppercased(""), "");
}

TEST(Text, WhiteSpaceTrimmedAtBothEndsOnly) {
    struct Case {
        std::string input;
        std::string trimmed;
    };
    // The white space here takes one byte (space, tab, line feed), two (U+00A0) or three (U+2003,
    // U+2028, U+3000), so both directions must step by whole sequences. The space inside "Ana
    // Lopez" stays.
    const std::vector<Case> cases = {
        {"", ""},
        {"   ", ""},
        {" \t\n\u00a0\u2028\u3000", ""},
        {"  Ana Lopez  ", "Ana Lopez"},
        {"\u00a0\u0645\u062d\u0645\u062f\u2003", "\u0645\u062d\u0645\u062f"},
        {"Kestrel", "Kestrel"},
        // Not white space: the zero-width space and joiners, and a broken byte.
        {"\u200b", "\u200b"},
        {" \xff ", "\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmedWhiteSpace(c.input), c.trimmed) << c.input;
    }
}

TEST(Text, FirstGraphemeKeepsWholeClusters) {
    struct Case {
        std::string input;
        std::string first;
    };
    // The flag is two scalars of four bytes each and comes back as one string of eight bytes.
    // Carriage return and line feed together also form a single cluster.
    const std::vector<Case> cases = {
        {"", ""},
        {"Kestrel", "K"},
        {"e\u0301cole", "e\u0301"},                             // e + combining acute
        {"\U0001F1EF\U0001F1F5 Japan", "\U0001F1EF\U0001F1F5"}, // flag: two regional indicators
        {"\U0001F469\u200D\U0001F4BB dev", "\U0001F469\u200D\U0001F4BB"}, // ZWJ sequence
        {"\U0001F44D\U0001F3FDok", "\U0001F44D\U0001F3FD"},               // skin-tone modifier
        {"日本", "日"},
        {"\r\nx", "\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstGrapheme(c.input), c.first) << c.input;
    }
}

TEST(Text, GraphemeClustersSplitTheWholeText) {
    // Twelve bytes and five scalars give three clusters.
    EXPECT_EQ(graphemeClusters("ae\u0301\U0001F1EF\U0001F1F5"),
              (std::vector<std::string>{"a", "e\u0301", "\U0001F1EF\U0001F1F5"}));
    EXPECT_TRUE(graphemeClusters("").empty());
    // A stray continuation byte reads as U+FFFD rather than breaking the text apart.
    EXPECT_EQ(graphemeClusters("a\x80"), (std::vector<std::string>{"a", "\uFFFD"}));
}

TEST(Text, LettersAndNumbersByGeneralCategory) {
    // Lower and upper case, an ideograph (Lo) and a modifier letter (Lm).
    for (char32_t c : {U'a', U'Z', U'é', U'ß', U'日', U'ж', U'ʰ'}) {
        EXPECT_TRUE(isLetter(c)) << static_cast<unsigned>(c);
    }
    // The Roman numeral is Nl and the fraction No; the two digits are Nd.
    for (char32_t c : {U'7', U'٣', U'Ⅻ', U'½'}) {
        EXPECT_TRUE(isNumber(c)) << static_cast<unsigned>(c);
    }
    // The combining acute is a mark, so it is neither letter nor number by itself.
    for (char32_t c : {U'-', U'#', U' ', U'\u0301', U'\U0001F600', U'_'}) {
        EXPECT_FALSE(isLetter(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(isNumber(c)) << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(isLetter(U'7'));
    EXPECT_FALSE(isNumber(U'a'));
    // A character is judged by its first scalar.
    EXPECT_TRUE(isLetter("e\u0301"));
    // A string argument picks the string_view overloads, which return before reading a first byte.
    EXPECT_FALSE(isLetter(""));
    EXPECT_FALSE(isNumber(""));
}

TEST(Text, UnicodeScalarsDecodeUtf8) {
    // Sequences of one, two, three and four bytes, in that order.
    EXPECT_EQ(unicodeScalars("A\u00e9\u65e5\U0001F600"),
              (std::vector<char32_t>{0x41, 0xE9, 0x65E5, 0x1F600}));
    EXPECT_EQ(unicodeScalars("a\xff"), (std::vector<char32_t>{0x61, 0xFFFD}));
    EXPECT_TRUE(unicodeScalars("").empty());
}

TEST(Text, CanonicalEquivalence) {
    // The bytes differ, so the answer has to come from normalising and not from the quick
    // comparison.
    EXPECT_TRUE(canonicallyEquivalent("caf\u00e9", "cafe\u0301"));
    EXPECT_TRUE(canonicallyEquivalent("\u212b", "\u00c5")); // angstrom sign and Å
    EXPECT_FALSE(canonicallyEquivalent("cafe", "caf\u00e9"));
    // Compatibility forms are not canonical ones.
    EXPECT_FALSE(canonicallyEquivalent("\ufb01", "fi"));
    EXPECT_EQ(nfc("cafe\u0301"), "caf\u00e9");
}

TEST(Text, PercentEncodingKeepsOnlyLettersMarksAndNumbers) {
    struct Case {
        std::string input;
        std::string encoded;
    };
    // "_", "." and "~" are encoded although a URL may hold them as they are, because only letters,
    // marks and numbers are kept. The emoji is a symbol of four bytes and gives four escapes.
    const std::vector<Case> cases = {
        {"a-1", "a%2D1"},
        {"t1", "t1"},
        {"", ""},
        {"a b/c?d=e&f", "a%20b%2Fc%3Fd%3De%26f"},
        {"100%", "100%25"},
        {"caf\u00e9", "caf\u00e9"},
        {"cafe\u0301", "cafe\u0301"}, // a combining mark is kept
        {"日本", "日本"},
        {"_.~", "%5F%2E%7E"},
        {"\U0001F600", "%F0%9F%98%80"},
        {"\u00b7", "%C2%B7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncodedAlphanumerics(c.input), c.encoded) << c.input;
    }
    // The "a" is already encoded when the cut-off sequence is met, yet nothing is returned rather
    // than a partial text.
    EXPECT_EQ(percentEncodedAlphanumerics("a\xc3"), std::nullopt);
    EXPECT_EQ(percentEncodedAlphanumerics("\xed\xa0\x80"), std::nullopt); // a surrogate
}

TEST(Text, UrlEncodingTouchesOnlyWhatAUrlCannotHold) {
    // "%2D" must come through unchanged; encoding its "%" again would give "%252D".
    EXPECT_EQ(percentEncodedForURL("tavlin://widget/todos?id=a%2D1"),
              "tavlin://widget/todos?id=a%2D1");
    EXPECT_EQ(percentEncodedForURL("id=caf\u00e9"), "id=caf%C3%A9");
    // Holds each printable ASCII character that this function encodes, and the space.
    EXPECT_EQ(percentEncodedForURL("a b\"<>\\^`{|}"), "a%20b%22%3C%3E%5C%5E%60%7B%7C%7D");
}

} // namespace
} // namespace platform
