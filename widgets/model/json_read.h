#pragma once

#include "platform/instant.h"
#include "widgets/model/decode_failure.h"
#include "widgets/model/rfc3339.h"

#include <simdjson.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Strict readers of single JSON values for the record decoders, and the one walk over an
// object's fields they share. Each reader gives false, and leaves `out` unspecified, when the
// value is not of its kind. No conversions between kinds: a flag is only `true` or `false`, an
// integer only a number whose exact decimal value is a whole number in the signed 64-bit
// range.
//
// Every reader reads in one of two modes. Fast, the first reading of every document, only
// gives false. A document it refused is read again Traced, where the reader that refuses a
// value says why and each object and list around it adds its step as the walk unwinds, so
// that the place and the reason cost nothing while documents decode.
namespace json_read {

using simdjson::dom::element;
using simdjson::dom::element_type;

struct Fast {};
struct Traced {};
template <typename Mode> inline constexpr bool kTraced = std::is_same_v<Mode, Traced>;

// What a traced reading found: the reason at the refused value, and the steps from it out to
// the root ("due", "[3]", "todos").
struct Refusal {
    std::string reason;
    std::vector<std::string> steps;
};

// How this thread's current document is being read. The first pass reads the parsed values:
// a number written as plain digits is settled by its value, but one written with a fraction
// or an exponent ("1.0", "1e2") reaches the reader as a rounded double, so an integer field
// holding one is left undecided and the document is read again from its exact number text
// (json_numbers.h). In that pass every number is plain digits or a stand-in no integer
// field accepts. A traced reading tells `refusal`.
struct Pass {
    bool exactNumbers = false;
    bool undecided = false;
    Refusal* refusal = nullptr;
};
inline thread_local Pass pass;

// What a reader wanted where it refused a value.
enum class Wanted { text, flag, integer, instant, object, array };

// What a traced reading tells the pass's refusal; each gives false. Out of line and cold.
// The value is not what was wanted ("must be a string, not a number").
[[gnu::cold]] bool refuseValue(element value, Wanted wanted);
// A string that is not an instant.
[[gnu::cold]] bool refuseInstant(std::string_view text);
// An object without one of its required keys.
[[gnu::cold]] bool refuseMissing(std::string_view key);
// The value refused below sits under `key` of an object, or at `index` of a list.
[[gnu::cold]] bool stepOut(std::string_view key);
[[gnu::cold]] bool stepOut(std::size_t index);

// The refusal as its place and reason.
model::DecodeFailure failureOf(const Refusal& refusal);

// A refusal in `Mode`: false, and in a traced reading what is wrong. A reader ends with
// `return refused<Mode>(...)`; in a fast reading that is `return false` and nothing more.
template <typename Mode, typename... Why> inline bool refused(bool (*tell)(Why...), Why... why) {
    if constexpr (kTraced<Mode>) {
        return tell(why...);
    } else {
        ((void)why, ...);
        (void)tell;
        return false;
    }
}

inline bool isNull(element value) {
    return value.type() == element_type::NULL_VALUE;
}

// The readers are declared inline: the compiler holds a template that is not to a smaller
// inlining budget, and these are called for every field of every record.
template <typename Mode = Fast> inline bool text(element value, std::string& out) {
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS) {
        return refused<Mode>(refuseValue, value, Wanted::text);
    }
    out.clear();
    out.append(view);
    return true;
}

template <typename Mode = Fast> inline bool flag(element value, bool& out) {
    if (value.type() == element_type::BOOL && value.get_bool().get(out) == simdjson::SUCCESS) {
        return true;
    }
    return refused<Mode>(refuseValue, value, Wanted::flag);
}

template <typename Mode = Fast> inline bool integer(element value, std::int64_t& out) {
    switch (value.type()) {
    case element_type::INT64:
        return value.get_int64().get(out) == simdjson::SUCCESS ||
               refused<Mode>(refuseValue, value, Wanted::integer);
    case element_type::DOUBLE:
        if (!pass.exactNumbers) {
            pass.undecided = true;
        }
        return refused<Mode>(refuseValue, value, Wanted::integer);
    default: // UINT64 is above the signed range
        return refused<Mode>(refuseValue, value, Wanted::integer);
    }
}

template <typename Mode = Fast> inline bool instant(element value, platform::Instant& out) {
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS) {
        return refused<Mode>(refuseValue, value, Wanted::instant);
    }
    return model::readInstant(view, out) || refused<Mode>(refuseInstant, view);
}

// An optional value: missing (never called) or `null` gives none, else `read` must succeed.
template <typename T, typename Read>
bool optional(element value, std::optional<T>& out, Read read) {
    if (isNull(value)) {
        out.reset();
        return true;
    }
    return read(value, out.emplace());
}

// Reading an object's fields. What reading one field gave: the field was of the wrong kind
// (stop), or it was read; a required field also names its place among the object's required
// fields.
inline constexpr int kWrongKind = -1;
inline constexpr int kRead = 0;

constexpr int required(bool read, unsigned place) {
    return read ? int(1u << place) : kWrongKind;
}
constexpr int optional(bool read) {
    return read ? kRead : kWrongKind;
}

// Walks the fields of the object `value` once, handing each to `field(key, value)` (which
// gives one of the results above; kRead for a key it does not know), and stops at the first
// field of the wrong kind. True when `value` is an object, every field could be read, and each
// of the required fields was met with a non-null value. `requiredKeys` names them by their
// places, for the refusal of an object that lacks one.
template <typename Mode = Fast, std::size_t N, typename Field>
bool readObject(element value, const std::string_view (&requiredKeys)[N], Field field) {
    static_assert(N < 32);
    simdjson::dom::object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return refused<Mode>(refuseValue, value, Wanted::object);
    }
    unsigned seen = 0;
    for (auto item : fields) {
        const int result = field(item.key, item.value);
        if (result == kWrongKind) {
            return refused<Mode, std::string_view>(stepOut, item.key);
        }
        seen |= unsigned(result);
    }
    constexpr unsigned all = (1u << N) - 1;
    return seen == all ||
           refused<Mode, std::string_view>(refuseMissing, requiredKeys[std::countr_one(seen)]);
}

} // namespace json_read
