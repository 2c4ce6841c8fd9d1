#include "widgets/model/json_read.h"

#include <algorithm>

namespace json_read {

namespace {

std::string_view wantedText(Wanted wanted) {
    switch (wanted) {
    case Wanted::text:
        return "must be a string";
    case Wanted::flag:
        return "must be true or false";
    case Wanted::integer:
        return "must be a whole number in the signed 64-bit range";
    case Wanted::instant:
        return "must be an RFC 3339 instant in a string";
    case Wanted::object:
        return "must be an object";
    case Wanted::array:
        return "must be an array";
    }
    return "is of the wrong kind";
}

// What the value is, as in "not a number"; nothing when it is of the wanted JSON kind all
// the same (a number that is not a whole 64-bit one).
std::string_view foundText(element value, Wanted wanted) {
    switch (value.type()) {
    case element_type::NULL_VALUE:
        return "null";
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? "true" : "false";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return wanted == Wanted::integer ? "" : "a number";
    case element_type::STRING:
        return "a string";
    case element_type::ARRAY:
        return "an array";
    case element_type::OBJECT:
        return "an object";
    }
    return "";
}

// A text from the document for a message: at most 40 bytes (cut where a character begins),
// control characters as '?', in double quotes, so that the message stays one short line
// whatever the document holds.
std::string quoted(std::string_view text) {
    constexpr std::size_t kMost = 40;
    std::size_t end = std::min(text.size(), kMost);
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    std::string out = "\"";
    for (char c : text.substr(0, end)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    out += end < text.size() ? "…\"" : "\"";
    return out;
}

bool tell(std::string reason) {
    if (pass.refusal) {
        pass.refusal->reason = std::move(reason);
    }
    return false;
}

// Whether `text` reads as an instant once its offset is taken for "Z": then only the offset
// carries it outside the years that can be written.
bool readsWithoutItsOffset(std::string_view text) {
    constexpr std::size_t kOffset = 6; // "+hh:mm"
    if (text.size() <= kOffset ||
        (text[text.size() - kOffset] != '+' && text[text.size() - kOffset] != '-')) {
        return false;
    }
    std::string inUtc(text.substr(0, text.size() - kOffset));
    inUtc += 'Z';
    platform::Instant ignored;
    return model::readInstant(inUtc, ignored);
}

} // namespace

bool refuseValue(element value, Wanted wanted) {
    if (!pass.refusal) {
        return false;
    }
    std::string reason(wantedText(wanted));
    if (const std::string_view found = foundText(value, wanted); !found.empty()) {
        reason.append(", not ").append(found);
    }
    return tell(std::move(reason));
}

bool refuseInstant(std::string_view text) {
    if (!pass.refusal) {
        return false;
    }
    if (readsWithoutItsOffset(text)) {
        return tell("lies outside the years 0000 to 9999 in UTC: " + quoted(text));
    }
    return tell("not an RFC 3339 instant: " + quoted(text));
}

bool refuseMissing(std::string_view key) {
    if (!pass.refusal) {
        return false;
    }
    return tell("needs \"" + std::string(key) + "\"");
}

bool stepOut(std::string_view key) {
    if (pass.refusal) {
        pass.refusal->steps.emplace_back(key);
    }
    return false;
}

bool stepOut(std::size_t index) {
    if (pass.refusal) {
        pass.refusal->steps.push_back("[" + std::to_string(index) + "]");
    }
    return false;
}

model::DecodeFailure failureOf(const Refusal& refusal) {
    model::DecodeFailure failure;
    for (auto step = refusal.steps.rbegin(); step != refusal.steps.rend(); ++step) {
        if (!failure.place.empty() && step->front() != '[') {
            failure.place += '.';
        }
        failure.place += *step;
    }
    failure.reason = refusal.reason.empty() ? "could not be read" : refusal.reason;
    return failure;
}

} // namespace json_read
