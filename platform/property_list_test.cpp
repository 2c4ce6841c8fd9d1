/*
 * Tests reading property lists in both encodings. Most input comes from sample(), encoded by the
 * helpers of property_list_test_support.h, parsed back and compared as a whole; the rest is
 * written by hand to reach kinds and malformed forms the helpers do not produce. The last test
 * goes through files in a temporary folder.
 */
#include "platform/property_list.h"
#include "platform/property_list_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {

PlistValue text(const char* s) {
    return PlistValue{std::string(s)};
}

// The values cover the awkward cases: -5 must survive libplist's unsigned integers, and "Unicode"
// mixes characters beyond ASCII with ones that XML escapes. Do not add an Other value here:
// buildPropertyList writes it as an empty string, so the round trip would not compare equal.
PlistDictionary sample() {
    return {
        {"Label", text("app.tavlin.serve")},
        {"ProgramArguments",
         PlistValue{PlistArray{text("/Applications/Tavlin.app/Contents/Resources/node"),
                               text("/Applications/Tavlin.app/Contents/Resources/core/dist/cli.js"),
                               text("serve")}}},
        {"RunAtLoad", PlistValue{true}},
        {"KeepAlive", PlistValue{false}},
        {"ThrottleInterval", PlistValue{std::int64_t{10}}},
        {"Offset", PlistValue{std::int64_t{-5}}},
        {"Ratio", PlistValue{0.25}},
        {"Unicode", text("f\xc3\xb6r \xe2\x82\xac <&> \"q\"")},
        {"Empty", text("")},
        {"Nested", PlistValue{PlistDictionary{{"Inner", PlistValue{PlistArray{}}}}}},
    };
}

TEST(PropertyList, XmlAndBinaryBothRoundTrip) {
    for (bool binary : {false, true}) {
        std::string bytes = binary ? binaryPropertyList(sample()) : xmlPropertyList(sample());
        // parsePropertyList picks its parser by these six bytes, so this confirms that each pass
        // exercises the intended one.
        EXPECT_EQ(bytes.substr(0, 6) == "bplist", binary);
        auto parsed = parsePropertyList(bytes);
        ASSERT_TRUE(parsed) << binary;
        ASSERT_TRUE(parsed->dictionary());
        EXPECT_EQ(*parsed->dictionary(), sample()) << (binary ? "binary" : "XML");
    }
}

TEST(PropertyList, ReadsAHandWrittenLaunchAgentFile) {
    // Includes a date and a data element, which buildPropertyList does not write.
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>Label</key><string>app.tavlin.serve</string>
    <key>ProgramArguments</key>
    <array>
        <string>/A/node</string>
        <string>/A/dist/cli.js</string>
    </array>
    <key>Count</key><integer>-3</integer>
    <key>When</key><date>2026-12-31T00:00:00Z</date>
    <key>Blob</key><data>AAEC</data>
</dict>
</plist>
)";
    auto parsed = parsePropertyList(xml);
    ASSERT_TRUE(parsed && parsed->dictionary());
    const PlistDictionary& root = *parsed->dictionary();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(root.at("ProgramArguments"),
              (PlistValue{PlistArray{text("/A/node"), text("/A/dist/cli.js")}}));
    EXPECT_EQ(root.at("Count"), PlistValue{std::int64_t{-3}});
    // convert has no case for dates or data, so both end in its default branch and lose their
    // contents.
    EXPECT_EQ(root.at("When"), PlistValue{PlistValue::Other{}});
    EXPECT_EQ(root.at("Blob"), PlistValue{PlistValue::Other{}});
}

TEST(PropertyList, WhatIsNotAPropertyListGivesNothing) {
    std::string binary = binaryPropertyList(sample());
    // The inputs fail at different points. Empty bytes are refused before libplist is called;
    // "bplist00" is long enough to be taken as binary but holds nothing more; the halved list has
    // lost the trailer at its end; the last text never closes its dict.
    for (const std::string& bytes :
         {std::string(), std::string("not a property list"), std::string("bplist00"),
          binary.substr(0, binary.size() / 2), std::string("<plist><dict><key>a</key></plist>")}) {
        EXPECT_FALSE(parsePropertyList(bytes)) << bytes;
    }
}

TEST(PropertyList, NestingTooDeepIsRefusedNotFollowed) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // convert counts the root as depth 0, so the innermost of these 300 arrays would sit at depth
    // 299, past its limit of 256.
    for (int i = 0; i < 300; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < 300; ++i) {
        xml += "</array>";
    }
    xml += "</plist>";
    EXPECT_FALSE(parsePropertyList(xml));
}

TEST(PropertyList, ReadDictionaryNeedsAFileWithADictionaryAtItsRoot) {
    char pattern[] = "/tmp/plist-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string dir = pattern;
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    // An optional equals a dictionary only when it holds an equal one, so a failed read fails this
    // check too.
    EXPECT_EQ(readPropertyListDictionary(write("a.plist", xmlPropertyList(sample()))), sample());
    EXPECT_EQ(readPropertyListDictionary(write("b.plist", binaryPropertyList(sample()))), sample());
    // This list is well formed, but its root is an array, so dictionary() gives null and the read
    // gives nothing.
    EXPECT_FALSE(readPropertyListDictionary(
        write("array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>")));
    EXPECT_FALSE(readPropertyListDictionary(write("junk.plist", "junk")));
    EXPECT_FALSE(readPropertyListDictionary(dir + "/missing.plist"));
    EXPECT_FALSE(readPropertyListDictionary(dir));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace platform
