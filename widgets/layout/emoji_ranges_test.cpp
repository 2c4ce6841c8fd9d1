#include "widgets/layout/emoji_ranges.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// The stretches shown as pictures, each as its text.
std::vector<std::string> emojiIn(std::string_view text) {
    std::vector<std::string> out;
    for (const ByteRange& r : emojiRanges(text)) {
        out.emplace_back(text.substr(r.begin, r.end - r.begin));
    }
    return out;
}

TEST(EmojiRangesTest, FindsWhatIsShownAsAPicture) {
    using List = std::vector<std::string>;
    struct Case {
        const char* text;
        List emoji;
    };
    const Case cases[] = {
        {"Send the launch checklist", {}},
        {"4 open · 9 – 10 … ©", {}},                      // text by default
        {"Party 🎉 now", {"🎉"}},                           // emoji by default
        {"❤️ and ❤", {"❤️"}},                   // asked for, and not
        {"🎉\uFE0E", {}},                                  // asked to be text
        {"1️⃣ #⃣", {"1️⃣", "#⃣"}},               // keycaps
        {"👍🏽👩‍💻", {"👍🏽👩‍💻"}}, // modifier, joins; adjacent merge
        {"🇯🇵🇬🇧", {"🇯🇵🇬🇧"}},                               // flags pair up
        {"🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", // tag sequence
         {"🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"}},
        {"bad \xF0\x9F tail 🎉", {"🎉"}}, // ill-formed bytes are skipped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emojiIn(c.text), c.emoji) << c.text;
    }
}

TEST(EmojiRangesTest, OnlyTextsBeyondIntersScriptsNeedFallbackFonts) {
    for (const char* text : {"Send the launch checklist", "Zoë’s café · Ελληνικά · Кириллица – …",
                             "e\u0301 a\u0308", ""}) {
        EXPECT_FALSE(needsFallbackFonts(text)) << text;
    }
    for (const char* text : {"会議", "Ana محمد", "שלום", "नमस्ते", "ไทย", "🎉", "☺", "→"}) {
        EXPECT_TRUE(needsFallbackFonts(text)) << text;
    }
}

} // namespace
} // namespace host
