#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

// Golden files: what a test produces is compared with a file kept in the source tree. With
// TAVLIN_UPDATE_GOLDEN=1 in the environment the file is rewritten instead (and the comparison
// passes), so that a deliberate change can be reviewed as a diff of the file before it is
// committed.
namespace views::testing {

// Compares `actual` byte for byte with <folder>/<name>, `folder` being relative to the source
// tree (e.g. "widgets/host/testdata").
inline ::testing::AssertionResult matchesGoldenIn(std::string_view folder, std::string_view name,
                                                  const std::string& actual) {
    const std::string path =
        std::string(TAVLIN_SOURCE_DIR) + "/" + std::string(folder) + "/" + std::string(name);
    const char* update = std::getenv("TAVLIN_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        if (!out) {
            return ::testing::AssertionFailure() << "cannot write " << path;
        }
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure()
               << "missing golden file " << path << " (run with TAVLIN_UPDATE_GOLDEN=1)";
    }
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == actual) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << name << " differs from " << path << "; got:\n"
                                         << actual;
}

// The element-tree tests' golden files, under widgets/views/testdata/.
inline ::testing::AssertionResult matchesGolden(std::string_view name, const std::string& actual) {
    return matchesGoldenIn("widgets/views/testdata", name, actual);
}

inline void expectGolden(std::string_view name, const std::string& actual) {
    EXPECT_TRUE(matchesGolden(name, actual));
}

} // namespace views::testing
