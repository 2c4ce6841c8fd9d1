// Any bytes as the action queue file: decoding never crashes, and every queue that decodes
// is written and read back to the same actions (instants to the whole second) and written
// again to the same bytes.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "widgets/model/action_codec.h"

#include <chrono>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = model::decodeActions(bytes);
    if (!decoded) {
        return 0;
    }
    auto written = model::encodeActions(*decoded);
    // Only an instant outside the years 0000-9999 cannot be written.
    if (!written) {
        return 0;
    }
    auto again = model::decodeActions(*written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->size() == decoded->size());
    for (std::size_t i = 0; i < decoded->size(); ++i) {
        model::WidgetAction expected = (*decoded)[i];
        expected.at = std::chrono::floor<std::chrono::seconds>(expected.at);
        FUZZ_CHECK((*again)[i] == expected);
    }
    auto rewritten = model::encodeActions(*again);
    FUZZ_CHECK(rewritten.has_value());
    FUZZ_CHECK(*rewritten == *written);
    return 0;
}
