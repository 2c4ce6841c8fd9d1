#pragma once

#include "platform/instant.h"
#include "widgets/model/rfc3339.h"

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>

// Strict readers of single JSON values for the record decoders, and the one walk over an
// object's fields they share. Each reader gives false, and leaves `out` unspecified, when the
// value is not of its kind. No conversions between kinds: a flag is only `true` or `false`,
// an integer only a number whose exact decimal value is a whole number in the signed 64-bit
// range.
namespace json_read {

using simdjson::dom::element;
using simdjson::dom::element_type;

// How this thread's current document is being read. The first pass reads the parsed values:
// a number written as plain digits is settled by its value, but one written with a fraction
// or an exponent ("1.0", "1e2") reaches the reader as a rounded double, so an integer field
// holding one is left undecided and the document is read again from its exact number text
// (json_numbers.h). In that pass every number is plain digits or a stand-in no integer
// field accepts.
struct Pass {
    bool exactNumbers = false;
    bool undecided = false;
};
inline thread_local Pass pass;

inline bool isNull(element value) {
    return value.type() == element_type::NULL_VALUE;
}

inline bool text(element value, std::string& out) {
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS) {
        return false;
    }
    out.clear();
    out.append(view);
    return true;
}

inline bool flag(element value, bool& out) {
    return value.type() == element_type::BOOL && value.get_bool().get(out) == simdjson::SUCCESS;
}

inline bool integer(element value, std::int64_t& out) {
    switch (value.type()) {
    case element_type::INT64:
        return value.get_int64().get(out) == simdjson::SUCCESS;
    case element_type::DOUBLE:
        if (!pass.exactNumbers) {
            pass.undecided = true;
        }
        return false;
    default: // UINT64 is above the signed range
        return false;
    }
}

inline bool instant(element value, platform::Instant& out) {
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS) {
        return false;
    }
    return model::readInstant(view, out);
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
// of the `requiredCount` required fields was met with a non-null value.
template <typename Field> bool readObject(element value, unsigned requiredCount, Field field) {
    simdjson::dom::object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto item : fields) {
        const int result = field(item.key, item.value);
        if (result == kWrongKind) {
            return false;
        }
        seen |= unsigned(result);
    }
    return seen == (1u << requiredCount) - 1;
}

} // namespace json_read
