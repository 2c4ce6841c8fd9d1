/*
 * Pins down which Node and script folder the helper accepts and which parent processes it then
 * lets through. The bundle lookup runs against a made-up list of paths, while whatever depends on
 * symbolic links, settings files or the working folder runs on a small bundle built in a temporary
 * folder. There, the fixture builds the tree, a test adds its own links or settings, and the
 * teardown leaves the folder and deletes it. The last tests are plain tables over environment
 * entries and zero-separated records and touch no files.
 */
#include "keyhelper/caller_check.h"

#include "platform/paths.h"
#include "platform/property_list.h"
#include "platform/property_list_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdlib.h>
#include <unistd.h>

namespace KeyHelper {
namespace {

namespace fs = std::filesystem;

// A file system of the listed paths only, recording what was asked.
struct FakeFiles {
    std::set<std::string> files;
    // Kept in the order of the questions, so a test can also see where the lookup stopped.
    std::vector<std::string> asked;
    // The returned function points back at this object, so the object must outlive it and stay
    // where it is.
    FileExistsTest test() {
        return [this](const std::string& path) {
            asked.push_back(path);
            return files.count(path) > 0;
        };
    }
};

// The next two constants are built from this one when the program starts, in order of definition,
// so this one must stay first.
const std::string bundle = "/Applications/Tavlin.app/Contents";
const std::string node = bundle + "/Resources/node";
const std::string cli = bundle + "/Resources/core/dist/cli.js";

TEST(TrustedInBundle, FindsNodeAndScriptsBesideTheHelpersFolder) {
    struct Case {
        std::string helper;
        std::set<std::string> files;
        std::optional<Trusted> expected;
    };
    const Trusted inBundle{node, bundle + "/Resources/core/dist"};
    // The folder two levels above the resolved helper must be named exactly "Contents".
    // "MacOS/./tools/../tavlin-keyhelper" resolves to "MacOS/tavlin-keyhelper" and passes;
    // "MacOS/tools/tavlin-keyhelper" leads to "MacOS", a helper directly in Contents leads to
    // "Tavlin.app", and lower-case "contents" does not match. The last two rows take away node and
    // then cli.js; having mcp.js does not make up for a missing cli.js.
    const std::vector<Case> cases = {
        {bundle + "/MacOS/tavlin-keyhelper", {node, cli}, inBundle},
        {bundle + "/Helpers/tavlin-keyhelper", {node, cli}, inBundle},
        {bundle + "/MacOS/./tools/../tavlin-keyhelper", {node, cli}, inBundle},
        {bundle + "/MacOS/tools/tavlin-keyhelper", {node, cli}, std::nullopt},
        {bundle + "/tavlin-keyhelper", {node, cli}, std::nullopt},
        {"/Applications/Tavlin.app/contents/MacOS/tavlin-keyhelper",
         {"/Applications/Tavlin.app/contents/Resources/node",
          "/Applications/Tavlin.app/contents/Resources/core/dist/cli.js"},
         std::nullopt},
        {bundle + "/MacOS/tavlin-keyhelper", {cli}, std::nullopt},
        {bundle + "/MacOS/tavlin-keyhelper",
         {node, bundle + "/Resources/core/dist/mcp.js"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        FakeFiles files{c.files, {}};
        EXPECT_EQ(trustedInBundle(c.helper, files.test()), c.expected) << c.helper;
    }
}

TEST(TrustedInBundle, AsksForNodeFirst) {
    FakeFiles files{{cli}, {}};
    EXPECT_FALSE(trustedInBundle(bundle + "/MacOS/tavlin-keyhelper", files.test()));
    // A missing node ends the lookup, so the script is not asked for although it is in the list.
    EXPECT_EQ(files.asked, std::vector<std::string>{node});
}

// A real bundle in a temporary folder, for what goes through symbolic links and settings files.
class RealFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/keyhelper-test-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        // The code under test returns resolved paths, and /tmp is itself a link on some systems;
        // without this the expected paths would differ from the answers.
        root = fs::canonical(pattern).string();
        contents = root + "/Tavlin.app/Contents";
        dist = contents + "/Resources/core/dist";
        fs::create_directories(contents + "/MacOS");
        fs::create_directories(dist);
        touch(contents + "/MacOS/tavlin-keyhelper");
        touch(contents + "/Resources/node");
        touch(dist + "/cli.js");
        touch(dist + "/mcp.js");
        // In the right folder but not one of the allowed names, so a refusal of it comes from the
        // name check alone.
        touch(dist + "/other.js");
        fs::create_directories(root + "/elsewhere");
        // The reverse case: an allowed name in a folder outside the bundle.
        touch(root + "/elsewhere/cli.js");
        touch(root + "/elsewhere/node");
        char* cwd = getcwd(nullptr, 0);
        // One test moves into the script folder, so the starting folder is remembered for the
        // teardown.
        savedCwd = cwd;
        free(cwd);
    }
    void TearDown() override {
        // Goes back before deleting, or later tests would start in a folder that no longer exists.
        // If this fails, the assertion returns and the tree is left on disk.
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
        fs::remove_all(root);
    }
    static void touch(const std::string& path) { std::ofstream(path) << "x"; }
    void writeSettings(const platform::PlistDictionary& dictionary, bool binary) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a test reads it. A second call replaces the earlier settings.
        std::ofstream(root + "/settings.plist", std::ios::binary)
            << (binary ? platform::binaryPropertyList(dictionary)
                       : platform::xmlPropertyList(dictionary));
    }
    static platform::PlistDictionary programArguments(std::vector<std::string> arguments) {
        platform::PlistArray array;
        for (auto& a : arguments) {
            array.push_back(platform::PlistValue{a});
        }
        // The Label entry is not needed by the lookup; it shows that other keys do not disturb it.
        return {{"Label", platform::PlistValue{std::string("app.tavlin.serve")}},
                {"ProgramArguments", platform::PlistValue{array}}};
    }
    // Plain text is enough here because root is already canonical and nothing below it on these
    // paths is a link.
    Trusted bundleTrusted() const { return {contents + "/Resources/node", dist}; }

    std::string root, contents, dist, savedCwd;
};

TEST_F(RealFiles, AHelperReachedThroughALinkUsesTheRealBundle) {
    fs::create_directories(root + "/bin");
    fs::create_symlink(contents + "/MacOS/tavlin-keyhelper", root + "/bin/tavlin-keyhelper");
    // The link's own place has no Contents folder above it and the settings file does not exist,
    // so the answer can come only from following the link into the bundle.
    EXPECT_EQ(trusted(root + "/bin/tavlin-keyhelper", root + "/missing.plist"), bundleTrusted());
}

TEST_F(RealFiles, TheBundleWinsOverTheSettingsFile) {
    // A complete, usable pair that differs from the bundle's, so the result shows which source was
    // taken.
    writeSettings(programArguments({root + "/elsewhere/node", root + "/elsewhere/cli.js"}), false);
    EXPECT_EQ(trusted(contents + "/MacOS/tavlin-keyhelper", root + "/settings.plist"),
              bundleTrusted());
}

TEST_F(RealFiles, OutsideABundleTheSettingsFileIsRead) {
    const Trusted fromSettings{root + "/elsewhere/node", root + "/elsewhere"};
    for (bool binary : {false, true}) {
        // The helper's place is not in a bundle, which sends the lookup to the settings. The
        // script path ".../elsewhere/./cli.js" loses its last component and resolves to
        // ".../elsewhere"; "serve" is a third element, which is permitted and not used.
        writeSettings(
            programArguments({root + "/elsewhere/node", root + "/elsewhere/./cli.js", "serve"}),
            binary);
        EXPECT_EQ(trusted(root + "/elsewhere/tavlin-keyhelper", root + "/settings.plist"),
                  fromSettings)
            << binary;
    }
}

// A "~" in the settings is the user's home as the password database has it: a caller that
// plants HOME does not choose the trusted Node.
TEST_F(RealFiles, ATildeInTheSettingsIsTheUsersHomeNotTheCallersHome) {
    const std::string home = platform::passwordDatabaseHome();
    ASSERT_FALSE(home.empty());
    const char* saved = std::getenv("HOME");
    // Copied because the setenv below may invalidate the pointer that getenv gave. The pointer
    // itself is later used just to tell an unset HOME from an empty one.
    const std::string before = saved ? saved : "";
    setenv("HOME", (root + "/elsewhere").c_str(), 1);
    writeSettings(programArguments({"~/node", "~/cli.js"}), false);
    const auto found = trusted(root + "/elsewhere/tavlin-keyhelper", root + "/settings.plist");
    // Restored before the assertions: a failed ASSERT returns at once and would leave the changed
    // HOME to later tests.
    if (saved) {
        setenv("HOME", before.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->node, platform::resolvedPath(home + "/node"));
    // "~/cli.js" becomes the home plus "/cli.js", and dropping the last component leaves the home
    // itself.
    EXPECT_EQ(found->scriptDir, platform::resolvedPath(home));
    // This is the path that would come out if HOME were consulted.
    EXPECT_NE(found->node, root + "/elsewhere/node");
}

TEST_F(RealFiles, SettingsThatDoNotNameNodeAndScriptGiveNothing) {
    const std::string helper = root + "/elsewhere/tavlin-keyhelper";
    EXPECT_FALSE(trusted(helper, root + "/missing.plist"));
    // One element is too few: both Node and a script have to be named.
    writeSettings(programArguments({root + "/elsewhere/node"}), false);
    EXPECT_FALSE(trusted(helper, root + "/settings.plist"));
    // A single string is not split into words; the value has to be an array.
    writeSettings({{"ProgramArguments", platform::PlistValue{std::string("node cli.js")}}}, false);
    EXPECT_FALSE(trusted(helper, root + "/settings.plist"));
    // Two elements pass the length check, but the second is an integer, and one element that is
    // not a string rejects the whole array.
    writeSettings({{"ProgramArguments", platform::PlistValue{platform::PlistArray{
                                            platform::PlistValue{std::string("node")},
                                            platform::PlistValue{std::int64_t{1}}}}}},
                  true);
    EXPECT_FALSE(trusted(helper, root + "/settings.plist"));
    writeSettings({{"Label", platform::PlistValue{std::string("x")}}}, false);
    EXPECT_FALSE(trusted(helper, root + "/settings.plist"));
    std::ofstream(root + "/settings.plist") << "not a property list";
    EXPECT_FALSE(trusted(helper, root + "/settings.plist"));
}

TEST_F(RealFiles, AllowedOnlyForTheTrustedNodeOnItsOwnScripts) {
    // Links to the real Node and the real script: both sides are resolved before they are
    // compared, so these are accepted.
    fs::create_symlink(contents + "/Resources/node", root + "/node-link");
    fs::create_symlink(dist + "/cli.js", root + "/cli-link.js");
    // An allowed name whose target lies outside the bundle. Its folder resolves to "elsewhere",
    // which is not the script folder.
    fs::create_symlink(root + "/elsewhere/cli.js", root + "/elsewhere/mcp.js");
    // Makes ".../core/linked/cli.js" look as if it were inside the bundle, while it resolves to
    // "elsewhere/cli.js".
    fs::create_symlink(root + "/elsewhere", contents + "/Resources/core/linked");
    // A folder of the caller's whose link leads into the bundle, with a script of its own
    // where the text of "<link>/../core/dist/cli.js" points.
    fs::create_directories(root + "/caller/core/dist");
    touch(root + "/caller/core/dist/cli.js");
    // For "caller/into/../core/dist/cli.js", following the link first would reach the bundle's
    // cli.js. Worked out as text it is "caller/core/dist/cli.js", the caller's own file, and that
    // is what Node would run, so it must be refused.
    fs::create_symlink(contents + "/Resources/core", root + "/caller/into");
    // A link inside the script folder leading out of the bundle.
    fs::create_directories(root + "/elsewhere/sub");
    // The opposite direction: "dist/out/../cli.js" is "dist/cli.js" as text and is accepted, while
    // following the link first would give "elsewhere/cli.js".
    fs::create_symlink(root + "/elsewhere/sub", dist + "/out");
    // Links named like Node's options, in the folder the checks run in.
    for (const char* option : {"-e", "-r", "--require", "-"}) {
        // Read as a relative path from this folder, each of these would lead to the real cli.js,
        // so a refusal shows that the argument's form decides and not what it points to.
        fs::create_symlink(dist + "/cli.js", dist + "/" + option);
    }
    // Puts "cli.js" and "./cli.js" within reach as relative paths; they must be refused even here.
    ASSERT_EQ(chdir(dist.c_str()), 0);

    const std::string trustedNode = contents + "/Resources/node";
    struct Case {
        const char* name;
        std::string executable;
        std::vector<std::string> arguments;
        bool allowed;
    };
    // Only element 1 is taken as the script. In the "-r" row the real cli.js stands at element 3,
    // but element 1 is "-r", so the row is refused. Element 0 is whatever the parent was told its
    // name is, so "/bin/sh" there changes nothing; the executable the system reports is what
    // counts.
    const std::vector<Case> cases = {
        {"service", trustedNode, {"node", dist + "/cli.js", "serve"}, true},
        {"tool", trustedNode, {"node", dist + "/mcp.js"}, true},
        {"node through a link", root + "/node-link", {"node", dist + "/cli.js"}, true},
        {"script through a link", trustedNode, {"node", root + "/cli-link.js"}, true},
        {"dots worked out as text", trustedNode, {"node", dist + "/../dist/./cli.js"}, true},
        {"dots after a link leading out, as text",
         trustedNode,
         {"node", dist + "/out/../cli.js"},
         true},
        {"trailing slash", trustedNode, {"node", dist + "/cli.js/"}, true},
        {"element 0 not looked at", trustedNode, {"/bin/sh", dist + "/cli.js"}, true},
        {"dots after a link leading in",
         trustedNode,
         {"node", root + "/caller/into/../core/dist/cli.js"},
         false},
        {"relative, even from the script folder", trustedNode, {"node", "cli.js"}, false},
        {"relative with dots", trustedNode, {"node", "./cli.js"}, false},
        {"a tilde is not expanded", trustedNode, {"node", "~/cli.js"}, false},
        {"empty", trustedNode, {"node", ""}, false},
        {"-e linked to cli.js", trustedNode, {"node", "-e", "code"}, false},
        {"-r linked to cli.js", trustedNode, {"node", "-r", "x.js", dist + "/cli.js"}, false},
        {"an option first", trustedNode, {"node", "--require", dist + "/cli.js"}, false},
        {"standard input", trustedNode, {"node", "-"}, false},
        {"another script", trustedNode, {"node", dist + "/other.js"}, false},
        {"cli.js elsewhere", trustedNode, {"node", root + "/elsewhere/cli.js"}, false},
        {"trusted name linked out", trustedNode, {"node", root + "/elsewhere/mcp.js"}, false},
        {"folder linked in",
         trustedNode,
         {"node", contents + "/Resources/core/linked/cli.js"},
         false},
        {"another node", root + "/elsewhere/node", {"node", dist + "/cli.js"}, false},
        {"node without a script", trustedNode, {"node"}, false},
        {"no arguments", trustedNode, {}, false},
    };
    for (const auto& c : cases) {
        // The environment is empty, so each verdict rests on the executable and the arguments.
        EXPECT_EQ(allowed(c.executable, c.arguments, {}, bundleTrusted()), c.allowed) << c.name;
    }
}

TEST_F(RealFiles, ALoaderSettingRefusesEvenTheService) {
    std::vector<std::string> arguments{"node", dist + "/cli.js", "serve"};
    Parent parent{contents + "/Resources/node", arguments, {"HOME=/root", "PATH=/bin"}};
    // Accepted first, so the refusal below can come only from the entry added in between.
    EXPECT_TRUE(allowed(parent, bundleTrusted()));
    // An empty value still counts, because the name alone is looked at.
    parent.environment.push_back("NODE_OPTIONS=");
    EXPECT_FALSE(allowed(parent, bundleTrusted()));
}

TEST(HasLoaderSetting, NamesAreTheFirstNonEmptyPieceComparedExactly) {
    struct Case {
        std::vector<std::string> environment;
        bool expected;
    };
    // A name must match a listed one in full, except that "DYLD_" counts as a prefix. In
    // "=NODE_PATH=/x" the name starts at index 1 and ends before the "=" at index 10, giving
    // "NODE_PATH". In "PATH=/bin:NODE_OPTIONS=x" it ends at the first "=", so the name is "PATH".
    // "===" has an empty name, which matches nothing.
    const std::vector<Case> cases = {
        {{}, false},
        {{"HOME=/root", "PATH=/usr/bin"}, false},
        {{"NODE_OPTIONS="}, true},
        {{"NODE_OPTIONS=--require x"}, true},
        {{"NODE_PATH=/x"}, true},
        {{"NODE_REPL_EXTERNAL_MODULE=/x"}, true},
        {{"NODE_LOADER=/x"}, true},
        {{"NODE_PRESERVE_SYMLINKS=1"}, true},
        {{"NODE_PRESERVE_SYMLINKS_MAIN=1"}, true},
        {{"NODE_PRESERVE_SYMLINKS_MAIN="}, true},
        {{"NODE_EXTRA_CA_CERTS=/x.pem", "NODE_ICU_DATA=/x", "NODE_DEBUG=module"}, false},
        {{"LD_PRELOAD=/x.so"}, true},
        {{"LD_LIBRARY_PATH=/x"}, true},
        {{"LD_AUDIT=/x.so"}, true},
        {{"OPENSSL_CONF=/x.cnf"}, true},
        {{"OPENSSL_CONF="}, true},
        {{"OPENSSL_MODULES=/x"}, true},
        {{"OPENSSL_ENGINES=/x"}, true},
        {{"OPENSSL_CONF_INCLUDE=/x"}, false},
        {{"openssl_conf=/x"}, false},
        {{"DYLD_INSERT_LIBRARIES=/x"}, true},
        {{"DYLD_="}, true},
        {{"HOME=/root", "NODE_PATH=/x"}, true},
        {{"NODE_OPTIONS"}, true},  // no "=": the entry is its own name
        {{"=NODE_PATH=/x"}, true}, // leading "=" signs are skipped
        {{"node_options=x"}, false},
        {{"MY_DYLD_X=1"}, false},
        {{"XDYLD_=1"}, false},
        {{"PATH=/bin:NODE_OPTIONS=x"}, false},
        {{"NODE_OPTIONSX=1"}, false},
        {{"LD_BIND_NOW=1"}, false},
        {{"==="}, false},
    };
    for (const auto& c : cases) {
        // The last entry labels a failure; an empty list has no last entry to read.
        EXPECT_EQ(hasLoaderSetting(c.environment), c.expected)
            << (c.environment.empty() ? "(empty)" : c.environment.back());
    }
}

TEST(ProcessRecords, ArgumentsAndEnvironmentAreCutAtZeroBytes) {
    using namespace std::string_literals;
    // The UTF-8 bytes of U+FFFD, which stands in for an invalid byte.
    const std::string r = "\xEF\xBF\xBD";
    // The "s" suffix keeps the zero bytes; a plain literal would end at the first one.
    EXPECT_EQ(splitArguments("node\0/a/cli.js\0serve\0"s),
              (std::vector<std::string>{"node", "/a/cli.js", "serve"}));
    EXPECT_EQ(splitArguments("node\0\0x\0"s), (std::vector<std::string>{"node", "", "x"}));
    // The last zero byte closes the empty argument and does not open another, so there are two
    // arguments and not three.
    EXPECT_EQ(splitArguments("node\0\0"s), (std::vector<std::string>{"node", ""}));
    EXPECT_EQ(splitArguments("node\0unterminated"s),
              (std::vector<std::string>{"node", "unterminated"}));
    EXPECT_EQ(splitArguments(""), std::vector<std::string>{});
    EXPECT_EQ(splitArguments("a\xff\0"s), std::vector<std::string>{"a" + r});
    // Unlike arguments, whose positions matter, empty environment pieces are dropped.
    EXPECT_EQ(splitEnvironment("A=1\0\0B=2\0\0"s), (std::vector<std::string>{"A=1", "B=2"}));
    EXPECT_EQ(splitEnvironment("\0\0"s), std::vector<std::string>{});
    // 0xC3 begins a two-byte character whose second byte never comes.
    EXPECT_EQ(splitEnvironment("A=\xc3\0"s), std::vector<std::string>{"A=" + r});
}

} // namespace
} // namespace KeyHelper
