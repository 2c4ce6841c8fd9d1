#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

// Golden files for the element-tree tests, under widgets/views/testdata/. With
// TAVLIN_UPDATE_GOLDEN set in the environment, expectGolden rewrites the file instead of
// comparing (review the diff before committing it).
namespace views::testing {

inline std::string goldenPath(std::string_view name) {
    return std::string(TAVLIN_SOURCE_DIR) + "/widgets/views/testdata/" + std::string(name);
}

inline void expectGolden(std::string_view name, const std::string& actual) {
    const std::string path = goldenPath(name);
    if (std::getenv("TAVLIN_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}

} // namespace views::testing
