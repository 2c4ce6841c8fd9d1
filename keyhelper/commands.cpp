/*
 * Runs one command of the helper from its word to a key or a reason for stopping. The word is
 * checked first, then the trusted locations, then the parent process, then the keyring, and only
 * after that does a command read or add a key. Creating and storing both read before they add, and
 * when the add is refused as a duplicate they read again to find out which key is there.
 */
#include "keyhelper/commands.h"

#include "keyhelper/key.h"
#include "keyhelper/key_input.h"
#include "platform/utf8.h"

#include <algorithm>

namespace KeyHelper {
namespace {

Outcome stop(Stop::Reason reason) {
    return platform::Err{Stop{reason, std::nullopt}};
}
Outcome stop(const Failure& failure) {
    return platform::Err{Stop{Stop::Reason::keychain, failure}};
}

// An add refused as a duplicate: another run added its key first (the store took its own
// back out), or an item that is not a key is in the way. Said as the read before the add
// would have said it, had the other key been there already.
std::optional<std::string> keyThatWon(KeyStore& keyStore, const Failure& addFailure) {
    if (addFailure != Failure::keychain(Statuses::duplicateItem)) {
        return std::nullopt;
    }
    // An item that is not a key fails this read too, so the caller then reports the duplicate
    // status itself.
    auto existing = read(keyStore, account);
    if (!existing) {
        return std::nullopt;
    }
    return std::move(existing.value());
}

} // namespace

std::optional<Command> parseCommand(std::string_view word) {
    auto found = std::find(commandWords.begin(), commandWords.end(), word);
    if (found == commandWords.end()) {
        return std::nullopt;
    }
    // The position in commandWords is the enum's value ("store" is at 2, as is Command::store), so
    // both lists must keep the same order.
    return static_cast<Command>(found - commandWords.begin());
}

Outcome runGet(KeyStore& keyStore) {
    auto key = read(keyStore, account);
    if (key) {
        return std::move(key.value());
    }
    if (key.error() == Failure::notFound()) {
        return stop(Stop::Reason::noKeyYet);
    }
    return stop(key.error());
}

Outcome runCreate(KeyStore& keyStore, const std::function<std::optional<std::string>()>& newKey) {
    // A failed read of whatever kind goes on to the add, which refuses an existing item, so
    // nothing is replaced.
    if (read(keyStore, account)) {
        return stop(Stop::Reason::keyExists);
    }
    std::optional<std::string> key = newKey();
    if (!key) {
        return stop(Stop::Reason::noRandomBytes);
    }
    if (auto added = store(keyStore, *key); !added) {
        if (keyThatWon(keyStore, added.error())) {
            return stop(Stop::Reason::keyExists);
        }
        return stop(added.error());
    }
    return std::move(*key);
}

Outcome runStore(KeyStore& keyStore, std::string_view input) {
    if (input.size() > maxKeyInput) {
        return stop(Stop::Reason::badInput);
    }
    // Invalid bytes turn into U+FFFD, which the key check then refuses.
    std::string text = platform::decodedUtf8(input);
    std::string key(platform::trimmedWhitespace(text));
    if (!isValidKey(key)) {
        return stop(Stop::Reason::badInput);
    }
    if (auto existing = read(keyStore, account)) {
        // Storing the same key again succeeds without a second add.
        if (existing.value() == key) {
            return key;
        }
        return stop(Stop::Reason::differentKey);
    }
    if (auto added = store(keyStore, key); !added) {
        if (std::optional<std::string> winner = keyThatWon(keyStore, added.error())) {
            return *winner == key ? Outcome(key) : stop(Stop::Reason::differentKey);
        }
        return stop(added.error());
    }
    return key;
}

Outcome run(std::string_view word, const Seams& seams) {
    std::optional<Command> command = parseCommand(word);
    if (!command) {
        return stop(Stop::Reason::usage);
    }
    std::optional<Trusted> trusted = seams.trusted();
    if (!trusted) {
        return stop(Stop::Reason::noSettings);
    }
    std::optional<Parent> parent = seams.parent();
    if (!parent || !allowed(*parent, *trusted)) {
        return stop(Stop::Reason::callerRefused);
    }
    if (!loginKeychainExists(seams.store)) {
        return stop(Stop::Reason::noLoginKeychain);
    }
    switch (*command) {
    case Command::get:
        return runGet(seams.store);
    case Command::create:
        return runCreate(seams.store, seams.newKey);
    case Command::store:
        // Standard input is read only here, once the caller and keyring checks have passed.
        return runStore(seams.store, seams.readInput());
    }
    return stop(Stop::Reason::usage);
}

} // namespace KeyHelper
