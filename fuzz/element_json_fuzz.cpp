// Any answer a host might get as an element tree: reading it never crashes, and a tree it
// accepts writes out, reads back to the same tree and writes out to the same bytes again.
//
// Input: the JSON text of a widget tree (or, with a first byte of 0xFF, of one element).

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "widgets/elements/element_json.h"
#include "widgets/elements/element_json_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && static_cast<unsigned char>(bytes.front()) == 0xFF) {
        auto element = views::parseElementJSON(bytes.substr(1));
        if (!element) {
            FUZZ_CHECK(!element.error().empty());
            return 0;
        }
        const std::string written = views::elementJSON(element.value());
        auto again = views::parseElementJSON(written);
        FUZZ_CHECK(again);
        FUZZ_CHECK(again.value() == element.value());
        FUZZ_CHECK(views::elementJSON(again.value()) == written);
        return 0;
    }
    auto tree = views::parseWidgetTreeJSON(bytes);
    if (!tree) {
        FUZZ_CHECK(!tree.error().empty());
        FUZZ_CHECK(tree.error().find('\n') == std::string::npos);
        return 0;
    }
    const std::string written = views::widgetTreeJSON(tree.value());
    auto again = views::parseWidgetTreeJSON(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again.value() == tree.value());
    FUZZ_CHECK(views::widgetTreeJSON(again.value()) == written);
    return 0;
}
