#pragma once

#include "keyhelper/key_store.h"

#include <optional>
#include <string>
#include <vector>

namespace KeyHelper {

// The key store on the desktop's Secret Service. Items carry the attributes `service` and
// `account`, a label, and the data as their secret. Nothing here ever prompts: a locked
// collection is reported as `interactionNotAllowed`, never unlocked.
//
// The Secret Service has no add-if-absent, so `add` searches and creates while holding an
// exclusive lock on a per-user file (see `lockFilePath`), and searches again after its add:
// should another writer that did not share the lock have added an item meanwhile, every
// adder keeps the earliest item (`Created`, then object path) and the others take theirs
// back out. Two helpers adding at once never leave two items or print two keys.
class SecretServiceStore final : public KeyStore {
public:
    // An item that the program is about to look for.
    struct ItemName {
        std::string service;
        std::string account;
        bool operator==(const ItemName&) const = default;
    };

    SecretServiceStore();
    explicit SecretServiceStore(std::string lockFile);
    // With an expected item, the keyring check searches for it beside its own request, so
    // that both share one round trip; the next `find` of that item takes the answer.
    SecretServiceStore(std::string lockFile, ItemName expected);

    platform::Result<std::string, Status> find(std::string_view service,
                                               std::string_view account) override;
    Status add(std::string_view service, std::string_view account, std::string_view label,
               std::string_view data) override;
    // The service answers and has a default collection.
    bool loginKeychainExists() override;

    // "tavlin-keyhelper.lock" in a folder found from the user id alone, never from the
    // environment (each caller sets its own): /run/user/<uid> when that is the user's own
    // folder and no one else may write to it; else ".cache" in the home folder the password
    // database gives for the user (made 0700 when missing), when that folder and the home are
    // the user's (or root's) and no one else may write to them. Empty when neither will do:
    // then no add is made. Every helper of the user thus takes the same file.
    static std::string lockFilePath();
    // The same choice from the two candidate folders given.
    static std::string lockFilePath(std::string_view userRuntime, std::string_view userHome);

    // What a search found: the object paths of unlocked and of locked matches.
    struct Found {
        std::vector<std::string> unlocked;
        std::vector<std::string> locked;
    };

private:
    struct Searched {
        ItemName name;
        Status status = 0;
        Found found;
    };

    std::string lockFile_;
    std::optional<ItemName> expected_;
    std::optional<Searched> searched_; // taken by the next find of `expected_`
};

} // namespace KeyHelper
