#pragma once

#include "platform/instant.h"
#include "widgets/views/element.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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

// Sets TZ and LC_ALL for the test and puts back what was there before.
class NewYorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {read("TZ"), read("LC_ALL")};
        ::setenv("TZ", "America/New_York", 1);
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override {
        restore("TZ", saved_[0]);
        restore("LC_ALL", saved_[1]);
    }

private:
    static std::optional<std::string> read(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::array<std::optional<std::string>, 2> saved_;
};

// What the tree shows, in drawing order: every text as the widget shows it.
inline void collectTexts(const views::Element& element, std::vector<std::string>& out) {
    std::visit(
        [&](const auto& node) {
            using T = std::decay_t<decltype(node)>;
            if constexpr (std::is_same_v<T, views::Text>) {
                out.push_back(node.source.shown());
            } else {
                if constexpr (requires { node.children; })
                    for (const views::Element& child : node.children)
                        collectTexts(child, out);
                if constexpr (requires { node.content; })
                    collectTexts(*node.content, out);
                if constexpr (requires { node.overlay; })
                    collectTexts(*node.overlay, out);
                if constexpr (requires { node.label; })
                    collectTexts(*node.label, out);
            }
        },
        element.node);
}

inline std::vector<std::string> textsOf(const views::Element& element) {
    std::vector<std::string> out;
    collectTexts(element, out);
    return out;
}

// Compares `actual` with the whole of the fixture widgets/views/testdata/<name>. With
// TAVLIN_UPDATE_GOLDEN=1 in the environment the fixture is rewritten instead; read the new
// file before keeping it.
inline void expectGolden(std::string_view name, const std::string& actual) {
    const std::string path =
        std::string(TAVLIN_SOURCE_DIR) + "/widgets/views/testdata/" + std::string(name);
    const char* update = std::getenv("TAVLIN_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing fixture " << path << " (TAVLIN_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "fixture " << path;
}

} // namespace meetings::test
