/*
 * Checks the two halves of text bounding apart from any layout: where boundedPrefix ends a text,
 * and when cutIsSettled accepts a cut. Each test runs a table of cases through one shared
 * GraphemeBreaks, so the iterator is also set from text to text as it is in use. The second test
 * builds its prefixes by hand, which lets it place the prefix's end and the cut at exact bytes.
 */
#include "widgets/layout/text_bound.h"

#include "widgets/layout/layout_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

using test::repeated;

TEST(TextBoundTest, KeepsParagraphsGraphemesAndBytesUpToTheBudget) {
    GraphemeBreaks breaks;
    // Larger than any text in the table, so that a row with kMany in a budget leaves that limit
    // out of play.
    constexpr std::size_t kMany = 1000;
    struct Case {
        const char* what;
        std::string text;
        TextBudget budget;
        std::string kept;
        bool inParagraph;
        bool byGraphemes;
    };
    // Each flag is two code points of four bytes, so a cut by code points or bytes could split it.
    const std::string flags = repeated("\U0001F1EF\U0001F1F5", 10);
    // 102 bytes but two graphemes: the letter with its fifty two-byte marks, then "b".
    const std::string marked = "a" + repeated("\u0301", 50) + "b";
    // In the fifth row "abc" uses three of the five graphemes, the line break none, and "de" the
    // last two, so the prefix ends before "f". In the flag row "Go " takes three, which leaves
    // room for two flags.
    const Case cases[] = {
        {"two paragraphs and the separator after",
         "one\ntwo\nthree\nfour",
         {2, kMany, kMany},
         "one\ntwo\n",
         false,
         false},
        {"CR LF as one separator",
         "one\r\ntwo\r\nthree",
         {1, kMany, kMany},
         "one\r\n",
         false,
         false},
        {"CR alone and the paragraph separator",
         "one\rtwo\u2029three",
         {2, kMany, kMany},
         "one\rtwo\u2029",
         false,
         false},
        {"empty paragraphs count", "\n\n\n\nx", {3, kMany, kMany}, "\n\n\n", false, false},
        {"graphemes across paragraphs, separators not counted",
         "abc\ndefgh",
         {5, 5, kMany},
         "abc\nde",
         true,
         true},
        {"a flag is one grapheme",
         "Go " + flags,
         {1, 5, kMany},
         "Go \U0001F1EF\U0001F1F5\U0001F1EF\U0001F1F5",
         true,
         true},
        {"marks stay with their letter", marked + "cd", {1, 2, kMany}, marked, true, true},
        {"bytes cut a long grapheme between two characters",
         marked,
         {1, kMany, 12},
         "a" + repeated("\u0301", 5),
         true,
         false},
    };
    for (const Case& c : cases) {
        const TextPrefix prefix = boundedPrefix(c.text, c.budget, breaks);
        EXPECT_EQ(std::string(c.text.substr(0, prefix.size)), c.kept) << c.what;
        EXPECT_FALSE(prefix.whole) << c.what;
        EXPECT_EQ(prefix.inParagraph, c.inParagraph) << c.what;
        EXPECT_EQ(prefix.byGraphemes, c.byGraphemes) << c.what;
    }
    // Within the budget, and a text that ends in its last separator, is whole.
    for (const std::string text : {"one\ntwo", "one\ntwo\n", "", "abc"}) {
        // "one\ntwo" has seven bytes against six graphemes allowed, so it takes the full walk and
        // uses the budget exactly. The empty text and "abc" return early, without a walk.
        const TextPrefix prefix = boundedPrefix(text, {2, 6, kMany}, breaks);
        EXPECT_TRUE(prefix.whole) << text;
        EXPECT_EQ(prefix.size, text.size()) << text;
    }
}

TEST(TextBoundTest, ACutIsSettledOnlyWithAMarginAndNoDirectionLeftOpen) {
    GraphemeBreaks breaks;
    struct Case {
        const char* what;
        std::string text;
        std::size_t kept; // bytes of the prefix
        // Also a byte offset into the text, not a count of graphemes.
        std::size_t cut;
        bool settled;
        ParagraphBase base = ParagraphBase::firstStrong;
    };
    const std::string latin = repeated("word ", 20);  // 100 bytes
    const std::string hebrew = "\u05D0\u05D1\u05D2 "; // 7 bytes, strong right to left
    const std::string digits = repeated("1 ", 20);    // 40 bytes of numbers and spaces
    // In the first row 60 graphemes follow the cut and in the second 10, fewer than kCutMargin.
    // The "Call " rows differ by one byte: "Call ", the Hebrew word and the digits fill 52 bytes,
    // so a prefix of 53 takes in the "x" that settles the neutrals. In the row with a line break
    // the paragraph ends right at byte 40, so the Hebrew after it has no say.
    const Case cases[] = {
        {"letters follow the cut", latin + "more", 100, 40, true},
        {"too few graphemes after the cut", latin + "more", 100, 90, false},
        {"a cut past the prefix", latin + "more", 100, 101, false},
        {"numbers and spaces after a left-to-right word", "Call " + digits + "x", 45, 5, true},
        {"numbers and spaces after a right-to-left word: the next letter decides",
         "Call " + hebrew + digits + "x", 52, 12, false},
        {"... unless a strong letter follows the cut in the prefix",
         "Call " + hebrew + digits + "x", 53, 12, true},
        {"no strong letter yet, and one past the prefix", digits + hebrew, 40, 2, false},
        {"no strong letter in the whole paragraph", digits + "\n" + hebrew, 40, 2, true},
        {"neutrals after a right-to-left word in a left-to-right paragraph",
         hebrew + repeated(" !", 30) + hebrew, 60, 7, false, ParagraphBase::leftToRight},
        {"... and in a right-to-left one", hebrew + repeated(" !", 30) + hebrew, 60, 7, true,
         ParagraphBase::rightToLeft},
        {"... which its first letter makes it", hebrew + repeated(" !", 30) + hebrew, 60, 7, true},
        {"a given direction needs no first strong letter", digits + hebrew, 40, 2, true,
         ParagraphBase::leftToRight},
    };
    for (const Case& c : cases) {
        // lastParagraph stays 0, so no cut in the table can pass as lying in an earlier paragraph.
        TextPrefix prefix;
        prefix.size = c.kept;
        prefix.whole = false;
        prefix.inParagraph = true;
        EXPECT_EQ(cutIsSettled(c.text, prefix, c.cut, c.base, breaks), c.settled) << c.what;
    }
    // A cut in an earlier paragraph, or in a prefix that ends after a separator or is whole.
    TextPrefix prefix;
    prefix.size = 10;
    prefix.whole = false;
    prefix.inParagraph = true;
    // The second paragraph starts at byte 6, after the line break. The cut at 4 lies before it and
    // needs no margin; the cut at 7 lies inside it with only "bcd" left in the prefix.
    prefix.lastParagraph = 6;
    EXPECT_TRUE(cutIsSettled("12345\nabcdefgh", prefix, 4, ParagraphBase::firstStrong, breaks));
    EXPECT_FALSE(cutIsSettled("12345\nabcdefgh", prefix, 7, ParagraphBase::firstStrong, breaks));
    // The same cut at 7 now passes, as a prefix that ends after a separator is accepted before any
    // margin is counted.
    prefix.inParagraph = false;
    EXPECT_TRUE(cutIsSettled("12345\nabcdefgh", prefix, 7, ParagraphBase::firstStrong, breaks));
    EXPECT_TRUE(cutIsSettled("abc", TextPrefix{3, true, false, 0, false}, 3,
                             ParagraphBase::firstStrong, breaks));
}

} // namespace
} // namespace host
