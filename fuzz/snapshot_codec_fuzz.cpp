// Any bytes as the snapshot file: decoding never crashes, the bytes decode alike whether they
// are parsed where they lie (a string with room after them) or copied first (a refusal with
// the same place and reason, told on one line), and every
// snapshot that decodes is written and read back to the same value (instants to the whole
// second, as they are written) and written again to the same bytes.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "widgets/model/snapshot_codec.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

platform::Instant wholeSeconds(platform::Instant t) {
    return std::chrono::floor<std::chrono::seconds>(t);
}

void dropFractions(std::optional<platform::Instant>& t) {
    if (t) {
        *t = wholeSeconds(*t);
    }
}

// What the snapshot is once written: the same, with every instant cut to its second.
model::WidgetSnapshot asWritten(model::WidgetSnapshot s) {
    s.at = wholeSeconds(s.at);
    for (auto& todo : s.todos) {
        dropFractions(todo.due);
    }
    for (auto& meeting : s.meetings) {
        meeting.start = wholeSeconds(meeting.start);
        dropFractions(meeting.end);
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = model::decodeSnapshot(bytes);
    // The room after the bytes holds what would close a document cut short.
    std::string roomy(bytes);
    roomy.reserve(size + model::kJsonReadAhead);
    roomy.append(model::kJsonReadAhead, '}');
    roomy.resize(size);
    FUZZ_CHECK(model::decodeSnapshot(roomy) == decoded);
    if (!decoded) {
        const std::string line = model::describe(decoded.error());
        FUZZ_CHECK(!decoded.error().reason.empty());
        FUZZ_CHECK(line.find('\n') == std::string::npos);
        return 0;
    }
    auto written = model::encodeSnapshot(*decoded);
    // The only snapshot that cannot be written holds an instant outside the years 0000-9999,
    // which an offset can push a decoded instant into.
    if (!written) {
        return 0;
    }
    auto again = model::decodeSnapshot(*written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == asWritten(*decoded));
    auto rewritten = model::encodeSnapshot(*again);
    FUZZ_CHECK(rewritten.has_value());
    FUZZ_CHECK(*rewritten == *written);
    return 0;
}
