#pragma once

#include "platform/instant.h"
#include "platform/time_zone_test_support.h"
#include "widgets/layout/geometry.h"
#include "widgets/layout/layout_tree.h"

#include <gtest/gtest.h>

#include <time.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Helpers for the tests of layouts and what is drawn from them: finding nodes in a laid-out
// tree, and a fixed moment in a fixed time zone.
namespace host::test {

// 2026-12-31T10:00:00Z, read in UTC.
inline platform::Instant fixedNow() {
    return platform::instantFromSeconds(1798711200);
}

// Runs each test in UTC, applied at once; TZ is put back afterwards.
class FixedZone : public platform::test::ZoneTest {
protected:
    FixedZone() : ZoneTest("UTC") {}
    void SetUp() override {
        ZoneTest::SetUp();
        ::tzset();
    }
};

// `s` written `n` times over.
inline std::string repeated(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

inline void walk(const LayoutNode& node, const std::function<void(const LayoutNode&)>& visit) {
    visit(node);
    for (const LayoutNode& child : node.children) {
        walk(child, visit);
    }
}

template <typename T> std::vector<const LayoutNode*> nodesOf(const LayoutNode& root) {
    std::vector<const LayoutNode*> found;
    walk(root, [&](const LayoutNode& node) {
        if (node.element && node.element->is<T>()) {
            found.push_back(&node);
        }
    });
    return found;
}

// The text node showing exactly `text`; null when there is none.
inline const LayoutNode* textNode(const LayoutNode& root, std::string_view text) {
    const LayoutNode* found = nullptr;
    walk(root, [&](const LayoutNode& node) {
        if (!found && node.text && node.text->style.text == text) {
            found = &node;
        }
    });
    return found;
}

inline Point centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace host::test
