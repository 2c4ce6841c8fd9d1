#pragma once

#include <string>

namespace model {

// Why a JSON document of the container was refused: the place of the first value that was
// wrong, as a path from the root ("todos[3].due"; empty for the document itself), and what
// is wrong there ("not an RFC 3339 instant: \"14/03/2025\""). Worked out only when decoding
// fails. The extension drops it; the host's command lines and the board show it.
struct DecodeFailure {
    std::string place;
    std::string reason;
    bool operator==(const DecodeFailure&) const = default;
};

// One line for a person: "todos[3].due: not an RFC 3339 instant: \"14/03/2025\"", or the
// reason alone when it concerns the whole document ("needs \"names\"").
inline std::string describe(const DecodeFailure& failure) {
    return failure.place.empty() ? failure.reason : failure.place + ": " + failure.reason;
}

} // namespace model
