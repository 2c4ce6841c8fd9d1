#pragma once

#include "keyhelper/failure.h"
#include "platform/result.h"

#include <string>
#include <string_view>

// The keyring seam and the key operations on top of it.
namespace KeyHelper {

// Status values of a key store, in the keychain's numbering.
namespace Statuses {
inline constexpr Status success = 0;
inline constexpr Status itemNotFound = -25300;          // no item with this service and account
inline constexpr Status duplicateItem = -25299;         // an add met an existing item
inline constexpr Status notAvailable = -25291;          // no Secret Service reachable
inline constexpr Status noDefaultKeychain = -25307;     // the service has no default collection
inline constexpr Status interactionNotAllowed = -25308; // locked; unlocking needs a prompt
inline constexpr Status ioError = -36;                  // the per-user lock file failed
inline constexpr Status internalComponent = -2070;      // any other failed keyring call
} // namespace Statuses

// One generic-password item per service and account, in the user's keyring.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    // The data of the item with this service and account. A failed search gives its status
    // (`itemNotFound` when there is none); status 0 means the item was found but gave no data.
    virtual platform::Result<std::string, Status> find(std::string_view service,
                                                       std::string_view account) = 0;

    // Adds an item; never replaces one with the same service and account (that is
    // `duplicateItem`). Gives 0 on success.
    virtual Status add(std::string_view service, std::string_view account, std::string_view label,
                       std::string_view data) = 0;

    // True when the user's keyring is there to be used.
    virtual bool loginKeychainExists() = 0;
};

// The key stored under `KeyHelper::service` and `account`.
[[nodiscard]] platform::Result<std::string, Failure> read(KeyStore& store,
                                                          std::string_view account);

// Adds `key` under `KeyHelper::account`; a key that is not valid is refused with `badKey`
// before the store is touched.
[[nodiscard]] platform::Result<void, Failure> store(KeyStore& store, std::string_view key);

bool loginKeychainExists(KeyStore& store);

} // namespace KeyHelper
