// Any bytes as a process's /proc argument or environment record. The split keeps every byte
// of well-formed text, always gives well-formed UTF-8, and the caller check of whatever comes
// out never crashes.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "keyhelper/caller_check.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The record rebuilt from its pieces: each followed by its zero byte.
std::string joined(const std::vector<std::string>& pieces) {
    std::string record;
    for (const std::string& piece : pieces) {
        record += piece;
        record += '\0';
    }
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view record(reinterpret_cast<const char*>(data), size);
    auto arguments = KeyHelper::splitArguments(record);
    auto environment = KeyHelper::splitEnvironment(record);

    std::size_t zeros = static_cast<std::size_t>(std::count(record.begin(), record.end(), '\0'));
    bool openEnd = !record.empty() && record.back() != '\0';
    FUZZ_CHECK(arguments.size() == zeros + (openEnd ? 1 : 0));
    for (const std::string& argument : arguments) {
        FUZZ_CHECK(platform::isValidUtf8(argument) && argument.find('\0') == std::string::npos);
    }
    for (const std::string& entry : environment) {
        FUZZ_CHECK(!entry.empty() && platform::isValidUtf8(entry) &&
                   entry.find('\0') == std::string::npos);
    }

    // Well-formed text loses nothing: the arguments give the record back, and the environment
    // is the arguments without the empty ones.
    if (platform::isValidUtf8(record)) {
        std::string rebuilt = joined(arguments);
        if (openEnd) {
            rebuilt.pop_back();
        }
        FUZZ_CHECK(rebuilt == record);
        std::vector<std::string> nonEmpty;
        std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(nonEmpty),
                     [](const std::string& piece) { return !piece.empty(); });
        FUZZ_CHECK(nonEmpty == environment);
    }

    // The pieces as a whole parent: refused unless they name the trusted Node and script.
    KeyHelper::Trusted trusted{"/opt/Tavlin.app/Contents/Resources/node",
                               "/opt/Tavlin.app/Contents/Resources/core/dist"};
    KeyHelper::Parent parent{arguments.empty() ? std::string() : arguments.front(), arguments,
                             environment};
    if (KeyHelper::allowed(parent, trusted)) {
        FUZZ_CHECK(!KeyHelper::hasLoaderSetting(environment));
        FUZZ_CHECK(arguments.size() >= 2);
    }
    return 0;
}
