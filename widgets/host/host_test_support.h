#pragma once

#include "widgets/host/layout_tree.h"
#include "widgets/timeline/sample_snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Helpers for the host's tests: finding nodes in a laid-out tree, golden files, and a fixed
// moment in a fixed time zone.
namespace host::test {

// 2026-12-31T10:00:00Z, read in UTC.
inline platform::Instant fixedNow() {
    return platform::instantFromSeconds(1798711200);
}

class FixedZone : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

inline void walk(const LayoutNode& node, const std::function<void(const LayoutNode&)>& visit) {
    visit(node);
    for (const LayoutNode& child : node.children)
        walk(child, visit);
}

template <typename T> std::vector<const LayoutNode*> nodesOf(const LayoutNode& root) {
    std::vector<const LayoutNode*> found;
    walk(root, [&](const LayoutNode& node) {
        if (node.element && node.element->is<T>())
            found.push_back(&node);
    });
    return found;
}

// The text node showing exactly `text`; null when there is none.
inline const LayoutNode* textNode(const LayoutNode& root, std::string_view text) {
    const LayoutNode* found = nullptr;
    walk(root, [&](const LayoutNode& node) {
        if (!found && node.text && node.text->style.text == text)
            found = &node;
    });
    return found;
}

inline Point centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Compares `actual` with widgets/host/testdata/<name>; TAVLIN_UPDATE_GOLDEN=1 rewrites it.
inline ::testing::AssertionResult matchesGolden(std::string_view name, const std::string& actual) {
    const std::string path =
        std::string(TAVLIN_SOURCE_DIR) + "/widgets/host/testdata/" + std::string(name);
    const char* update = std::getenv("TAVLIN_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        return out ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "cannot write " << path;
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

} // namespace host::test
