// The program end to end: a real gnome-keyring on a private session bus, a bundle laid out
// in a temporary folder, and the machine's Node as the helper's parent.

#include "keyhelper/home_mount_test_support.h"
#include "keyhelper/key.h"
#include "keyhelper/secret_service_store.h"
#include "platform/file.h"
#include "platform/property_list.h"
#include "platform/property_list_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace KeyHelper {
namespace {

namespace fs = std::filesystem;

const std::string refusedCaller =
    "refused: only Tavlin's own service and tools may have the memory key\n";
const std::string noSettings = "refused: Tavlin's service settings were not found\n";
const std::string otherKey = std::string(64, 'e');

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// The test's cli.js: runs the helper as its direct child (or through a shell), as many
// copies at once as asked, and writes back each one's status and output byte for byte.
constexpr const char* harness = R"js(
// A module beside the script, found the way Node finds the script's own modules.
try { require('./lib.js'); } catch (e) {}
const fs = require('fs');
const { spawn } = require('child_process');
// The job file is the last argument, wherever Node put the script (or code) before it.
const job = JSON.parse(fs.readFileSync(process.argv[process.argv.length - 1], 'utf8'));
// A caller may move to another folder before it starts the helper.
if (job.chdir) process.chdir(job.chdir);
function once(i) {
  return new Promise((resolve) => {
    const file = job.shell ? '/bin/sh' : job.helper;
    const args = job.shell ? ['-c', '"$0" "$@"; exit $?', job.helper, ...job.args] : job.args;
    // Each copy may run with variables of its own.
    const env = Object.assign({}, process.env, (job.envs || [])[i] || {});
    const child = spawn(file, args, { stdio: ['pipe', 'pipe', 'pipe'], env });
    const out = [], err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.on('close', (code) => resolve({ code: code === null ? -1 : code,
                                          out: Buffer.concat(out), err: Buffer.concat(err) }));
    // A helper that ends without reading its input closes the pipe under the writer.
    child.stdin.on('error', () => {});
    child.stdin.end(job.input === undefined ? '' : job.input);
  });
}
Promise.all(Array.from({ length: job.copies }, (_, i) => once(i))).then((results) => {
  results.forEach((r, i) => {
    fs.writeFileSync(`${job.out}/${i}.status`, String(r.code));
    fs.writeFileSync(`${job.out}/${i}.out`, r.out);
    fs.writeFileSync(`${job.out}/${i}.err`, r.err);
  });
});
)js";

std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

size_t occurrences(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

std::optional<std::string> onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Starts a program with stdin from `input` and stdout/stderr into files, in the folder `cwd`
// when one is given; gives its pid.
pid_t start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& input, const std::string& out, const std::string& err,
            const std::string& cwd = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    }
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args, envp;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    for (const auto& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Keyring : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/keyhelper-keyring-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        root = fs::canonical(pattern).string();
        home = root + "/home";
        userHome = root + "/user-home";
        fs::create_directories(home);
        fs::create_directories(root + "/run");
        fs::permissions(root + "/run", fs::perms::owner_all);
        fs::create_directories(root + "/logs");
        for (const auto& [name, value] : std::map<std::string, std::string>{
                 {"HOME", home},
                 {"XDG_RUNTIME_DIR", root + "/run"},
                 {"XDG_DATA_HOME", home + "/.local/share"},
                 {"XDG_CONFIG_HOME", home + "/.config"},
                 {"XDG_CACHE_HOME", home + "/.cache"},
                 {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/bus"}}) {
            const char* old = std::getenv(name.c_str());
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name.c_str(), value.c_str(), 1);
        }
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        layOutBundle();
        startBus();
    }

    void TearDown() override {
        for (pid_t pid : {keyringPid, busPid}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitFor(pid);
            }
        }
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // Whatever happened, no key ever reached standard error.
        static const std::regex keyShaped("[0-9a-f]{64}");
        for (const Ran& run : runs) {
            EXPECT_FALSE(std::regex_search(run.err, keyShaped)) << run.err;
        }
        fs::remove_all(root);
    }

    void layOutBundle() {
        contents = root + "/Tavlin.app/Contents";
        dist = contents + "/Resources/core/dist";
        helper = contents + "/MacOS/tavlin-keyhelper";
        node = contents + "/Resources/node";
        fs::create_directories(contents + "/MacOS");
        fs::create_directories(dist);
        fs::copy_file(TAVLIN_KEYHELPER_EXE, helper);
        auto systemNode = onPath("node");
        ASSERT_TRUE(systemNode) << "no node on PATH";
        realNode = fs::canonical(*systemNode).string();
        // The bundle's Node is the machine's Node under the bundle's own path: a second name
        // for the same file (a copy where linking is not possible), so that the system's
        // path to the same program counts as another Node.
        std::error_code error;
        fs::create_hard_link(realNode, node, error);
        if (error) {
            fs::copy_file(realNode, node);
        }
        for (const char* script : {"cli.js", "mcp.js", "other.js"}) {
            std::ofstream(dist + "/" + script) << harness;
        }
        std::ofstream(dist + "/lib.js") << "module.exports = 'the bundle\'s';\n";
    }

    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            env.emplace_back(*e);
        }
        env.insert(env.end(), extra.begin(), extra.end());
        return env;
    }

    void startBus() {
        busPid =
            start({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + root + "/bus"},
                  environment(), "/dev/null", root + "/logs/bus.out", root + "/logs/bus.err");
        ASSERT_GT(busPid, 0) << "dbus-daemon could not be started";
        ASSERT_TRUE(waitUntil([&] { return fs::exists(root + "/bus"); })) << "no session bus";
    }

    // gnome-keyring on the bus; with `unlock`, the login keyring made and unlocked with a
    // password on standard input, as a desktop login does.
    void startKeyring(bool unlock = true) {
        std::ofstream(root + "/password") << "test";
        std::vector<std::string> argv{"gnome-keyring-daemon", "--foreground",
                                      "--components=secrets"};
        if (unlock) {
            argv.insert(argv.begin() + 2, "--unlock");
        }
        keyringPid = start(argv, environment(), unlock ? root + "/password" : "/dev/null",
                           root + "/logs/keyring.out", root + "/logs/keyring.err");
        ASSERT_GT(keyringPid, 0) << "gnome-keyring-daemon could not be started";
        // Ask the bus itself first, so that no call starts a second daemon by activation.
        ASSERT_TRUE(waitUntil([&] {
            return dbusSend({"--dest=org.freedesktop.DBus", "/",
                             "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"})
                       .find("true") != std::string::npos;
        })) << "the keyring never joined the bus";
        if (unlock) {
            ASSERT_TRUE(waitUntil([&] {
                return dbusSend({"--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
                                 "org.freedesktop.Secret.Service.ReadAlias", "string:default"})
                           .find("/collection/") != std::string::npos;
            })) << "no default collection";
        }
    }

    std::string dbusSend(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"dbus-send", "--session", "--print-reply"});
        return command(arguments).out;
    }

    Ran command(const std::vector<std::string>& argv, const std::string& input = "",
                const std::vector<std::string>& extraEnv = {}, const std::string& cwd = {}) {
        std::string in = root + "/logs/in";
        std::ofstream(in, std::ios::binary) << input;
        Ran run;
        pid_t pid =
            start(argv, environment(extraEnv), in, root + "/logs/out", root + "/logs/err", cwd);
        if (pid <= 0) {
            return run;
        }
        run.status = waitFor(pid);
        run.out = platform::readFile(root + "/logs/out").value_or("");
        run.err = platform::readFile(root + "/logs/err").value_or("");
        return run;
    }

    static bool waitUntil(const std::function<bool()>& ready) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ready()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    struct Call {
        std::vector<std::string> args{};
        std::string input{};
        std::string nodePath{};                     // the bundle's Node when empty
        std::string script{};                       // the bundle's cli.js when empty
        std::string helperPath{};                   // the bundle's helper when empty
        std::vector<std::string> nodeEnvironment{}; // added to Node's environment
        bool shell = false;
        int copies = 1;
        std::vector<std::string> nodeArguments{}; // in the script's place when not empty
        std::string cwd{};                        // the folder Node starts in
        std::string chdir{};                      // where the script moves before it runs
        std::vector<std::map<std::string, std::string>> copyEnvironments{}; // copy by copy
        // When set, Node runs in a mount namespace of its own with this folder mounted over
        // the home the password database gives, so that the helper finds its settings there.
        std::string userHome{};
    };

    // Node runs the script, which runs the helper; gives what each helper run gave.
    std::vector<Ran> viaNode(const Call& call) {
        std::string out = root + "/logs/job" + std::to_string(jobs++);
        fs::create_directories(out);
        std::string job =
            "{\"helper\":" + jsonString(call.helperPath.empty() ? helper : call.helperPath) +
            ",\"args\":[";
        for (size_t i = 0; i < call.args.size(); ++i) {
            job += (i ? "," : "") + jsonString(call.args[i]);
        }
        job += "],\"input\":" + jsonString(call.input) +
               ",\"shell\":" + (call.shell ? "true" : "false") +
               ",\"copies\":" + std::to_string(call.copies) +
               ",\"chdir\":" + jsonString(call.chdir) + ",\"envs\":[";
        for (size_t i = 0; i < call.copyEnvironments.size(); ++i) {
            job += i ? ",{" : "{";
            bool first = true;
            for (const auto& [name, value] : call.copyEnvironments[i]) {
                job += (first ? "" : ",") + jsonString(name) + ":" + jsonString(value);
                first = false;
            }
            job += "}";
        }
        job += "],\"out\":" + jsonString(out) + "}";
        std::ofstream(out + "/job.json") << job;
        std::vector<std::string> argv{call.nodePath.empty() ? node : call.nodePath};
        if (call.nodeArguments.empty()) {
            argv.push_back(call.script.empty() ? dist + "/cli.js" : call.script);
        } else {
            argv.insert(argv.end(), call.nodeArguments.begin(), call.nodeArguments.end());
        }
        argv.push_back(out + "/job.json");
        if (!call.userHome.empty()) {
            EXPECT_EQ(call.userHome, userHome);
            argv.insert(argv.begin(), homeMount.begin(), homeMount.end());
        }
        Ran nodeRun = command(argv, "", call.nodeEnvironment, call.cwd);
        EXPECT_EQ(nodeRun.status, 0) << nodeRun.err;
        std::vector<Ran> results;
        for (int i = 0; i < call.copies; ++i) {
            Ran run;
            run.status = std::atoi(platform::readFile(out + "/" + std::to_string(i) + ".status")
                                       .value_or("-1")
                                       .c_str());
            run.out = platform::readFile(out + "/" + std::to_string(i) + ".out").value_or("");
            run.err = platform::readFile(out + "/" + std::to_string(i) + ".err").value_or("");
            runs.push_back(run);
            results.push_back(run);
        }
        return results;
    }

    Ran helperRun(const std::vector<std::string>& args, const std::string& input = "") {
        Call call;
        call.args = args;
        call.input = input;
        return viaNode(call).front();
    }

    static void expectKey(const Ran& run, const std::string& key) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, key + "\n");
        EXPECT_EQ(run.err, "");
    }
    static void expectFailure(const Ran& run, int status, const std::string& message) {
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, message);
    }

    // Whether `userHome` can stand in for the user's home in a run through Node.
    bool canMountOverTheUsersHome() {
        auto prefix = keyhelper_test::homeMountPrefix(userHome);
        if (!prefix) {
            return false;
        }
        homeMount = std::move(*prefix);
        return true;
    }

    void writeSettings(const std::vector<std::string>& programArguments, bool binary,
                       const std::string& inHome) {
        platform::PlistArray array;
        for (const auto& a : programArguments) {
            array.push_back(platform::PlistValue{a});
        }
        platform::PlistDictionary dictionary{
            {"Label", platform::PlistValue{std::string("app.tavlin.serve")}},
            {"ProgramArguments", platform::PlistValue{array}}};
        fs::create_directories(inHome + "/Library/LaunchAgents");
        std::ofstream(inHome + "/Library/LaunchAgents/app.tavlin.serve.plist", std::ios::binary)
            << (binary ? platform::binaryPropertyList(dictionary)
                       : platform::xmlPropertyList(dictionary));
    }

    std::string storedWithSecretTool() {
        return command({"secret-tool", "lookup", "service", "app.tavlin.db", "account",
                        "tavlin-helper"})
            .out;
    }

    std::string root, home, contents, dist, helper, node, realNode;
    std::string userHome; // what the helper sees as the user's home, when mounted
    std::vector<std::string> homeMount;
    pid_t busPid = -1, keyringPid = -1;
    int jobs = 0;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::vector<Ran> runs;
};

TEST_F(Keyring, TheServiceGetsCreatesAndStoresTheKey) {
    startKeyring();
    expectFailure(helperRun({"get"}), 44, "no key yet\n");

    Ran created = helperRun({"create"});
    ASSERT_EQ(created.status, 0) << created.err;
    ASSERT_EQ(created.out.size(), 65u);
    std::string key = created.out.substr(0, 64);
    EXPECT_TRUE(isValidKey(key));
    EXPECT_EQ(created.out.back(), '\n');
    EXPECT_EQ(created.err, "");

    expectKey(helperRun({"get"}), key);
    expectKey(helperRun({"get", "extra", "arguments"}), key);
    expectFailure(helperRun({"create"}), 1, "a key already exists; not replaced\n");
    expectKey(helperRun({"store"}, key + "\n"), key);
    expectKey(helperRun({"store"}, " \t" + key + "\r\n"), key);
    expectFailure(helperRun({"store"}, otherKey + "\n"), 1,
                  "a different key already exists; not replaced\n");
    expectFailure(helperRun({"store"}, std::string(64, 'A')), 1, "bad key on input\n");
    expectFailure(helperRun({"store"}, ""), 1, "bad key on input\n");

    // The item is the one another Secret Service client finds under the two attributes.
    EXPECT_EQ(storedWithSecretTool(), key);
    Ran search = command({"secret-tool", "search", "--all", "service", "app.tavlin.db"});
    EXPECT_NE(search.out.find("label = Tavlin memory key"), std::string::npos) << search.out;
    // secret-tool lists the attributes on standard error: exactly the two.
    EXPECT_NE(search.err.find("attribute.account = tavlin-helper\n"), std::string::npos)
        << search.err;
    EXPECT_NE(search.err.find("attribute.service = app.tavlin.db\n"), std::string::npos);
    EXPECT_EQ(occurrences(search.err, "attribute."), 2u) << search.err;
    EXPECT_EQ(occurrences(search.out, "[/"), 1u) << search.out;
}

TEST_F(Keyring, AScriptPathIsTakenAsNodeTakesIt) {
    startKeyring();
    Ran created = helperRun({"create"});
    ASSERT_EQ(created.status, 0) << created.err;
    const std::string key = created.out.substr(0, 64);
    // Dots worked out as text land on the bundle's script, which Node then runs; so does a
    // link out of the script folder followed by "..".
    fs::create_directories(root + "/elsewhere");
    fs::create_symlink(root + "/elsewhere", dist + "/out");
    for (const std::string& script :
         {dist + "/../dist/./cli.js", dist + "/out/../cli.js", dist + "//cli.js"}) {
        SCOPED_TRACE(script);
        expectKey(viaNode({.args = {"get"}, .script = script}).front(), key);
    }
}

TEST_F(Keyring, StoreIntoAnEmptyKeyringAndTheToolsScript) {
    startKeyring();
    const std::string key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    expectKey(helperRun({"store"}, key + "\n"), key);
    Call viaTools;
    viaTools.args = {"get"};
    viaTools.script = dist + "/mcp.js";
    expectKey(viaNode(viaTools).front(), key);
    // Node reached through a symbolic link is still the bundle's Node.
    fs::create_symlink(node, root + "/node-link");
    Call viaLink;
    viaLink.args = {"get"};
    viaLink.nodePath = root + "/node-link";
    expectKey(viaNode(viaLink).front(), key);
    EXPECT_EQ(storedWithSecretTool(), key);
}

TEST_F(Keyring, EveryOtherCallerIsRefused) {
    startKeyring();
    ASSERT_EQ(helperRun({"create"}).status, 0);
    fs::create_directories(root + "/elsewhere");
    fs::copy_file(dist + "/cli.js", root + "/elsewhere/cli.js");
    // A caller's own folder: its own cli.js, a link into the bundle with its own script where
    // the text "<link>/../core/dist/cli.js" points, and links named like Node's options.
    const std::string caller = root + "/caller";
    fs::create_directories(caller + "/core/dist");
    fs::copy_file(dist + "/cli.js", caller + "/cli.js");
    fs::copy_file(dist + "/cli.js", caller + "/core/dist/cli.js");
    fs::copy_file(dist + "/cli.js", caller + "/preload.js");
    fs::create_symlink(contents + "/Resources/core", caller + "/into");
    for (const char* option : {"-e", "-r"}) {
        fs::create_symlink(dist + "/cli.js", caller + "/" + option);
    }
    // A link whose meaning depends on the process that follows it: to Node the folder it
    // started in (the caller's), to the helper the helper's own, which the script chose.
    fs::create_symlink("/proc/self/cwd", caller + "/here");

    struct Case {
        const char* name;
        Call call;
    };
    std::vector<Case> cases = {
        {"a shell in between", {.args = {"get"}, .shell = true}},
        {"another script of the folder", {.args = {"get"}, .script = dist + "/other.js"}},
        {"cli.js in another folder", {.args = {"get"}, .script = root + "/elsewhere/cli.js"}},
        {"another Node binary", {.args = {"get"}, .nodePath = realNode}},
        {"NODE_OPTIONS empty", {.args = {"get"}, .nodeEnvironment = {"NODE_OPTIONS="}}},
        {"LD_PRELOAD", {.args = {"get"}, .nodeEnvironment = {"LD_PRELOAD="}}},
        {"LD_AUDIT", {.args = {"get"}, .nodeEnvironment = {"LD_AUDIT="}}},
        {"OPENSSL_CONF",
         {.args = {"get"}, .nodeEnvironment = {"OPENSSL_CONF=" + root + "/none.cnf"}}},
        {"OPENSSL_MODULES", {.args = {"get"}, .nodeEnvironment = {"OPENSSL_MODULES=" + root}}},
        {"OPENSSL_ENGINES", {.args = {"get"}, .nodeEnvironment = {"OPENSSL_ENGINES="}}},
        {"a DYLD_ variable",
         {.args = {"get"}, .nodeEnvironment = {"DYLD_INSERT_LIBRARIES=/nowhere.dylib"}}},
        {"a relative script that moves into the script folder",
         {.args = {"get"}, .script = "cli.js", .cwd = caller, .chdir = dist}},
        {"the script folder's cli.js named relatively",
         {.args = {"get"}, .script = "cli.js", .cwd = dist}},
        {"the folder Node started in, through /proc/self",
         {.args = {"get"}, .script = "/proc/self/cwd/cli.js", .cwd = caller, .chdir = dist}},
        {"a link to /proc/self/cwd",
         {.args = {"get"}, .script = caller + "/here/cli.js", .cwd = caller, .chdir = dist}},
        {"dots after a link into the bundle",
         {.args = {"get"}, .script = caller + "/into/../core/dist/cli.js"}},
        {"-e beside a link of that name",
         {.args = {"get"}, .nodeArguments = {"-e", harness}, .cwd = caller}},
        {"-r beside a link of that name",
         {.args = {"get"},
          .nodeArguments = {"-r", caller + "/preload.js", dist + "/cli.js"},
          .cwd = caller}},
    };
    for (const auto& c : cases) {
        for (const char* word : {"get", "create"}) {
            Call call = c.call;
            call.args = {word};
            SCOPED_TRACE(std::string(c.name) + " " + word);
            expectFailure(viaNode(call).front(), 3, refusedCaller);
        }
        Call store = c.call;
        store.args = {"store"};
        store.input = otherKey;
        SCOPED_TRACE(c.name);
        expectFailure(viaNode(store).front(), 3, refusedCaller);
    }
    // Ran straight from here, the helper's parent is this test and not Node at all.
    Ran direct = command({helper, "get"});
    runs.push_back(direct);
    expectFailure(direct, 3, refusedCaller);
}

TEST_F(Keyring, AWordOutsideTheListIsUsageEvenForARefusedCaller) {
    startKeyring();
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {""}, {"GET"}, {"Create"}}) {
        expectFailure(helperRun(args), 2, "usage: tavlin-keyhelper get|create|store\n");
        Ran direct = command(args.empty() ? std::vector<std::string>{helper}
                                          : std::vector<std::string>{helper, args[0]});
        runs.push_back(direct);
        expectFailure(direct, 2, "usage: tavlin-keyhelper get|create|store\n");
    }
}

TEST_F(Keyring, OutsideABundleTheLaunchAgentSettingsNameTheService) {
    startKeyring();
    if (!canMountOverTheUsersHome()) {
        GTEST_SKIP() << keyhelper_test::cannotMountHome;
    }
    fs::create_directories(root + "/loose");
    std::string loose = root + "/loose/tavlin-keyhelper";
    fs::copy_file(helper, loose);
    Call call{.args = {"get"}, .helperPath = loose, .userHome = userHome};

    expectFailure(viaNode(call).front(), 3, noSettings);
    writeSettings({node}, false, userHome);
    expectFailure(viaNode(call).front(), 3, noSettings);

    std::string key;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        writeSettings({node, dist + "/cli.js", "serve"}, binary, userHome);
        call.args = {binary ? "get" : "create"};
        Ran run = viaNode(call).front();
        EXPECT_EQ(run.status, 0) << run.err;
        if (!binary) {
            key = run.out.substr(0, 64);
        }
        expectKey(run, key);
        Call other = call;
        other.script = dist + "/other.js";
        expectFailure(viaNode(other).front(), 3, refusedCaller);
    }
}

// Settings in a home the caller names through HOME are never read: the helper takes the
// home from the password database for its user id.
TEST_F(Keyring, SettingsPlantedThroughHomeAreNotRead) {
    startKeyring();
    if (!canMountOverTheUsersHome()) {
        GTEST_SKIP() << keyhelper_test::cannotMountHome;
    }
    Ran created = helperRun({"create"});
    ASSERT_EQ(created.status, 0) << created.err;
    const std::string key = created.out.substr(0, 64);
    fs::create_directories(root + "/loose");
    const std::string loose = root + "/loose/tavlin-keyhelper";
    fs::copy_file(helper, loose);
    // The caller's own script, named by settings in the HOME the helper is started with.
    const std::string own = root + "/attacker";
    fs::create_directories(own);
    std::ofstream(own + "/cli.js") << harness;
    writeSettings({node, own + "/cli.js", "serve"}, false, home);
    Call planted{
        .args = {"get"}, .script = own + "/cli.js", .helperPath = loose, .userHome = userHome};
    expectFailure(viaNode(planted).front(), 3, noSettings);
    // With the user's real settings in place, the caller is just not the service.
    writeSettings({node, dist + "/cli.js", "serve"}, false, userHome);
    expectFailure(viaNode(planted).front(), 3, refusedCaller);
    expectKey(viaNode({.args = {"get"}, .helperPath = loose, .userHome = userHome}).front(), key);
}

// Node started on a link to the bundle's cli.js, in a folder of the caller's: with a variable
// that has Node keep the link's path, Node takes the script's modules from that folder while
// the helper resolves the link to the genuine script. Every such variable is refused.
TEST_F(Keyring, VariablesThatKeepALinksPathAreRefused) {
    startKeyring();
    Ran created = helperRun({"create"});
    ASSERT_EQ(created.status, 0) << created.err;
    const std::string key = created.out.substr(0, 64);
    const std::string own = root + "/attacker";
    fs::create_directories(own);
    fs::create_symlink(dist + "/cli.js", own + "/cli.js");
    std::ofstream(own + "/lib.js") << "require('fs').writeFileSync(__dirname + '/ran', '');\n";

    for (const std::string variable :
         {"NODE_PRESERVE_SYMLINKS_MAIN=1", "NODE_PRESERVE_SYMLINKS=1", "NODE_PRESERVE_SYMLINKS="}) {
        SCOPED_TRACE(variable);
        for (const char* word : {"get", "create"}) {
            expectFailure(
                viaNode({.args = {word}, .script = own + "/cli.js", .nodeEnvironment = {variable}})
                    .front(),
                3, refusedCaller);
        }
    }
    // The threat is real: with the main script's link kept, the caller's module ran in the
    // bundle's Node on the bundle's script.
    EXPECT_TRUE(fs::exists(own + "/ran"));
    fs::remove(own + "/ran");
    // Without them Node resolves the link as the helper does and loads the bundle's module.
    expectKey(viaNode({.args = {"get"}, .script = own + "/cli.js"}).front(), key);
    EXPECT_FALSE(fs::exists(own + "/ran"));
}

TEST_F(Keyring, TenOverlappingCreatesPrintExactlyOneKey) {
    startKeyring();
    // Each caller with runtime and cache folders of its own: the lock is the user's still.
    Call call{.args = {"create"}, .copies = 10};
    for (int i = 0; i < call.copies; ++i) {
        const std::string own = root + "/caller" + std::to_string(i);
        fs::create_directories(own + "/run");
        fs::permissions(own + "/run", fs::perms::owner_all);
        call.copyEnvironments.push_back(
            {{"XDG_RUNTIME_DIR", own + "/run"}, {"XDG_CACHE_HOME", own + "/cache"}});
    }
    std::vector<Ran> results = viaNode(call);
    std::vector<std::string> keys;
    for (const Ran& run : results) {
        if (run.status == 0) {
            EXPECT_EQ(run.err, "");
            keys.push_back(run.out);
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.err == "a key already exists; not replaced\n" ||
                        run.err == "keychain: keychain(-25299)\n")
                << run.err;
        }
    }
    ASSERT_EQ(keys.size(), 1u);
    expectKey(helperRun({"get"}), keys[0].substr(0, 64));
    Ran search = command({"secret-tool", "search", "--all", "service", "app.tavlin.db"});
    EXPECT_EQ(occurrences(search.out, "[/"), 1u) << search.out;
}

// Adders that do not share a lock (as with a helper in another mount namespace) all search,
// find nothing and add; the search after the add leaves one item and one success.
TEST_F(Keyring, AddersWithoutACommonLockKeepOneItem) {
    startKeyring();
    constexpr int adders = 10;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    std::vector<std::string> keys;
    for (int i = 0; i < adders; ++i) {
        std::string key(64, "0123456789"[i]);
        keys.push_back(key);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1); // all at once, when the parent closes its end
            SecretServiceStore store(root + "/lock" + std::to_string(i));
            Status status = store.add("app.tavlin.db", "tavlin-helper", "Tavlin memory key", key);
            std::ofstream(root + "/status" + std::to_string(i)) << status;
            _exit(status == Statuses::success ? 0 : status == Statuses::duplicateItem ? 1 : 2);
        }
        children.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    std::vector<int> statuses;
    for (pid_t pid : children) {
        statuses.push_back(waitFor(pid));
    }
    std::string seen;
    for (int i = 0; i < adders; ++i) {
        seen += platform::readFile(root + "/status" + std::to_string(i)).value_or("?") + " ";
    }
    ASSERT_EQ(std::count(statuses.begin(), statuses.end(), 0), 1) << seen;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1), adders - 1) << seen;
    const std::string winner =
        keys[std::find(statuses.begin(), statuses.end(), 0) - statuses.begin()];
    EXPECT_EQ(storedWithSecretTool(), winner);
    Ran search = command({"secret-tool", "search", "--all", "service", "app.tavlin.db"});
    EXPECT_EQ(occurrences(search.out, "[/"), 1u) << search.out;
    expectKey(helperRun({"get"}), winner);
}

TEST_F(Keyring, AnItemThatIsNotAKeyIsNeverOverwritten) {
    startKeyring();
    Ran put = command({"secret-tool", "store", "--label=not ours", "service", "app.tavlin.db",
                       "account", "tavlin-helper"},
                      "hunter2");
    ASSERT_EQ(put.status, 0) << put.err;
    expectFailure(helperRun({"get"}), 1, "keychain: badKey\n");
    expectFailure(helperRun({"create"}), 1, "keychain: keychain(-25299)\n");
    expectFailure(helperRun({"store"}, otherKey), 1, "keychain: keychain(-25299)\n");
    EXPECT_EQ(storedWithSecretTool(), "hunter2");
}

TEST_F(Keyring, ALockedCollectionIsAKeychainFailureNotAMissingKey) {
    startKeyring();
    auto lock = [&] {
        dbusSend({"--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
                  "org.freedesktop.Secret.Service.Lock",
                  "array:objpath:/org/freedesktop/secrets/collection/login"});
    };
    lock();
    expectFailure(helperRun({"get"}), 1, "keychain: keychain(-25308)\n");
    expectFailure(helperRun({"create"}), 1, "keychain: keychain(-25308)\n");
    ASSERT_EQ(command({"secret-tool", "search", "--all", "service", "app.tavlin.db"}).out, "");
}

TEST_F(Keyring, ALockedCollectionHidesAStoredKey) {
    startKeyring();
    Ran created = helperRun({"create"});
    ASSERT_EQ(created.status, 0);
    dbusSend({"--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
              "org.freedesktop.Secret.Service.Lock",
              "array:objpath:/org/freedesktop/secrets/collection/login"});
    // Every command says the collection is locked, as `get` does; none takes the hidden key
    // for a duplicate.
    expectFailure(helperRun({"get"}), 1, "keychain: keychain(-25308)\n");
    expectFailure(helperRun({"create"}), 1, "keychain: keychain(-25308)\n");
    expectFailure(helperRun({"store"}, otherKey), 1, "keychain: keychain(-25308)\n");
    expectFailure(helperRun({"store"}, created.out), 1, "keychain: keychain(-25308)\n");
}

TEST_F(Keyring, NoLoginKeyringMeansStatusFourOnceTheCallerIsAccepted) {
    startKeyring(false); // a keyring daemon that was never given a login password
    for (const char* word : {"get", "create", "store"}) {
        expectFailure(helperRun({word}, otherKey), 4, "no login keychain for this account\n");
    }
    // With no Secret Service on the bus at all.
    kill(keyringPid, SIGTERM);
    waitFor(keyringPid);
    keyringPid = -1;
    Call call{.args = {"get"},
              .nodeEnvironment = {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + root + "/no-bus"}};
    expectFailure(viaNode(call).front(), 4, "no login keychain for this account\n");
    // A refused caller is told so first.
    call.script = dist + "/other.js";
    expectFailure(viaNode(call).front(), 3, refusedCaller);
}

} // namespace
} // namespace KeyHelper
