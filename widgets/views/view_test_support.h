#pragma once

#include "widgets/views/element.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Helpers for the to-dos and sort view tests: golden fixtures, a walk over an element tree,
// and a fixture that pins the time zone.
namespace views::test {

// Compares `actual` with widgets/views/testdata/<name> byte for byte. With
// TAVLIN_UPDATE_GOLDEN=1 in the environment the fixture is rewritten instead (and the
// comparison passes), so that a deliberate change can be reviewed as a diff of the fixture.
inline ::testing::AssertionResult matchesGolden(std::string_view name, const std::string& actual) {
    const std::string path =
        std::string(TAVLIN_SOURCE_DIR) + "/widgets/views/testdata/" + std::string(name);
    const char* update = std::getenv("TAVLIN_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        if (!out)
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "missing fixture " << path << " (run with TAVLIN_UPDATE_GOLDEN=1)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs; got:\n" << actual;
}

// Calls `visit` for `element` and every element below it, depth first, in drawing order.
inline void walk(const Element& element, const std::function<void(const Element&)>& visit) {
    visit(element);
    std::visit(
        [&](const auto& node) {
            using T = std::decay_t<decltype(node)>;
            if constexpr (std::is_same_v<T, VStack> || std::is_same_v<T, HStack> ||
                          std::is_same_v<T, ZStack>) {
                for (const Element& child : node.children)
                    walk(child, visit);
            } else if constexpr (std::is_same_v<T, Overlay>) {
                walk(*node.content, visit);
                walk(*node.overlay, visit);
            } else if constexpr (std::is_same_v<T, Link> || std::is_same_v<T, IntentButton>) {
                walk(*node.label, visit);
            } else if constexpr (requires { node.content; }) {
                walk(*node.content, visit);
            }
        },
        element.node);
}

// Every text shown below `element`, in order.
inline std::vector<std::string> shownTexts(const Element& element) {
    std::vector<std::string> out;
    walk(element, [&](const Element& e) {
        if (const Text* t = e.getIf<Text>())
            out.push_back(t->source.shown());
    });
    return out;
}

inline bool showsText(const Element& element, std::string_view s) {
    for (const std::string& t : shownTexts(element))
        if (t == s)
            return true;
    return false;
}

// The first text below `element` that shows `s`.
inline std::optional<Text> findText(const Element& element, std::string_view s) {
    std::optional<Text> found;
    walk(element, [&](const Element& e) {
        const Text* t = e.getIf<Text>();
        if (!found && t && t->source.shown() == s)
            found = *t;
    });
    return found;
}

template <typename T> std::vector<T> all(const Element& element) {
    std::vector<T> out;
    walk(element, [&](const Element& e) {
        if (const T* node = e.getIf<T>())
            out.push_back(*node);
    });
    return out;
}

// The direct children of the body's outer stack.
inline const std::vector<Element>& topLevel(const WidgetTree& tree) {
    return tree.body.as<VStack>().children;
}

// Sets TZ for the test and puts back what was there before.
class ZonedViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TZ", "Europe/London", 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
    }

private:
    std::optional<std::string> saved_;
};

} // namespace views::test
