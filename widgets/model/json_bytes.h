#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace model {

// How many readable bytes a JSON document needs after its end for the reader to parse it
// where it lies (the parser reads ahead in blocks); with fewer, it first copies the document
// into a buffer of its own.
inline constexpr std::size_t kJsonReadAhead = 64;

// A JSON document's bytes, and how many bytes after them belong to the same allocation and may
// be read: a string's spare capacity.
struct JsonBytes {
    std::string_view text;
    std::size_t spare = 0;

    JsonBytes(std::string_view bytes) : text(bytes) {}
    JsonBytes(const char* bytes) : text(bytes) {}
    JsonBytes(const std::string& bytes) : text(bytes), spare(bytes.capacity() - bytes.size()) {}
};

} // namespace model
