// tavlin-keyhelper get|create|store: hands the memory key to the bundle's own service.
// Messages and exit statuses live here alone; everything else returns values.

#include "keyhelper/caller_check.h"
#include "keyhelper/commands.h"
#include "keyhelper/key.h"
#include "keyhelper/key_input.h"
#include "keyhelper/secret_service_store.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct Message {
    std::string text;
    int status;
};

Message messageFor(const KeyHelper::Stop& stop) {
    using Reason = KeyHelper::Stop::Reason;
    switch (stop.reason) {
    case Reason::usage:
        return {"usage: tavlin-keyhelper get|create|store", 2};
    case Reason::noSettings:
        return {"refused: Tavlin's service settings were not found", 3};
    case Reason::callerRefused:
        return {"refused: only Tavlin's own service and tools may have the memory key", 3};
    case Reason::noLoginKeychain:
        return {"no login keychain for this account", 4};
    case Reason::noKeyYet:
        return {"no key yet", 44};
    case Reason::keychain:
        return {"keychain: " +
                    KeyHelper::text(stop.failure.value_or(KeyHelper::Failure::keychain(0))),
                1};
    case Reason::keyExists:
        return {"a key already exists; not replaced", 1};
    case Reason::noRandomBytes:
        return {"no random bytes", 1};
    case Reason::badInput:
        return {"bad key on input", 1};
    case Reason::differentKey:
        return {"a different key already exists; not replaced", 1};
    }
    return {"usage: tavlin-keyhelper get|create|store", 2};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// At most one byte past what a key may take, so that a flood of input is refused, not held.
std::string readStandardInput() {
    return KeyHelper::readBounded(STDIN_FILENO, KeyHelper::maxKeyInput);
}

} // namespace

int main(int argc, char** argv) {
    std::string word = argc > 1 ? argv[1] : "";
    std::string helper = platform::executablePath().value_or(argc > 0 ? argv[0] : "");
    // The settings are the user's own, found from the user id alone: the caller chooses the
    // helper's environment, and so its HOME.
    const std::string home = platform::passwordDatabaseHome();
    const std::string plist =
        home.empty() ? std::string()
                     : platform::appendingComponent(home, KeyHelper::launchAgentSettings);

    KeyHelper::SecretServiceStore store(
        KeyHelper::SecretServiceStore::lockFilePath(),
        {std::string(KeyHelper::service), std::string(KeyHelper::account)});
    KeyHelper::Seams seams{
        .trusted = [&] { return KeyHelper::trusted(helper, plist); },
        .parent = [] { return KeyHelper::parent(); },
        .store = store,
        .newKey = [] { return KeyHelper::newKey(); },
        .readInput = readStandardInput,
    };

    KeyHelper::Outcome outcome = KeyHelper::run(word, seams);
    if (!outcome) {
        Message message = messageFor(outcome.error());
        writeAll(STDERR_FILENO, message.text + "\n");
        _exit(message.status);
    }
    std::string line = outcome.value() + "\n";
    if (!writeAll(STDOUT_FILENO, line)) {
        // Only a fixed text reaches standard error, never the key.
        writeAll(STDERR_FILENO, "the key could not be written to standard output\n");
        _exit(1);
    }
    _exit(0);
}
