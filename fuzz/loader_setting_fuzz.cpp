// Any list of environment entries: whether one of them changes how code is loaded does not
// depend on their order or on anything but each entry's own name, and an entry named after a
// loader setting, whatever its value, always counts.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "keyhelper/caller_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Entries are separated by zero bytes, as in the environment record.
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> environment;
    while (!bytes.empty()) {
        size_t end = bytes.find('\0');
        environment.emplace_back(bytes.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(end + 1);
    }

    bool found = KeyHelper::hasLoaderSetting(environment);
    bool anyAlone = std::any_of(environment.begin(), environment.end(), [](const std::string& e) {
        return KeyHelper::hasLoaderSetting(std::vector<std::string>{e});
    });
    FUZZ_CHECK(found == anyAlone);

    std::vector<std::string> reversed(environment.rbegin(), environment.rend());
    FUZZ_CHECK(KeyHelper::hasLoaderSetting(reversed) == found);

    // Leading "=" signs are not part of the name.
    for (const std::string& entry : environment) {
        bool alone = KeyHelper::hasLoaderSetting(std::vector<std::string>{entry});
        FUZZ_CHECK(KeyHelper::hasLoaderSetting(std::vector<std::string>{"=" + entry}) == alone);
    }

    // Every listed name, and any name with the prefix, counts with the entries' text as value.
    std::string value = environment.empty() ? std::string() : environment.front();
    auto caught = [&](std::string_view name) {
        std::vector<std::string> with = environment;
        with.push_back(std::string(name) + "=" + value);
        FUZZ_CHECK(KeyHelper::hasLoaderSetting(with));
    };
    for (std::string_view name : KeyHelper::loaderSettings) {
        caught(name);
    }
    for (std::string_view name : KeyHelper::moreLoaderSettings) {
        caught(name);
    }
    std::vector<std::string> prefixed = environment;
    prefixed.insert(prefixed.begin(), std::string(KeyHelper::loaderSettingPrefix) + value);
    FUZZ_CHECK(KeyHelper::hasLoaderSetting(prefixed));
    return 0;
}
