/*
 * Table tests for UTF-8 validation and for reading a home out of a qa-home file's text. The byte
 * sequences sit at the edges of what is allowed, and a failure prints the text concerned.
 */
#include "TavlinServe/home_text.h"
#include "TavlinServe/launch_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(HomeText, Utf8Validity) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The last code point, F4 8F BF BF, is accepted, while F4 90 80 80 would be 0x110000, one past
    // it. That one has a permitted lead byte and proper continuation bytes, so only the check of
    // the decoded value catches it; the same goes for ED A0 80, which decodes to the surrogate
    // 0xD800.
    const Case cases[] = {
        {"/Users/ana/Tavlin", true},
        {"/h\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x98\x80", true}, // é, €, an emoji
        {"/\xF4\x8F\xBF\xBF", true},                        // U+10FFFF
        {"/\xC3", false},                                   // cut short
        {"/\xE2\x82", false},                               // cut short
        {"/\x80", false},                                   // lone continuation byte
        {"/\xC0\xAF", false},                               // overlong "/"
        {"/\xE0\x80\xAF", false},                           // overlong "/"
        {"/\xED\xA0\x80", false},                           // a surrogate
        {"/\xF4\x90\x80\x80", false},                       // above U+10FFFF
        {"/\xFF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TavlinServe::isValidUtf8(c.text), c.valid) << c.text;
}

TEST(HomeText, QaHomeIsTrimmedAndMustBeAbsolute) {
    struct Case {
        std::string fileText;
        std::optional<std::string> home;
    };
    // U+200B comes right after U+200A, the last of the run of spaces, so it guards the upper end
    // of that range.
    const Case cases[] = {
        {"  /srv/tavlin qa \n", "/srv/tavlin qa"},
        {"\t\r\n\v\f/x\xC2\x85", "/x"},                   // ASCII controls, U+0085
        {"\xE2\x80\xA8/x\xE2\x80\x89\xE3\x80\x80", "/x"}, // U+2028, U+2009, U+3000
        {"/caf\xC3\xA9\n", "/caf\xC3\xA9"},               // a letter at the end stays
        {"/x\xE2\x80\x8B", "/x\xE2\x80\x8B"},             // zero-width space is no space
        {"relative/path\n", std::nullopt},
        {"~/tavlin", std::nullopt},
        {" \n\t ", std::nullopt},
        {"", std::nullopt},
        {"/x\xFF", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TavlinServe::qaHome(c.fileText), c.home) << c.fileText;
}

} // namespace
