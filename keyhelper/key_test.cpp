/*
 * Pins down the key format, key generation, and the text and equality of Failure, all without a
 * keyring. A table of strings drives isValidKey, while newKey runs with a fixed source, a failing
 * one and the system's; exact output is compared only where the bytes are known.
 */
#include "keyhelper/failure.h"
#include "keyhelper/key.h"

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
    // Lengths 63 and 65 bracket the one accepted length; the refused strings of 64 bytes show that
    // length alone is not enough.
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
    for (const auto& c : cases) {
        EXPECT_EQ(isValidKey(c.text), c.valid) << c.text;
    }
}

TEST(Key, NewKeyWritesEachRandomByteAsTwoLowercaseDigitsInOrder) {
    auto key = newKey([](std::span<std::uint8_t> buffer) {
        EXPECT_EQ(buffer.size(), 32u);
        for (size_t i = 0; i < buffer.size(); ++i) {
            // Runs from 5 (i = 0, "05") to 253 (i = 31, "fd"), so no value wraps, and each byte
            // differs, which would expose swapped or skipped bytes.
            buffer[i] = static_cast<std::uint8_t>(i * 8 + 5);
        }
        return true;
    });
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, "050d151d252d353d454d555d656d757d858d959da5adb5bdc5cdd5dde5edf5fd");
    EXPECT_TRUE(isValidKey(*key));
}

TEST(Key, NewKeyGivesNothingWhenTheSourceFails) {
    // The buffer starts zeroed, so ignoring this false would give 64 zeros, a string isValidKey
    // accepts.
    EXPECT_FALSE(newKey([](std::span<std::uint8_t>) { return false; }));
}

TEST(Key, NewKeyFromTheSystemSourceIsValidAndFresh) {
    auto first = newKey();
    auto second = newKey();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(isValidKey(*first));
    // Two honest draws of 32 bytes practically never match, so equality means the source repeats
    // itself.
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
    // Both carry status 0, so only `kind` tells them apart.
    EXPECT_NE(Failure::keychain(0), Failure::notFound());
    EXPECT_NE(Failure::notFound(), Failure::badKey());
}

} // namespace
} // namespace KeyHelper
