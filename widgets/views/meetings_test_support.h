#pragma once

#include "platform/instant.h"
#include "platform/time_zone_test_support.h"
#include "widgets/elements/element.h"
#include "widgets/views/golden_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <variant>
#include <vector>

// Shared by the meetings tests: instants given as New York wall-clock times, and a fixture that
// runs each test in that zone with US English formats.
namespace meetings::test {

// A wall-clock time in New York in winter (UTC-5); the tests keep to dates without daylight
// saving so that the offset is fixed.
inline platform::Instant local(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
    namespace c = std::chrono;
    const c::sys_days date{c::year{y} / c::month{mo} / c::day{d}};
    return platform::Instant{date + c::hours{h + 5} + c::minutes{mi} + c::seconds{s}};
}

// Runs each test in New York with US English formats.
class NewYorkTest : public platform::test::ZoneTest {
protected:
    NewYorkTest() : ZoneTest("America/New_York", "en_US.UTF-8") {}
};

// What the tree shows, in drawing order: every text as the widget shows it.
inline void collectTexts(const views::Element& element, std::vector<std::string>& out) {
    std::visit(
        [&](const auto& node) {
            using T = std::decay_t<decltype(node)>;
            if constexpr (std::is_same_v<T, views::Text>) {
                out.push_back(node.source.shown());
            } else {
                if constexpr (requires { node.children; }) {
                    for (const views::Element& child : node.children) {
                        collectTexts(child, out);
                    }
                }
                if constexpr (requires { node.content; }) {
                    collectTexts(*node.content, out);
                }
                if constexpr (requires { node.overlay; }) {
                    collectTexts(*node.overlay, out);
                }
                if constexpr (requires { node.label; }) {
                    collectTexts(*node.label, out);
                }
            }
        },
        element.node);
}

inline std::vector<std::string> textsOf(const views::Element& element) {
    std::vector<std::string> out;
    collectTexts(element, out);
    return out;
}

using views::testing::expectGolden;

} // namespace meetings::test
