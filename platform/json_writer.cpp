/*
 * Builds JSON text by appending to one string, with two flags in place of a stack of open
 * containers. Each value first calls beforeValue, which writes a comma if one is due, then writes
 * itself and marks a comma as due for whatever follows. Keys and string values share
 * appendJsonString for quoting and escaping. Nesting is not checked, so calls must be balanced and
 * in order by the caller.
 */
#include "platform/json_writer.h"

#include "platform/utf8.h"

#include <charconv>

// Copies clean stretches in one go and breaks off only at a byte that needs replacing. For a"b the
// quote at 1 flushes a, writes the escape and sets `run` to 2; the final append then adds b.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0; // start of the bytes not yet copied
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // A length of 0 means no well-formed sequence starts here, and the byte falls through
            // to be replaced.
            const std::size_t n = platform::wellFormedUtf8Length(text, i);
            if (n != 0) {
                i += n;
                continue;
            }
        }
        out.append(text.data() + run, i - run);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c < 0x20) {
                char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(u, sizeof u);
            } else {
                out.append("\xEF\xBF\xBD"); // a stray byte of broken UTF-8
            }
        }
        // Moves on by a single byte, so a broken sequence of two bytes yields two replacement
        // characters.
        ++i;
        run = i;
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
}

void JsonWriter::beforeValue() {
    // A value right after its key takes no comma, as the key has already written the one before
    // the pair.
    if (afterKey_) {
        afterKey_ = false;
    } else if (needComma_) {
        out_.push_back(',');
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_.push_back('{');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_.push_back('}');
    // The closed container is itself a value of the one around it, so a comma is due next whether
    // or not it was empty.
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_.push_back('[');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_.push_back(']');
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (needComma_) {
        out_.push_back(',');
    }
    appendJsonString(out_, name);
    out_.push_back(':');
    afterKey_ = true;
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    beforeValue();
    appendJsonString(out_, text);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t value) {
    beforeValue();
    // The longest value, the minimum of int64, takes 20 characters.
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    out_.append(value ? "true" : "false");
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view encoded) {
    // The text is not checked, so it must be one complete JSON value.
    beforeValue();
    out_.append(encoded);
    needComma_ = true;
    return *this;
}
