#pragma once

#include "keyhelper/caller_check.h"
#include "keyhelper/failure.h"
#include "keyhelper/key_store.h"
#include "platform/result.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The helper's commands and the order in which a run checks its caller and keyring.
namespace KeyHelper {

enum class Command { get, create, store };
inline constexpr std::array<std::string_view, 3> commandWords{"get", "create", "store"};

// The command named exactly by `word` (case matters).
std::optional<Command> parseCommand(std::string_view word);

// Why a run ended without a key. The program turns each reason into its message and status.
struct Stop {
    enum class Reason {
        usage,           // no command, or a word outside the three
        noSettings,      // no trusted locations
        callerRefused,   // parent not described, or not allowed
        noLoginKeychain, // the user's keyring is not there
        noKeyYet,        // `get` found no item
        keychain,        // a key-store failure, in `failure`
        keyExists,       // `create` found a valid key
        noRandomBytes,   // `create` got no random bytes
        badInput,        // `store` input is not a valid key
        differentKey,    // `store` found another valid key
    };
    Reason reason = Reason::usage;
    std::optional<Failure> failure; // for `keychain`

    bool operator==(const Stop&) const = default;
};

// A run gives the key to print, or why it stopped.
using Outcome = platform::Result<std::string, Stop>;

Outcome runGet(KeyStore& store);
Outcome runCreate(KeyStore& store, const std::function<std::optional<std::string>()>& newKey);
// `input` is the raw bytes of standard input.
Outcome runStore(KeyStore& store, std::string_view input);

// What a run needs from the world, so that the whole sequence can run against fakes.
struct Seams {
    std::function<std::optional<Trusted>()> trusted;
    std::function<std::optional<Parent>()> parent;
    KeyStore& store;
    std::function<std::optional<std::string>()> newKey;
    std::function<std::string()> readInput; // standard input to its end; `store` only
};

// The whole run: the command word, the caller check, the keyring check, the command.
Outcome run(std::string_view word, const Seams& seams);

} // namespace KeyHelper
