// Any bytes as a property list file: the launch agent's settings that the key helper reads
// its trusted locations from, and the extension's Info.plist that names the application
// group. The bytes go into one in-memory file per input, read through its /proc path.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "keyhelper/caller_check.h"
#include "platform/property_list.h"
#include "platform/property_list_test_support.h"
#include "widgets/model/container.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int settingsFile = -1;
std::string settingsPath;

bool hasServiceArguments(const platform::PlistDictionary& settings) {
    auto found = settings.find("ProgramArguments");
    if (found == settings.end() || !found->second.array()) {
        return false;
    }
    const platform::PlistArray& items = *found->second.array();
    return items.size() >= 2 && std::all_of(items.begin(), items.end(), [](const auto& item) {
               return item.string() != nullptr;
           });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    settingsFile = memfd_create("settings.plist", MFD_CLOEXEC);
    FUZZ_CHECK(settingsFile >= 0);
    settingsPath = "/proc/self/fd/" + std::to_string(settingsFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(ftruncate(settingsFile, 0) == 0);
    FUZZ_CHECK(pwrite(settingsFile, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));

    auto parsed = platform::parsePropertyList(bytes);
    const platform::PlistDictionary* dictionary = parsed ? parsed->dictionary() : nullptr;
    auto read = platform::readPropertyListDictionary(settingsPath);
    FUZZ_CHECK(read.has_value() == (dictionary != nullptr));
    // Compared in their written form: a real may be NaN, which equals nothing.
    if (read) {
        FUZZ_CHECK(platform::xmlPropertyList(*read) == platform::xmlPropertyList(*dictionary));
    }

    auto locations = KeyHelper::trustedInSettings(settingsPath);
    FUZZ_CHECK(locations.has_value() == (dictionary && hasServiceArguments(*dictionary)));

    auto group = model::SharedContainer{.infoPlist = settingsPath}.appGroupIdentifier();
    if (group) {
        FUZZ_CHECK(dictionary != nullptr);
        auto found = dictionary->find("TavlinAppGroup");
        FUZZ_CHECK(found != dictionary->end() && found->second.string() &&
                   *found->second.string() == *group);
    }
    return 0;
}
