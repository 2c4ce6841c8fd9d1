#pragma once

#include "platform/result.h"
#include "widgets/model/decode_failure.h"
#include "widgets/model/json_bytes.h"
#include "widgets/model/widget_snapshot.h"

#include <optional>
#include <string>
#include <string_view>

class JsonWriter;

namespace model {

// The snapshot's JSON form, the contract with the application.
//
// Reading: one JSON object with the records' field names as keys, in any order; keys we do
// not know are ignored at every level, whatever valid JSON they hold (numbers of any size
// included); an optional key that is missing or `null` gives an absent field. A required key
// that is missing or `null`, a value of another JSON kind (a flag is only `true`/`false`), an
// integer whose exact decimal value is not a whole number in the signed 64-bit range ("1e2"
// and "1.0" are whole, "1.5" is not), or an instant that is not RFC 3339 text or lies outside
// the years 0000...9999 in UTC fails the whole document: there is no partial snapshot.
// Bytes with spare room after them (a string read with kJsonReadAhead to spare) are parsed
// where they lie.
//
// A refused document gives the place of the first wrong value and what is wrong there
// ("todos[3].due: not an RFC 3339 instant: \"14/03/2025\""), worked out only once it is
// refused, by reading it again in a mode that tracks the place, so that a document that
// decodes pays nothing for it. The extension drops the reason; the host's command lines and
// the board show it.
using SnapshotDecodeResult = platform::Result<WidgetSnapshot, DecodeFailure>;
[[nodiscard]] SnapshotDecodeResult decodeSnapshot(JsonBytes bytes);

// Writing: compact, the keys of every object in code-point order, absent optionals left out,
// instants in UTC to whole seconds with "Z". Nothing when an instant lies outside the years
// 0000...9999, which the text form cannot hold; the caller then writes nothing.
std::optional<std::string> encodeSnapshot(const WidgetSnapshot& snapshot);

// The snapshot written as the next value of `writer` (for documents that embed one). False
// when an instant cannot be written; `writer` then holds a partial document.
[[nodiscard]] bool writeSnapshotJson(JsonWriter& writer, const WidgetSnapshot& snapshot);

} // namespace model
