#pragma once

#include "platform/property_list.h"
#include "platform/property_list_test_support.h"
#include "platform/time_zone_test_support.h"
#include "widgets/model/container.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

// A private shared container for the container's tests: a data home and a bundle Info.plist
// below a scratch folder, the container found through them.
namespace container_test {

inline constexpr const char* kGroup = "TEAM.app.tavlin";

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A tick on to-do `id` at `at` (seconds since 1970).
inline model::WidgetAction done(std::string id, long long at = 1741944600) {
    return {"done", std::move(id), std::nullopt, platform::instantFromSeconds(at)};
}

// XDG_DATA_HOME points below a scratch folder, and the Info.plist `shared` reads names
// kGroup; the container's folder itself is not made. Everything is put back afterwards.
class TemporaryContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("tavlin-" + std::string(test->test_suite_name()) + "-" +
                std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "bundle/Contents");
        dataHome_.emplace("XDG_DATA_HOME", (root / "data").c_str());
        setGroup(platform::PlistValue{std::string(kGroup)});
        shared = model::SharedContainer{.infoPlist = plistPath().string()};
        container = root / "data/group-containers" / kGroup;
    }
    void TearDown() override {
        dataHome_.reset();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path plistPath() const { return root / "bundle/Contents/Info.plist"; }
    // Rewrites the Info.plist, naming `group` (or no group), as XML or binary.
    void setGroup(std::optional<platform::PlistValue> group, bool binary = false) {
        platform::PlistDictionary dict{{"CFBundleIdentifier", {std::string("app.tavlin.widgets")}}};
        if (group) {
            dict.emplace("TavlinAppGroup", *group);
        }
        writeBytes(plistPath(),
                   binary ? platform::binaryPropertyList(dict) : platform::xmlPropertyList(dict));
    }

    std::filesystem::path root;
    std::filesystem::path container; // the folder
    model::SharedContainer shared;   // the value that finds it through the Info.plist

private:
    std::optional<platform::test::ScopedEnv> dataHome_;
};

} // namespace container_test
