/*
 * Runs the commands against an in-memory keyring and compares each outcome, the number of adds and
 * the item left behind. The first group calls the get, create and store functions directly,
 * including the case where another run adds its key between the read and the add. The second group
 * sends a word through the whole run with counted callbacks, which shows both the answer and what
 * was consulted before a refusal. Each case starts from a fresh store or fixture, so counts begin
 * at zero.
 */
#include "keyhelper/commands.h"

#include "keyhelper/key.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace KeyHelper {
namespace {

// A valid key is 64 lowercase hexadecimal digits; keyB and keyC have the same form, so they differ
// from this one in value alone.
const std::string keyA = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string keyB = std::string(64, 'b');
const std::string keyC = std::string(64, 'c');

// A keyring of at most one item, whose answers a test can set.
struct FakeStore : KeyStore {
    std::optional<std::string> item; // the data stored under service and account
    Status findStatus = 0;           // non-zero: find fails with it
    bool foundWithoutData = false;   // find succeeds but gives no data
    Status addStatus = 0;            // non-zero: add fails with it
    // Another run that adds this between our read and our add; ours then loses.
    std::optional<std::string> racer;
    bool login = true;

    int finds = 0;
    int adds = 0;
    std::string addedService, addedAccount, addedLabel;

    // The set answers are tried in a fixed order: a failure status first, then success without
    // data, then the item. A test that sets findStatus therefore hides an item that is there.
    platform::Result<std::string, Status> find(std::string_view service,
                                               std::string_view account) override {
        ++finds;
        EXPECT_EQ(service, "app.tavlin.db");
        EXPECT_EQ(account, "tavlin-helper");
        if (findStatus != 0) {
            return platform::Err{findStatus};
        }
        if (foundWithoutData) {
            // Status 0 carried as an error stands for a find that succeeded but gave nothing to
            // use; the commands report it as keychain failure 0.
            return platform::Err{Status{0}};
        }
        if (!item) {
            return platform::Err{Statuses::itemNotFound};
        }
        return *item;
    }
    Status add(std::string_view service, std::string_view account, std::string_view label,
               std::string_view data) override {
        ++adds;
        // Comes before the racer, so an add that fails with a set status leaves the item and the
        // racer as they were.
        if (addStatus != 0) {
            return addStatus;
        }
        if (racer) {
            // Moves the other run's key in and clears racer, so the race happens once. The check
            // below then finds an item and refuses ours.
            item = std::exchange(racer, std::nullopt);
        }
        if (item) {
            return Statuses::duplicateItem;
        }
        // Recorded after the refusals, so these stay empty unless an add went through.
        addedService = service;
        addedAccount = account;
        addedLabel = label;
        item = std::string(data);
        return 0;
    }
    bool loginKeychainExists() override { return login; }
};

Stop reason(Stop::Reason r) {
    return Stop{r, std::nullopt};
}
Stop keychain(Failure f) {
    return Stop{Stop::Reason::keychain, f};
}

// Gives keyC, which the tables do not put in the keyring beforehand, so an outcome of keyC means
// the newly made key was handed out.
std::optional<std::string> fixedKey() {
    return keyC;
}

TEST(Commands, CommandWordsAreExact) {
    EXPECT_EQ(parseCommand("get"), Command::get);
    EXPECT_EQ(parseCommand("create"), Command::create);
    EXPECT_EQ(parseCommand("store"), Command::store);
    // Case, a trailing blank and an extra letter each make the word unknown; nothing is trimmed or
    // shortened to fit.
    for (std::string_view word : {"", "GET", "Get", "get ", "gets", "delete"}) {
        EXPECT_FALSE(parseCommand(word)) << word;
    }
}

TEST(Commands, Get) {
    struct Case {
        const char* name;
        std::function<void(FakeStore&)> setUp;
        Outcome expected;
    };
    // An item can be unusable in two ways: readable text that is not a key gives badKey, while
    // bytes that are not UTF-8 or missing data give keychain failure 0. Stored text is not
    // trimmed, so a key with a newline is bad here although the store command accepts it as input.
    // The fake is set by status name and the expectation is a number, so the values behind the
    // names are checked as well.
    const std::vector<Case> cases = {
        {"stored key", [](FakeStore& s) { s.item = keyA; }, keyA},
        {"no item", [](FakeStore&) {}, platform::Err{reason(Stop::Reason::noKeyYet)}},
        {"item not a key", [](FakeStore& s) { s.item = "hunter2"; },
         platform::Err{keychain(Failure::badKey())}},
        {"uppercase key", [](FakeStore& s) { s.item = std::string(64, 'A'); },
         platform::Err{keychain(Failure::badKey())}},
        {"key with newline", [](FakeStore& s) { s.item = keyA + "\n"; },
         platform::Err{keychain(Failure::badKey())}},
        {"data not UTF-8", [](FakeStore& s) { s.item = "\xff\xfe"; },
         platform::Err{keychain(Failure::keychain(0))}},
        {"found without data", [](FakeStore& s) { s.foundWithoutData = true; },
         platform::Err{keychain(Failure::keychain(0))}},
        {"locked", [](FakeStore& s) { s.findStatus = Statuses::interactionNotAllowed; },
         platform::Err{keychain(Failure::keychain(-25308))}},
        {"no service", [](FakeStore& s) { s.findStatus = Statuses::notAvailable; },
         platform::Err{keychain(Failure::keychain(-25291))}},
    };
    for (const auto& c : cases) {
        FakeStore store;
        c.setUp(store);
        EXPECT_EQ(runGet(store), c.expected) << c.name;
        // Getting a key must not create one, whatever the read says.
        EXPECT_EQ(store.adds, 0) << c.name;
    }
}

TEST(Commands, CreateAddsAFreshKeyWithTheItemsAttributes) {
    FakeStore store;
    EXPECT_EQ(runCreate(store, fixedKey), Outcome(keyC));
    EXPECT_EQ(store.item, keyC);
    EXPECT_EQ(store.addedService, "app.tavlin.db");
    EXPECT_EQ(store.addedAccount, "tavlin-helper");
    EXPECT_EQ(store.addedLabel, "Tavlin memory key");
}

TEST(Commands, CreateNeverReplacesOrPrintsAnExistingItem) {
    struct Case {
        const char* name;
        std::function<void(FakeStore&)> setUp;
        Outcome expected;
        int adds;
    };
    const std::vector<Case> cases = {
        {"valid key stored", [](FakeStore& s) { s.item = keyA; },
         platform::Err{reason(Stop::Reason::keyExists)}, 0},
        // The add is tried and refused as a duplicate: the bad item stays.
        {"item not a key", [](FakeStore& s) { s.item = "hunter2"; },
         platform::Err{keychain(Failure::keychain(-25299))}, 1},
        // Another run added its key between our read and our add: ours is not printed.
        {"another run's key won", [](FakeStore& s) { s.racer = keyA; },
         platform::Err{reason(Stop::Reason::keyExists)}, 1},
        {"read fails, add refused as locked",
         [](FakeStore& s) {
             // Both calls have to fail: a failed read does not stop create, so the reported status
             // is the one from the add.
             s.findStatus = Statuses::interactionNotAllowed;
             s.addStatus = Statuses::interactionNotAllowed;
         },
         platform::Err{keychain(Failure::keychain(-25308))}, 1},
    };
    for (const auto& c : cases) {
        FakeStore store;
        c.setUp(store);
        // What must be in the keyring afterwards: the racer's key if there is one, since the add
        // moves it into the item, and otherwise the item the case began with.
        std::optional<std::string> before = store.racer ? store.racer : store.item;
        EXPECT_EQ(runCreate(store, fixedKey), c.expected) << c.name;
        EXPECT_EQ(store.adds, c.adds) << c.name;
        EXPECT_EQ(store.item, before) << c.name;
    }
}

TEST(Commands, CreateWithoutRandomBytesAddsNothing) {
    FakeStore store;
    // The return type is spelled out because the function must give an empty optional string,
    // meaning no random bytes were to be had.
    EXPECT_EQ(runCreate(store, [] { return std::optional<std::string>(); }),
              Outcome(platform::Err{reason(Stop::Reason::noRandomBytes)}));
    EXPECT_EQ(store.adds, 0);
}

TEST(Commands, StoreRefusesBadInputBeforeTouchingTheKeyring) {
    // Between them these break the length, the alphabet and the single run of digits: 63 and 65
    // digits, capitals, a "g", a space in the middle, two keys on two lines. An invalid byte
    // becomes U+FFFD, which is not white space and so is not trimmed away; nor is a final zero
    // byte, whose length is given because a plain literal would end before it.
    const std::vector<std::string> inputs = {
        "",
        "\n",
        std::string(64, 'A'),
        std::string(63, 'a'),
        std::string(65, 'a'),
        std::string(63, 'a') + "g",
        keyA.substr(0, 32) + " " + keyA.substr(32),
        keyA + "\xff",
        keyA + "\n" + keyA,
        std::string(keyA) + std::string("\0", 1),
    };
    for (const auto& input : inputs) {
        FakeStore store;
        EXPECT_EQ(runStore(store, input), Outcome(platform::Err{reason(Stop::Reason::badInput)}))
            << input;
        // Neither count can be negative, so a sum of zero means no find and no add.
        EXPECT_EQ(store.finds + store.adds, 0) << input;
    }
}

TEST(Commands, StoreAcceptsTheKeyWithWhiteSpaceAround) {
    // White space includes more than ASCII: C2 A0 is the no-break space and E3 80 80 the
    // ideographic space in UTF-8.
    for (const std::string& input : {keyA, keyA + "\n", "  " + keyA + "\t", "\t" + keyA + " \r\n",
                                     "\xc2\xa0" + keyA + "\xe3\x80\x80"}) {
        FakeStore store;
        EXPECT_EQ(runStore(store, input), Outcome(keyA)) << input;
        // The trimmed key is what gets stored, not the input as it came.
        EXPECT_EQ(store.item, keyA);
        EXPECT_EQ(store.addedLabel, "Tavlin memory key");
    }
}

TEST(Commands, StoreAgainstWhatIsAlreadyThere) {
    struct Case {
        const char* name;
        std::function<void(FakeStore&)> setUp;
        Outcome expected;
        int adds;
    };
    // The input is keyA each time. With "hunter2" in place the first read fails, the add is
    // refused as a duplicate, the second read fails as well, and so the duplicate status -25299 is
    // reported. If the racer added keyA, the add is refused but the keyring holds the wanted key,
    // so the run succeeds; with keyB it ends as differentKey.
    const std::vector<Case> cases = {
        {"same key", [](FakeStore& s) { s.item = keyA; }, keyA, 0},
        {"different key", [](FakeStore& s) { s.item = keyB; },
         platform::Err{reason(Stop::Reason::differentKey)}, 0},
        {"item not a key", [](FakeStore& s) { s.item = "hunter2"; },
         platform::Err{keychain(Failure::keychain(-25299))}, 1},
        {"add fails", [](FakeStore& s) { s.addStatus = Statuses::notAvailable; },
         platform::Err{keychain(Failure::keychain(-25291))}, 1},
        // Another run added a key between our read and our add.
        {"same key won the race", [](FakeStore& s) { s.racer = keyA; }, keyA, 1},
        {"different key won the race", [](FakeStore& s) { s.racer = keyB; },
         platform::Err{reason(Stop::Reason::differentKey)}, 1},
        {"item not a key won the race", [](FakeStore& s) { s.racer = "hunter2"; },
         platform::Err{keychain(Failure::keychain(-25299))}, 1},
    };
    for (const auto& c : cases) {
        FakeStore store;
        c.setUp(store);
        EXPECT_EQ(runStore(store, keyA + "\n"), c.expected) << c.name;
        EXPECT_EQ(store.adds, c.adds) << c.name;
    }
}

// The whole run, with counters on every seam to show what was consulted.
struct RunFixture {
    FakeStore store;
    std::optional<Trusted> trusted =
        Trusted{"/B/Contents/Resources/node", "/B/Contents/Resources/core/dist"};
    // Matches the locations above: the same executable, and a script directly in scriptDir with an
    // allowed name. A fixture left as it is passes the caller check, so each case needs to spoil
    // just one thing.
    std::optional<Parent> parent =
        Parent{"/B/Contents/Resources/node",
               {"node", "/B/Contents/Resources/core/dist/cli.js", "serve"},
               {"HOME=/h"}};
    int trustedCalls = 0, parentCalls = 0, inputReads = 0;

    Outcome run(std::string_view word) {
        // The store is held by reference and the callbacks point at this fixture, so items and
        // counts carry over from one run to the next on the same fixture.
        Seams seams{
            .trusted =
                [this] {
                    ++trustedCalls;
                    return trusted;
                },
            .parent =
                [this] {
                    ++parentCalls;
                    return parent;
                },
            .store = store,
            .newKey = fixedKey,
            .readInput =
                [this] {
                    ++inputReads;
                    return keyA + "\n";
                },
        };
        // Qualified because the member function of the same name hides the one under test.
        return KeyHelper::run(word, seams);
    }
};

TEST(Run, AWordOutsideTheListIsUsageWhoeverTheCallerIs) {
    for (std::string_view word : {"", "GET", "Get", "store\n"}) {
        RunFixture f;
        // With both answers gone, checking the caller first would give noSettings instead of
        // usage.
        f.trusted.reset();
        f.parent.reset();
        EXPECT_EQ(f.run(word), Outcome(platform::Err{reason(Stop::Reason::usage)})) << word;
        EXPECT_EQ(f.trustedCalls + f.parentCalls + f.store.finds, 0);
    }
}

TEST(Run, CallerChecksComeBeforeTheKeyring) {
    struct Case {
        const char* name;
        std::function<void(RunFixture&)> setUp;
        Stop::Reason expected;
    };
    // In the order in which the run checks, each case failing at one step with the earlier ones
    // passing.
    const std::vector<Case> cases = {
        {"no trusted locations", [](RunFixture& f) { f.trusted.reset(); },
         Stop::Reason::noSettings},
        {"parent not described", [](RunFixture& f) { f.parent.reset(); },
         Stop::Reason::callerRefused},
        {"parent runs another script",
         [](RunFixture& f) { f.parent->arguments[1] = "/B/Contents/Resources/core/dist/x.js"; },
         Stop::Reason::callerRefused},
        {"parent has a loader setting",
         [](RunFixture& f) { f.parent->environment.push_back("NODE_OPTIONS="); },
         Stop::Reason::callerRefused},
        {"no login keychain", [](RunFixture& f) { f.store.login = false; },
         Stop::Reason::noLoginKeychain},
    };
    for (std::string_view word : {"get", "create", "store"}) {
        for (const auto& c : cases) {
            RunFixture f;
            // A key is there to be had, so a check that let the caller past would show up as a key
            // or a find and not as the expected reason.
            f.store.item = keyA;
            c.setUp(f);
            EXPECT_EQ(f.run(word), Outcome(platform::Err{reason(c.expected)}))
                << c.name << " " << word;
            // Covers standard input too: for "store" it must stay unread when the run is refused.
            EXPECT_EQ(f.store.finds + f.store.adds + f.inputReads, 0) << c.name;
        }
    }
    RunFixture f;
    f.trusted.reset();
    (void)f.run("get");
    EXPECT_EQ(f.parentCalls, 0); // the parent is described only once locations are known
}

TEST(Run, AnAcceptedCallerGetsTheCommandsAnswer) {
    // The four runs share one keyring and build on each other: it is empty at first, create puts
    // keyC in, get returns it, and store then brings keyA from the input, which differs.
    RunFixture f;
    EXPECT_EQ(f.run("get"), Outcome(platform::Err{reason(Stop::Reason::noKeyYet)}));
    EXPECT_EQ(f.run("create"), Outcome(keyC));
    EXPECT_EQ(f.run("get"), Outcome(keyC));
    // Neither get nor create reads standard input; the count goes to 1 only with the store below.
    EXPECT_EQ(f.inputReads, 0);
    EXPECT_EQ(f.run("store"), Outcome(platform::Err{reason(Stop::Reason::differentKey)}));
    EXPECT_EQ(f.inputReads, 1);
}

} // namespace
} // namespace KeyHelper
