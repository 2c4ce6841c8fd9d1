/*
 * Checks what localisable and verbatim texts show, going through TextSource so that the choice
 * between filling in and passing through is covered along with the format scan.
 */
#include "widgets/elements/localized_text.h"

#include <gtest/gtest.h>

namespace views {
namespace {

TEST(LocalizedText, KeysShowTheirLiteralFilledIn) {
    struct Case {
        const char* key;
        std::vector<TextArgument> arguments;
        const char* shown;
    };
    // In "%2$@ %1$lld" the positions pick index 1 and then index 0, giving "x 1" from the
    // arguments 1 and "x".
    const Case cases[] = {
        {"%lld", {std::int64_t{4}}, "4"},
        {"%lld more in Tavlin", {std::int64_t{3}}, "3 more in Tavlin"},
        {"File into %@", {std::string("Kestrel")}, "File into Kestrel"},
        {"%lld %@\ntoday", {std::int64_t{5}, std::string("meetings")}, "5 meetings\ntoday"},
        {"%2$@ %1$lld", {std::int64_t{1}, std::string("x")}, "x 1"},
        {"%d%%", {std::int64_t{-7}}, "-7%"},
        {"%lld more", {}, "%lld more"},   // no argument: shown as written
        {"100% sure", {}, "100% sure"},   // a lone % that starts no specifier
        {"%@", {std::int64_t{12}}, "12"}, // an integer where a string is expected
        {"Open Tavlin to see this", {}, "Open Tavlin to see this"},
        {"tail %", {}, "tail %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextSource::localized(c.key, c.arguments).shown(), c.shown) << c.key;
    }
}

TEST(LocalizedText, VerbatimTextsAreNeverFilledIn) {
    const TextSource source = TextSource::verbatim("50% of %lld");
    EXPECT_FALSE(source.localizable);
    EXPECT_EQ(source.shown(), "50% of %lld");
    // Without arguments both sources show the same string, so they differ only in the localizable
    // flag, which equality must take into account.
    EXPECT_NE(source, TextSource::localized("50% of %lld"));
}

} // namespace
} // namespace views
