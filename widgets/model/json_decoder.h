#pragma once

#include "platform/result.h"
#include "widgets/model/decode_failure.h"
#include "widgets/model/json_bytes.h"
#include "widgets/model/json_numbers.h"
#include "widgets/model/json_read.h"

#include <simdjson.h>

#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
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
    // Parses `input` and, when they are one well-formed JSON document, returns what
    // `read(root, json_read::Fast{})` gives (an optional). When it gives nothing, the same
    // root is read again with json_read::Traced{} to learn where and why; bytes that are not
    // one JSON document give the parser's reason. The root and everything reached from it are
    // valid only inside `read`, which may be called up to three times.
    template <typename Read, typename T = typename std::invoke_result_t<
                                 Read&, simdjson::dom::element, json_read::Fast>::value_type>
    platform::Result<T, DecodeFailure> decode(JsonBytes input, Read&& read) {
        const std::string_view bytes = input.text;
        std::lock_guard lock(mutex_);
        const PassScope scope;
        simdjson::dom::element root;
        const bool copy = input.spare < kJsonReadAhead;
        const simdjson::error_code error =
            parser_.parse(bytes.data(), bytes.size(), copy).get(root);
        if (error == simdjson::SUCCESS) {
            auto result = read(root, json_read::Fast{});
            if (result) {
                return std::move(*result);
            }
            if (!json_read::pass.undecided) {
                return platform::Err{refusalOf(read, root)};
            }
        } else if (error != simdjson::NUMBER_ERROR && error != simdjson::NUMBER_OUT_OF_RANGE) {
            return platform::Err{notJson(error)};
        }
        const std::string exact = json_numbers::withExactNumbers(bytes);
        json_read::pass = {true, false, nullptr};
        if (const auto again = parser_.parse(exact.data(), exact.size()).get(root);
            again != simdjson::SUCCESS) {
            return platform::Err{notJson(again)};
        }
        auto result = read(root, json_read::Fast{});
        if (result) {
            return std::move(*result);
        }
        return platform::Err{refusalOf(read, root)};
    }

private:
    // This thread's pass, fresh for one decoding and cleared after it, whichever way it ends.
    struct PassScope {
        PassScope() { json_read::pass = {}; }
        ~PassScope() { json_read::pass = {}; }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
    };

    // Where and why `read` refused `root`: it is read again, traced, and fails at the same
    // value, telling the refusal on its way out.
    template <typename Read>
    static DecodeFailure refusalOf(Read& read, simdjson::dom::element root) {
        json_read::Refusal refusal;
        json_read::pass.refusal = &refusal;
        (void)read(root, json_read::Traced{});
        json_read::pass.refusal = nullptr;
        return json_read::failureOf(refusal);
    }

    static DecodeFailure notJson(simdjson::error_code error);

    std::mutex mutex_;
    simdjson::dom::parser parser_;
};

// The shared reader, created once even when several threads ask for it at the same time.
JsonDecoder& sharedJsonDecoder();

} // namespace model
