#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Utf8, IllFormedSequencesBecomeOneReplacementPerMaximalSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"/\xF4\x8F\xBF\xBF", "/\xF4\x8F\xBF\xBF"}, // U+10FFFF
        {"\xff", r},
        {"/\x80", "/" + r},                  // a lone continuation byte
        {"a\xc3", "a" + r},                  // cut short at the end
        {"\xe2\x82z", r + "z"},              // cut short before an ASCII byte
        {"\xc0\xaf", r + r},                 // overlong lead bytes are never valid
        {"\xe0\x80\x80", r + r + r},         // overlong three-byte form
        {"\xed\xa0\x80", r + r + r},         // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xf0\x9f\x98", r},                 // one subpart, one replacement
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodedUtf8(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.text) << c.bytes;
    }
}

TEST(Utf8, TrimRemovesUnicodeWhiteSpaceAndLineBreaksAtBothEndsOnly) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {"key\n", "key"},
        {" \t key \t", "key"},
        {"\r\nkey\r\n", "key"},
        {"\v\fkey\xc2\x85", "key"},             // vertical tab, form feed, next line
        {"\xc2\xa0key\xe3\x80\x80", "key"},     // no-break space, ideographic space
        {"\xe2\x80\xa8key\xe2\x80\x89", "key"}, // line separator, thin space
        {"k e y", "k e y"},
        {"\xe2\x80\x8bkey", "\xe2\x80\x8bkey"}, // zero-width space is not white space
        {"key\xef\xbf\xbd", "key\xef\xbf\xbd"},
        {" key\xff ", "key\xff"}, // trimming stops at an ill-formed byte
        {" \n\t", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmedWhitespace(c.text), c.trimmed) << c.text;
    }
}

} // namespace
} // namespace platform
