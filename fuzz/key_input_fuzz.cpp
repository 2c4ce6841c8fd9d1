// Any bytes on the standard input of `store`: what is read is bounded, a key is taken only
// when the input holds one with nothing but white space around it, the keyring sees exactly
// that key or nothing at all, and the text helpers behind it keep their promises.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "keyhelper/commands.h"
#include "keyhelper/key.h"
#include "keyhelper/key_input.h"
#include "platform/utf8.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// An empty keyring that records what it is asked to add.
struct RecordingStore : KeyHelper::KeyStore {
    int finds = 0;
    std::vector<std::string> added;
    platform::Result<std::string, KeyHelper::Status> find(std::string_view,
                                                          std::string_view) override {
        ++finds;
        return platform::Err{KeyHelper::Statuses::itemNotFound};
    }
    KeyHelper::Status add(std::string_view, std::string_view, std::string_view,
                          std::string_view data) override {
        added.emplace_back(data);
        return 0;
    }
    bool loginKeychainExists() override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string decoded = platform::decodedUtf8(input);
    FUZZ_CHECK(platform::isValidUtf8(decoded));
    if (platform::isValidUtf8(input)) {
        FUZZ_CHECK(decoded == input);
    }
    std::string_view trimmed = platform::trimmedWhitespace(decoded);
    FUZZ_CHECK(decoded.find(trimmed) != std::string::npos);
    FUZZ_CHECK(platform::trimmedWhitespace(trimmed) == trimmed);

    RecordingStore store;
    KeyHelper::Outcome outcome = KeyHelper::runStore(store, input);
    if (outcome) {
        const std::string& key = outcome.value();
        FUZZ_CHECK(KeyHelper::isValidKey(key));
        FUZZ_CHECK(input.size() <= KeyHelper::maxKeyInput);
        FUZZ_CHECK(input.find(key) != std::string_view::npos);
        FUZZ_CHECK(store.added.size() == 1 && store.added.front() == key);
    } else {
        FUZZ_CHECK(outcome.error().reason == KeyHelper::Stop::Reason::badInput);
        FUZZ_CHECK(store.finds == 0 && store.added.empty());
    }
    return 0;
}
