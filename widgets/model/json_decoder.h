#pragma once

#include <simdjson.h>

#include <mutex>
#include <string_view>
#include <utility>

// The process's one JSON reader: a simdjson DOM parser, made on first use and shared by every
// read of the container files. The parser keeps its buffers between documents, so reading the
// snapshot again costs no fresh allocation; a mutex lets one thread at a time use it. The DOM
// parser walks nesting with its own bounded stack (1024 levels), so deeply nested input fails
// instead of exhausting ours.
class JsonDecoder {
public:
    // Parses `bytes` and, when they are one well-formed JSON document, returns `read(root)`;
    // otherwise a value-initialised result (an empty optional). The root and everything
    // reached from it are valid only inside `read`.
    template <typename Read>
    auto decode(std::string_view bytes, Read&& read)
        -> decltype(read(std::declval<simdjson::dom::element>())) {
        std::lock_guard lock(mutex_);
        simdjson::dom::element root;
        if (parser_.parse(bytes.data(), bytes.size()).get(root) != simdjson::SUCCESS) {
            return {};
        }
        return std::forward<Read>(read)(root);
    }

private:
    std::mutex mutex_;
    simdjson::dom::parser parser_;
};

// The shared reader, created once even when several threads ask for it at the same time.
JsonDecoder& sharedJsonDecoder();
