#pragma once

#include "widgets/model/json_bytes.h"
#include "widgets/model/json_numbers.h"
#include "widgets/model/json_read.h"

#include <simdjson.h>

#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace model {

static_assert(kJsonReadAhead >= simdjson::SIMDJSON_PADDING);

// The process's one JSON reader: a simdjson DOM parser, made on first use and shared by every
// read of the container files. The parser keeps its buffers between documents, so reading the
// snapshot again costs no fresh allocation; a mutex lets one thread at a time use it. The DOM
// parser walks nesting with its own bounded stack (1024 levels), so deeply nested input fails
// instead of exhausting ours.
//
// The parser refuses a whole document for one number too large for 64 bits or for a double,
// and gives numbers written with a fraction or exponent only as doubles. Such documents, rare
// in practice, are parsed a second time with every number written out exactly
// (json_numbers.h), so that a huge number under a key nobody reads is ignored and an integer
// field is judged by its exact decimal value.
class JsonDecoder {
public:
    // Parses `input` and, when they are one well-formed JSON document, returns `read(root)`;
    // otherwise a value-initialised result (an empty optional). The root and everything
    // reached from it are valid only inside `read`, which may be called twice.
    template <typename Read>
    auto decode(JsonBytes input, Read&& read)
        -> decltype(read(std::declval<simdjson::dom::element>())) {
        const std::string_view bytes = input.text;
        std::lock_guard lock(mutex_);
        json_read::pass = {};
        simdjson::dom::element root;
        const bool copy = input.spare < kJsonReadAhead;
        const simdjson::error_code error =
            parser_.parse(bytes.data(), bytes.size(), copy).get(root);
        if (error == simdjson::SUCCESS) {
            auto result = read(root);
            if (result || !json_read::pass.undecided) {
                return result;
            }
        } else if (error != simdjson::NUMBER_ERROR && error != simdjson::NUMBER_OUT_OF_RANGE) {
            return {};
        }
        const std::string exact = json_numbers::withExactNumbers(bytes);
        json_read::pass = {true, false};
        if (parser_.parse(exact.data(), exact.size()).get(root) != simdjson::SUCCESS) {
            json_read::pass = {};
            return {};
        }
        auto result = read(root);
        json_read::pass = {};
        return result;
    }

private:
    std::mutex mutex_;
    simdjson::dom::parser parser_;
};

// The shared reader, created once even when several threads ask for it at the same time.
JsonDecoder& sharedJsonDecoder();

} // namespace model
