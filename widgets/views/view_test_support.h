#pragma once

#include "platform/time_zone_test_support.h"
#include "widgets/elements/element.h"
#include "widgets/views/golden_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Helpers for the to-dos and sort view tests: golden fixtures, a walk over an element tree,
// and a fixture that pins the time zone.
namespace views::test {

using views::testing::matchesGolden;

// Calls `visit` for `element` and every element below it, depth first, in drawing order (every
// alternative of a ViewThatFits, in order).
inline void walk(const Element& element, const std::function<void(const Element&)>& visit) {
    visit(element);
    std::visit(
        [&](const auto& node) {
            using T = std::decay_t<decltype(node)>;
            if constexpr (std::is_same_v<T, VStack> || std::is_same_v<T, HStack> ||
                          std::is_same_v<T, ZStack> || std::is_same_v<T, ViewThatFits>) {
                for (const Element& child : node.children) {
                    walk(child, visit);
                }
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
        if (const Text* t = e.getIf<Text>()) {
            out.push_back(t->source.shown());
        }
    });
    return out;
}

inline bool showsText(const Element& element, std::string_view s) {
    for (const std::string& t : shownTexts(element)) {
        if (t == s) {
            return true;
        }
    }
    return false;
}

// The first text below `element` that shows `s`.
inline std::optional<Text> findText(const Element& element, std::string_view s) {
    std::optional<Text> found;
    walk(element, [&](const Element& e) {
        const Text* t = e.getIf<Text>();
        if (!found && t && t->source.shown() == s) {
            found = *t;
        }
    });
    return found;
}

template <typename T> std::vector<T> all(const Element& element) {
    std::vector<T> out;
    walk(element, [&](const Element& e) {
        if (const T* node = e.getIf<T>()) {
            out.push_back(*node);
        }
    });
    return out;
}

// The direct children of the body's outer stack.
inline const std::vector<Element>& topLevel(const WidgetTree& tree) {
    return tree.body.as<VStack>().children;
}

// How many dividers stand between the body's top-level rows.
inline std::size_t dividers(const WidgetTree& tree) {
    std::size_t n = 0;
    for (const Element& e : topLevel(tree)) {
        n += e == Divider();
    }
    return n;
}

// Runs each test in London.
class ZonedViewTest : public platform::test::ZoneTest {
protected:
    ZonedViewTest() : ZoneTest("Europe/London") {}
};

} // namespace views::test
