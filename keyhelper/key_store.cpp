/*
 * Reads and adds the memory key through a KeyStore, turning its status codes into Failure values.
 * The key format is checked in both directions, so malformed text is neither returned nor stored.
 */
#include "keyhelper/key_store.h"

#include "keyhelper/key.h"
#include "platform/utf8.h"

namespace KeyHelper {

platform::Result<std::string, Failure> read(KeyStore& keyStore, std::string_view itemAccount) {
    auto found = keyStore.find(service, itemAccount);
    if (!found) {
        if (found.error() == Statuses::itemNotFound) {
            return platform::Err{Failure::notFound()};
        }
        return platform::Err{Failure::keychain(found.error())};
    }
    std::string& data = found.value();
    if (!platform::isValidUtf8(data)) {
        // Data that is not UTF-8 counts as an item found without usable data, hence status 0
        // rather than badKey.
        return platform::Err{Failure::keychain(Statuses::success)};
    }
    if (!isValidKey(data)) {
        return platform::Err{Failure::badKey()};
    }
    // `data` is a reference, so a plain return would copy the key.
    return std::move(data);
}

platform::Result<void, Failure> store(KeyStore& keyStore, std::string_view key) {
    if (!isValidKey(key)) {
        return platform::Err{Failure::badKey()};
    }
    Status status = keyStore.add(service, account, label, key);
    if (status != Statuses::success) {
        // An existing item ends here too, as keychain(-25299).
        return platform::Err{Failure::keychain(status)};
    }
    return {};
}

bool loginKeychainExists(KeyStore& keyStore) {
    return keyStore.loginKeychainExists();
}

} // namespace KeyHelper
