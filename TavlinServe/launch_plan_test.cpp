#include "TavlinServe/launch_plan.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(LaunchPlan, QaHomeIsTrimmedAndMustBeAbsolute) {
    struct Case {
        std::string_view fileText;
        std::string_view home; // empty: names none
    };
    const Case cases[] = {
        {"  /srv/tavlin qa \n", "/srv/tavlin qa"},
        {"\t\r\n\v\f/x\xC2\x85", "/x"},                   // ASCII controls, U+0085
        {"\xE2\x80\xA8/x\xE2\x80\x89\xE3\x80\x80", "/x"}, // U+2028, U+2009, U+3000
        {"/caf\xC3\xA9\n", "/caf\xC3\xA9"},               // a letter at the end stays
        {"/x\xE2\x80\x8B", "/x\xE2\x80\x8B"},             // zero-width space is no space
        {"relative/path\n", ""},
        {"~/tavlin", ""},
        {" \n\t ", ""},
        {"", ""},
        {"/x\xFF", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TavlinServe::qaHome(c.fileText), c.home) << c.fileText;
    }
}

} // namespace
