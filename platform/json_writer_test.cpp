/*
 * Compares the writer's output byte for byte with expected JSON. One test chains nested containers
 * to check the separators, and the other feeds a table of texts straight to appendJsonString
 * before trying a key and a value through the writer.
 */
#include "platform/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

TEST(JsonWriter, PlacesCommasAndColonsInNestedValues) {
    JsonWriter w;
    w.beginObject()
        .key("a")
        .beginArray()
        .integer(1)
        .beginObject()
        .endObject()
        .beginArray()
        .endArray()
        .endArray()
        .key("b")
        .boolean(false)
        .key("c")
        .raw(R"({"x":1})")
        .key("d")
        .integer(std::numeric_limits<std::int64_t>::min())
        .endObject();
    // The comma between {} and [] comes from closing the empty object, while the first element
    // after each opening bracket gets none.
    EXPECT_EQ(w.take(), R"({"a":[1,{},[]],"b":false,"c":{"x":1},"d":-9223372036854775808})");
}

TEST(JsonWriter, EscapesStrings) {
    struct Case {
        std::string_view text;
        std::string_view json;
    };
    // The text with control bytes carries its length because it starts with a NUL. The byte 0x7f
    // stays as it is: only those below 0x20 are escaped as controls.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string_view("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"/ \x7f", "\"/ \x7f\""},
        {"Gr\xC3\xBC\xC3\x9F \xE2\x9C\x93 \xF0\x9F\x8E\x89",
         "\"Gr\xC3\xBC\xC3\x9F \xE2\x9C\x93 \xF0\x9F\x8E\x89\""},
        // Broken UTF-8: a stray continuation byte, a cut-off sequence, an overlong form and
        // an encoded surrogate each become U+FFFD per bad byte.
        {"a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"\xE2\x9C", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json) << c.json;
    }
    // Keys must be escaped just like values.
    JsonWriter w;
    w.beginObject().key("k\"").string("v\n").endObject();
    EXPECT_EQ(w.str(), R"({"k\"":"v\n"})");
}
