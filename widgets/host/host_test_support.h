#pragma once

#include "platform/file.h"
#include "widgets/command_line/program_test_support.h"
#include "widgets/host/render.h"
#include "widgets/paint/raster/raster_test_support.h"
#include "widgets/views/golden_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Helpers for the host's tests: golden files and running the built programs against a
// scratch container, beside the layout's and the raster's helpers.
namespace host::test {

// Compares `actual` with widgets/host/testdata/<name>; TAVLIN_UPDATE_GOLDEN=1 rewrites it.
inline ::testing::AssertionResult matchesGolden(std::string_view name, const std::string& actual) {
    return views::testing::matchesGoldenIn("widgets/host/testdata", name, actual);
}

using program_test::Outcome;
using program_test::ProgramTest;
using program_test::readAll;
using program_test::shellQuoted;
using program_test::shownLine;

} // namespace host::test
