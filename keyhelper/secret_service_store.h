#pragma once

#include "keyhelper/key_store.h"

#include <string>

namespace KeyHelper {

// The key store on the desktop's Secret Service. Items carry the attributes `service` and
// `account`, a label, and the data as their secret. Nothing here ever prompts: a locked
// collection is reported as `interactionNotAllowed`, never unlocked.
//
// The Secret Service has no add-if-absent, so `add` searches and creates while holding an
// exclusive lock on a per-user file (see `lockFilePath`): two helpers adding at once never
// make two items.
class SecretServiceStore final : public KeyStore {
public:
    SecretServiceStore();
    explicit SecretServiceStore(std::string lockFile);

    platform::Result<std::string, Status> find(std::string_view service,
                                               std::string_view account) override;
    Status add(std::string_view service, std::string_view account, std::string_view label,
               std::string_view data) override;
    // The service answers and has a default collection.
    bool loginKeychainExists() override;

    // "tavlin-keyhelper.lock" in $XDG_RUNTIME_DIR; when that is unset, not absolute or not a
    // folder, in /run/user/<uid> if that folder is ours; otherwise in $XDG_CACHE_HOME (when
    // absolute) or ~/.cache, made with mode 0700 when missing. Every helper of the session
    // sees the same variables and folders, so all of them take the same file.
    static std::string lockFilePath();

private:
    std::string lockFile_;
};

} // namespace KeyHelper
