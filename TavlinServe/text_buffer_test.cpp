/*
 * Compares TextBuffer with a std::string built from the same pieces, as it outgrows its 256 inline
 * bytes, appends its own bytes and writes numbers in decimal.
 */
#include "TavlinServe/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextBuffer, GrowsPastItsInlineBytesAndKeepsAZeroAfterThem) {
    TavlinServe::TextBuffer text;
    EXPECT_STREQ(text.c_str(), "");
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string piece = std::to_string(i) + "/";
        text.append(piece);
        expected += piece;
    }
    EXPECT_FALSE(text.failed());
    EXPECT_EQ(text.view(), expected);
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    text.truncate(4);
    EXPECT_STREQ(text.c_str(), "0/1/");
}

TEST(TextBuffer, AppendsAPartOfItselfAcrossAGrowth) {
    // The zero byte counts towards the 256 inline bytes, so 255 fills them exactly and the "b"
    // already moves the text to pages. 200 moves only on the self-append, from 201 to 402 bytes,
    // and 10 stays inline at 22.
    for (std::size_t size : {10u, 200u, 255u, 5000u}) {
        TavlinServe::TextBuffer text;
        const std::string start(size, 'a');
        text.append(start);
        text.append("b");
        text.append(text.view()); // grows from inline to pages, or from pages to more
        EXPECT_EQ(text.view(), start + "b" + start + "b") << size;
    }
}

TEST(TextBuffer, AppendsNumbersInDecimal) {
    TavlinServe::TextBuffer text;
    for (unsigned long number : {0ul, 7ul, 10ul, 1000ul, 18446744073709551615ul}) {
        text.clear();
        text.append("n=");
        text.appendDecimal(number);
        EXPECT_EQ(text.view(), "n=" + std::to_string(number));
    }
}

} // namespace
