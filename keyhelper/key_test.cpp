#include "keyhelper/failure.h"
#include "keyhelper/key.h"
#include "keyhelper/utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace KeyHelper {
namespace {

const std::string validKey(64, 'a');

TEST(Key, ValidKeysAreExactly64LowercaseHexDigits) {
    struct Case {
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", true},
        {std::string(64, '0'), true},
        {std::string(64, 'f'), true},
        {std::string(64, 'A'), false},
        {"0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef", false},
        {std::string(63, 'a'), false},
        {std::string(65, 'a'), false},
        {"", false},
        {std::string(63, 'a') + "g", false},
        {std::string(63, 'a') + "/", false}, // just below '0'
        {std::string(63, 'a') + ":", false}, // just above '9'
        {std::string(63, 'a') + "`", false}, // just below 'a'
        {std::string(63, 'a') + "\n", false},
        {std::string(62, 'a') + "\xc3\xa9", false}, // 64 bytes, not 64 digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidKey(c.text), c.valid) << c.text;
}

TEST(Key, NewKeyWritesEachRandomByteAsTwoLowercaseDigitsInOrder) {
    auto key = newKey([](std::span<std::uint8_t> buffer) {
        EXPECT_EQ(buffer.size(), 32u);
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = static_cast<std::uint8_t>(i * 8 + 5);
        return true;
    });
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, "050d151d252d353d454d555d656d757d858d959da5adb5bdc5cdd5dde5edf5fd");
    EXPECT_TRUE(isValidKey(*key));
}

TEST(Key, NewKeyGivesNothingWhenTheSourceFails) {
    EXPECT_FALSE(newKey([](std::span<std::uint8_t>) { return false; }));
}

TEST(Key, NewKeyFromTheSystemSourceIsValidAndFresh) {
    auto first = newKey();
    auto second = newKey();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(isValidKey(*first));
    EXPECT_NE(*first, *second);
}

TEST(Failure, TextFormAndEquality) {
    EXPECT_EQ(text(Failure::keychain(-1)), "keychain(-1)");
    EXPECT_EQ(text(Failure::keychain(-25299)), "keychain(-25299)");
    EXPECT_EQ(text(Failure::keychain(0)), "keychain(0)");
    EXPECT_EQ(text(Failure::notFound()), "notFound");
    EXPECT_EQ(text(Failure::badKey()), "badKey");
    EXPECT_EQ(Failure::keychain(-5), Failure::keychain(-5));
    EXPECT_NE(Failure::keychain(-5), Failure::keychain(-6));
    EXPECT_NE(Failure::keychain(0), Failure::notFound());
    EXPECT_NE(Failure::notFound(), Failure::badKey());
}

TEST(Utf8, IllFormedSequencesBecomeOneReplacementPerMaximalSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"\xff", r},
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
        EXPECT_EQ(decodedUtf8(c.bytes), c.text);
        EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.text);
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
        {" \n\t", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimmedWhitespace(c.text), c.trimmed) << c.text;
}

} // namespace
} // namespace KeyHelper
