#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A small writer of compact JSON: no whitespace between tokens. The caller writes the keys of
// each object in the order it wants them (our files keep them in code-point order); the writer
// only places the commas and colons and escapes strings.
//
//     JsonWriter w;
//     w.beginObject().key("id").string("t1").key("timed").boolean(true).endObject();
//     std::string bytes = w.take(); // {"id":"t1","timed":true}
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The key of the next value inside an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& string(std::string_view text);
    JsonWriter& integer(std::int64_t value);
    JsonWriter& boolean(bool value);
    // An already-encoded JSON value, inserted as it stands.
    JsonWriter& raw(std::string_view encoded);

    // Reserves room for `bytes` of output, to spare re-allocations on big documents.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void beforeValue();

    std::string out_;
    bool needComma_ = false;
    bool afterKey_ = false;
};

// Appends `text` to `out` as a quoted JSON string: `"` and `\` escaped, control characters
// as \b \f \n \r \t or \u00XX, everything else as UTF-8. A byte sequence that is not valid
// UTF-8 is written as U+FFFD, so the output is always a valid JSON document.
void appendJsonString(std::string& out, std::string_view text);
