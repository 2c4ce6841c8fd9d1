#pragma once

#include "platform/instant.h"

#include <optional>
#include <string>
#include <string_view>

namespace model {

// Instants as text in the internet date-time form: "2025-03-14T09:30:00Z".

// Reads "YYYY-MM-DDTHH:MM:SS", an optional fraction of a second (".5", kept to the
// microsecond, further digits dropped), then "Z" or an offset "+hh:mm" / "-hh:mm". The letters
// are upper case, every field has exactly its number of digits, and the date must exist.
// Nothing for anything else, such as a date alone or a day-first date, and nothing when the
// offset moves the instant outside the years 0000...9999 in UTC (it could not be written).
std::optional<platform::Instant> parseInstant(std::string_view text);

// The same reading, into `out` (left unchanged when it gives false). The snapshot's readers
// call it for every date: an optional returned by value goes through the stack in parts, and
// reading it back whole stalls the processor on every call.
bool readInstant(std::string_view text, platform::Instant& out);

// `t` in UTC to whole seconds with "Z" (the fraction of a second is dropped). Nothing when the
// year falls outside 0000...9999, which the four-digit form cannot hold.
std::optional<std::string> formatInstant(platform::Instant t);

} // namespace model
