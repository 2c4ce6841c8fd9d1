/*
 * Runs the launcher against bundles laid out in a temporary folder, then compares its exit status,
 * the streams it was started with, the home's serve.log and the report in which Node's arguments,
 * environment and descriptors are read back. Most tests go through the fixture's launch(), which
 * fills in what a case leaves out. One forks by itself to arrange descriptors and a system call
 * filter, and one reads the launcher's ELF image without running it. Cases that share a home or a
 * bundle must clear logs and reports between runs, since the log is appended to and an old report
 * would pass for a new one.
 */
#include "TavlinServe/launch_plan.h"
#include "TavlinServe/serve_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <functional>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

using namespace serve_test;

namespace {

// The user's home is a path inside the test's own temporary folder, so a launch that falls back to
// $HOME/.tavlin stays out of the real home of whoever runs the tests. Nothing in this class
// creates it.
class Launcher : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a machine without Node gives
    // this message instead of a failed launch in each test.
    void SetUp() override { ASSERT_TRUE(fs::exists(nodeCopy())) << "no Node on this machine"; }

    fs::path root() const { return temp.path(); }
    fs::path userHome() const { return root() / "user"; }

    // An environment with just what Node needs plus `extra`.
    std::vector<std::string> environment(std::vector<std::string> extra = {}) const {
        std::vector<std::string> result = {"HOME=" + userHome().string(), "PATH=/usr/bin:/bin"};
        result.insert(result.end(), extra.begin(), extra.end());
        return result;
    }

    // Fills in only what the case left empty, on its own copy of `run`. An empty environment
    // therefore means the default one: a test cannot start the launcher with no variables at all
    // through this method.
    Outcome launch(const Bundle& bundle, Launch run) const {
        if (run.executable.empty()) {
            run.executable = bundle.launcher;
        }
        if (run.environment.empty()) {
            run.environment = environment();
        }
        if (!run.cwd) {
            run.cwd = root();
        }
        return start(run, root() / "scratch");
    }

    TempFolder temp;
};

// Exact comparison of arguments and environment catches both a lost entry and one too many, such
// as a second TAVLIN_HOME beside the launcher's own.
TEST_F(Launcher, StartsNodeOnTheServiceWithItsOwnArgumentsAndACleanedEnvironment) {
    Bundle bundle(root());
    fs::create_directories(root() / "work");
    // What must reach Node untouched. The dynamic loader's variables are among them, with values
    // that load nothing, because only Node's and OpenSSL's are taken out. The last entry has a
    // second equals sign, so a split at the wrong one would show.
    const std::vector<std::string> kept = {
        "HOME=" + userHome().string(),
        "PATH=/usr/bin:/bin",
        "LD_PRELOAD=",
        "LD_LIBRARY_PATH=" + (root() / "no-libraries").string(),
        "DYLD_INSERT_LIBRARIES=" + (root() / "none.dylib").string(),
        "DYLD_FRAMEWORK_PATH=/nowhere",
        "SOMETHING_ELSE=a=b c",
    };
    std::vector<std::string> given = kept;
    // What must be dropped or replaced: code-loading variables, also one with an empty value, the
    // earlier TAVLIN_HOME, and three entries that are no pair: a known name without an equals
    // sign, an empty name, and a plain word.
    given.insert(given.end(),
                 {"NODE_OPTIONS=--no-warnings", "NODE_PATH=/nowhere",
                  "NODE_REPL_EXTERNAL_MODULE=/nowhere/repl.js", "NODE_LOADER=/nowhere/loader.mjs",
                  "OPENSSL_CONF=/nowhere/x.cnf", "OPENSSL_MODULES=/nowhere",
                  "OPENSSL_ENGINES=", "NODE_PRESERVE_SYMLINKS=1", "NODE_PRESERVE_SYMLINKS_MAIN=1",
                  "TAVLIN_HOME=/earlier/value", "NODE_OPTIONS", "=NODE_PATH=/nowhere", "junk"});
    // Moves HOME, PATH and LD_PRELOAD to the end. The 20 entries then run 4 kept, 13 to be
    // handled, 3 kept, so a filter that stops early or loses its place after a removal drops or
    // leaves something the comparison sees.
    std::rotate(given.begin(), given.begin() + 3, given.end());

    // The launcher's own arguments must not be handed on: Node would take --inspect as an option
    // of its own if it came before the script.
    const Outcome outcome = launch(
        bundle,
        {.extraArguments = {"--inspect", "other"}, .environment = given, .cwd = root() / "work"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");

    const std::optional<Report> report = parseReport(bundle.report());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->arguments,
              (std::vector<std::string>{bundle.node.string(), bundle.script.string(), "serve"}));
    EXPECT_EQ(report->cwd, (root() / "work").string());

    // The earlier TAVLIN_HOME is non-empty and there is no qa-home, so it is the home.
    std::vector<std::string> expected = kept;
    expected.push_back("TAVLIN_HOME=/earlier/value");
    std::vector<std::string> seen = report->environment;
    // The order of the environment is no part of the contract, so both lists are sorted before
    // they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected);
}

// Each row is checked twice: by the TAVLIN_HOME Node reports and by where serve.log appears. The
// two must agree, or the service would work in one folder and log in another.
TEST_F(Launcher, ChoosesTheServiceHome) {
    const std::string qa = (root() / "qa home").string();
    const std::string fromEnvironment = (root() / "from-env").string();
    const std::string fallback = (userHome() / ".tavlin").string();
    // An absent optional means no qa-home file or no TAVLIN_HOME at all, which is a different
    // input from an empty or blank text.
    struct Case {
        const char* name;
        std::optional<std::string> qaHomeFile;
        std::optional<std::string> tavlinHome;
        std::string expected; // TAVLIN_HOME as Node sees it; relative to the working folder
    };
    // In the second row the home stands between U+00A0 and U+3000 in UTF-8, which trimming of
    // ASCII blanks alone would leave in the path. The byte FF occurs in no UTF-8 text, so that
    // file is passed over as a whole. TAVLIN_HOME, by contrast, keeps even its trailing space.
    const std::vector<Case> cases = {
        {"qa-home trimmed, over TAVLIN_HOME", " \t" + qa + "  \n", fromEnvironment, qa},
        {"qa-home with Unicode spaces", "\xC2\xA0" + qa + "\xE3\x80\x80\r\n", std::nullopt, qa},
        {"relative qa-home passed over", "relative/home\n", fromEnvironment, fromEnvironment},
        {"blank qa-home passed over", " \n\t\n", fromEnvironment, fromEnvironment},
        {"qa-home not UTF-8 passed over", qa + "\xFF\n", fromEnvironment, fromEnvironment},
        {"TAVLIN_HOME unchanged", std::nullopt, fromEnvironment + " ", fromEnvironment + " "},
        {"relative TAVLIN_HOME unchanged", std::nullopt, "rel/../home", "rel/../home"},
        {"empty TAVLIN_HOME", std::nullopt, "", fallback},
        {"no TAVLIN_HOME", std::nullopt, std::nullopt, fallback},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseRoot = root() / ("case" + std::to_string(index++));
        // The system walks through "rel" before it takes the "..", so "rel/../home" can be reached
        // only if this folder exists.
        fs::create_directories(caseRoot / "rel");
        Bundle bundle(caseRoot);
        if (c.qaHomeFile) {
            writeText(bundle.contents / "Resources" / "qa-home", *c.qaHomeFile);
        }
        std::vector<std::string> extra;
        if (c.tavlinHome) {
            extra.push_back("TAVLIN_HOME=" + *c.tavlinHome);
        }

        const Outcome outcome =
            launch(bundle, {.environment = environment(extra), .cwd = caseRoot});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::optional<Report> report = parseReport(bundle.report());
        ASSERT_TRUE(report);
        EXPECT_EQ(report->variable("TAVLIN_HOME"), c.expected);
        // A relative home is resolved against the launcher's working folder, here caseRoot:
        // "rel/../home" puts the log in caseRoot/rel/../home/serve.log.
        const fs::path home = c.expected[0] == '/' ? fs::path(c.expected) : caseRoot / c.expected;
        EXPECT_EQ(readText(home / "serve.log"), "service out\nservice err\n");
        // These homes are shared by several rows. A log left by one would be appended to by the
        // next, and the exact comparison of its text would fail.
        fs::remove_all(qa);
        fs::remove_all(fromEnvironment);
        fs::remove_all(fs::path(fallback));
    }
}

// Under umask 0277 a plain mkdir with 0700 gives 0500, in which an ordinary user could not make
// the next folder, so the mode has to be set after creation. The log differs: 0600 less 0277 is
// 0400, and less 022 it stays 0600.
TEST_F(Launcher, NewFoldersAre0700AndANewLogIs0600) {
    // New folders are 0700 whatever the umask; the log's mode is the open's 0600 less the umask.
    for (const mode_t mask : {mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const fs::path caseRoot = root() / ("umask" + std::to_string(mask));
        Bundle bundle(caseRoot);
        const fs::path home = caseRoot / "a" / "b" / "home";
        fs::create_directories(caseRoot / "a");
        // Set explicitly, as the mode create_directories gives depends on the umask the tests run
        // under.
        chmod((caseRoot / "a").c_str(), 0755);

        // The umask belongs to the whole process and is inherited by the launcher. It is changed
        // only once the bundle and folders are made, and put back before the first assertion can
        // leave the test.
        const mode_t before = umask(mask);
        const Outcome outcome =
            launch(bundle, {.environment = environment({"TAVLIN_HOME=" + home.string()})});
        umask(before);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(modeOf(caseRoot / "a"), 0755u) << "an existing folder above the home";
        EXPECT_EQ(modeOf(caseRoot / "a" / "b"), 0700u);
        EXPECT_EQ(modeOf(home), 0700u);
        EXPECT_EQ(modeOf(home / "serve.log"), 0600u & ~mask);
        EXPECT_EQ(readText(home / "serve.log"), "service out\nservice err\n");
    }
}

// Both modes differ from what the launcher gives to new things, 0700 and 0600, so a reset would
// show. Neither lets group or others write to the home, so it is accepted. The second run shows
// that the launcher also appends to what it logged itself.
TEST_F(Launcher, AnExistingHomeKeepsItsModeAndItsLogIsAppendedTo) {
    Bundle bundle(root());
    const fs::path home = userHome() / ".tavlin";
    fs::create_directories(home);
    chmod(home.c_str(), 0751);
    writeText(home / "serve.log", "earlier run\n", 0640);

    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(launch(bundle, {}).status, 0);
    }
    EXPECT_EQ(modeOf(home), 0751u);
    EXPECT_EQ(modeOf(home / "serve.log"), 0640u);
    EXPECT_EQ(readText(home / "serve.log"),
              "earlier run\nservice out\nservice err\nservice out\nservice err\n");
}

// An unfit log does not stop the service: every case expects status 0, and only the place where
// the output ends up differs.
TEST_F(Launcher, TheLogIsWrittenOnlyWhenItIsARegularFileOfTheUsers) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& log, const fs::path& caseRoot)> plant;
        bool logged;
    };
    std::vector<Case> cases = {
        {"the user's own file", [](const fs::path& log, const fs::path&) { writeText(log, ""); },
         true},
        {"a link to another file",
         [](const fs::path& log, const fs::path& caseRoot) {
             writeText(caseRoot / "target", "untouched\n");
             // The target is a regular file of the user's own, so being a link is the sole reason
             // to turn it down.
             fs::create_symlink(caseRoot / "target", log);
         },
         false},
        {"a dangling link",
         [](const fs::path& log, const fs::path& caseRoot) {
             // An open that creates files and follows links would make the target here, which is
             // why its absence is checked below.
             fs::create_symlink(caseRoot / "made-through-link", log);
         },
         false},
        {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directories(log); },
         false},
        {"a pipe with a reader",
         [](const fs::path& log, const fs::path&) { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); },
         false},
    };
    // Only root can give a file away. The mode 0666 leaves ownership as the one thing that can
    // rule the file out, and the home itself still belongs to the user.
    if (geteuid() == 0) {
        cases.push_back({"a file of another user's",
                         [](const fs::path& log, const fs::path&) {
                             writeText(log, "untouched\n", 0666);
                             ASSERT_EQ(chown(log.c_str(), 65534, 65534), 0);
                         },
                         false});
    }
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseRoot = root() / ("log" + std::to_string(index++));
        Bundle bundle(caseRoot);
        // The home is made beforehand so that the planted entry is already there when the launcher
        // comes to open its log.
        const fs::path home = caseRoot / "home", log = home / "serve.log";
        fs::create_directories(home);
        c.plant(log, caseRoot);
        // A reader keeps a pipe open, so that writing to it would not block.
        const int reader =
            fs::is_fifo(fs::symlink_status(log)) ? open(log.c_str(), O_RDONLY | O_NONBLOCK) : -1;

        const Outcome outcome =
            launch(bundle, {.environment = environment({"TAVLIN_HOME=" + home.string()})});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        if (c.logged) {
            EXPECT_EQ(readText(log), "service out\nservice err\n");
            EXPECT_EQ(outcome.out + outcome.err, "");
        } else {
            // Output stays where it was, and nothing is written through the link or the pipe.
            EXPECT_EQ(outcome.out, "service out\n");
            EXPECT_EQ(outcome.err, "service err\n");
            EXPECT_FALSE(fs::exists(caseRoot / "made-through-link"));
            if (fs::exists(caseRoot / "target")) {
                EXPECT_EQ(readText(caseRoot / "target"), "untouched\n");
            }
            // The status is taken without following links, so among the cases that are not logged
            // only another user's file gets here; the link's target is checked above.
            if (fs::is_regular_file(fs::symlink_status(log))) {
                EXPECT_EQ(readText(log), "untouched\n");
            }
            if (reader >= 0) {
                char byte;
                // With the launcher and Node gone, read gives 0 for a pipe without writers, or -1.
                // A result of 1 would mean that output had gone into the pipe.
                EXPECT_LE(read(reader, &byte, 1), 0);
            }
        }
        if (reader >= 0) {
            close(reader);
        }
    }
}

// A case sets separately which file is run and what its first argument claims. Status 0 with a
// report in the first bundle, and none in the other, shows that only the running file counted.
TEST_F(Launcher, FindsItsBundleFromTheRunningFileWhateverItsFirstArgumentSays) {
    Bundle bundle(root());
    Bundle other(root() / "elsewhere");
    fs::create_directories(root() / "links");
    const fs::path link = root() / "links" / "tavlin-serve";
    // Were the link not resolved, the folder two above root/links/tavlin-serve would be root
    // itself, which is no bundle's contents folder.
    fs::create_symlink(bundle.launcher, link);
    // The launcher as built sits in no bundle.
    const fs::path unbundled = TAVLIN_SERVE_EXE;
    struct Case {
        const char* name;
        fs::path executable;
        std::string argv0;
        int status;
    };
    const std::vector<Case> cases = {
        {"started through a link", link, link.string(), 0},
        {"link started by a relative name", link, "tavlin-serve", 0},
        {"bundle's copy started by a relative name", bundle.launcher, "MacOS/tavlin-serve", 0},
        // As `exec -a`: a first argument naming another bundle's launcher changes nothing.
        {"first argument naming another bundle", bundle.launcher, other.launcher.string(), 0},
        {"unbundled copy named as the bundle's", unbundled, bundle.launcher.string(),
         TavlinServe::noServiceStatus},
        {"unbundled copy with a relative name", unbundled, "App/Contents/MacOS/tavlin-serve",
         TavlinServe::noServiceStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both bundles serve all the cases, so a report from the case before would hide a launch
        // that never reached Node.
        fs::remove(bundle.report());
        fs::remove(other.report());
        const Outcome outcome = launch(bundle, {.executable = c.executable, .argv0 = c.argv0});
        ASSERT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_FALSE(fs::exists(other.report()));
        if (c.status != 0) {
            EXPECT_FALSE(fs::exists(bundle.report()));
            continue;
        }
        const std::optional<Report> report = parseReport(bundle.report());
        ASSERT_TRUE(report);
        ASSERT_FALSE(report->arguments.empty());
        EXPECT_EQ(report->arguments[0], bundle.node.string());
    }
}

// Has close_range answer ENOSYS in this process and what it starts, as on a kernel before 5.9.
bool withoutCloseRange() {
    // Loads the system call's number and compares it. Jump offsets count from the next
    // instruction: on a match, 0 goes on to the ENOSYS answer, otherwise 1 skips it and reaches
    // the one that allows the call.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_close_range, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without the no-new-privileges flag an unprivileged process may not install a filter. A
    // filter cannot be taken off again and passes through fork and execve, so this belongs in a
    // forked child, never in the test process. The last call proves that it works; should it not,
    // at most descriptor 1000 is closed.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0 &&
           syscall(SYS_close_range, 1000, 1000, 0) == -1 && errno == ENOSYS;
}

// Descriptors its starter left open without close-on-exec stay behind in the launcher, also
// where close_range is missing.
TEST_F(Launcher, NodeGetsNoDescriptorButTheThreeStreams) {
    const fs::path secret = root() / "secret.txt";
    writeText(secret, "the starter's\n");
    for (const bool closeRange : {true, false}) {
        SCOPED_TRACE(closeRange ? "close_range" : "without close_range");
        const fs::path caseRoot = root() / (closeRange ? "with" : "without");
        Bundle bundle(caseRoot);
        const std::vector<std::string> env = environment();
        // Forked by hand rather than through launch(), because the extra descriptors and the
        // filter must be in place in the very process that becomes the launcher.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // One number right after the streams, one a little higher and one far off, so closing
            // only the next few is not enough. Neither open nor dup2 sets close-on-exec here, so
            // all of them, and the descriptors first opened, survive the execve.
            for (int fd : {3, 9, 200}) {
                const int opened = open(secret.c_str(), O_RDONLY);
                if (opened < 0 || dup2(opened, fd) != fd) {
                    // _exit leaves the child without running the test program's exit handlers. The
                    // statuses 120, 121 and 122 tell apart a failure with the descriptors, with
                    // the output or filter, and with execve.
                    _exit(120);
                }
            }
            const int out = open((caseRoot / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || dup2(out, 1) != 1 || dup2(out, 2) != 2 ||
                (!closeRange && !withoutCloseRange())) {
                _exit(121);
            }
            std::vector<char*> envp;
            for (const std::string& entry : env) {
                envp.push_back(const_cast<char*>(entry.c_str()));
            }
            envp.push_back(nullptr);
            char* const argv[] = {const_cast<char*>(bundle.launcher.c_str()), nullptr};
            execve(bundle.launcher.c_str(), argv, envp.data());
            _exit(122);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << readText(caseRoot / "out");
        const std::optional<Report> report = parseReport(bundle.report());
        ASSERT_TRUE(report);
        for (const auto& [fd, target] : report->fds) {
            EXPECT_NE(target, secret.string()) << "descriptor " << fd;
        }
        // Node opens descriptors of its own from 3 on; none so high.
        EXPECT_EQ(report->fd(200), "<closed>");
    }
}

// A home another user owns, or that others may write to, is refused before anything is
// written in it, with one line naming it; a home made now is the user's alone.
TEST_F(Launcher, RefusesAServiceHomeOthersMayWriteTo) {
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
        const char* says;
    };
    // The sticky bit limits who may delete or rename entries, not who may create them, so 01777 is
    // refused like 0757.
    std::vector<Case> cases = {
        {"group-writable", 0770, false, "may be written by its group"},
        {"world-writable", 0757, false, "may be written by every user"},
        {"world-writable and sticky", 01777, false, "may be written by every user"},
    };
    if (geteuid() == 0) {
        // Mode 0755 lets nobody but the owner write, so this refusal can come from the ownership
        // alone.
        cases.push_back({"another user's", 0755, true, "belongs to another user"});
    }
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseRoot = root() / ("home" + std::to_string(index++));
        Bundle bundle(caseRoot);
        const fs::path home = caseRoot / "home";
        fs::create_directories(home);
        // A separate chmod gives the exact mode; on creation the umask would take the group's and
        // others' write bits away.
        chmod(home.c_str(), c.mode);
        if (c.otherOwner) {
            ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
        }
        const Outcome outcome =
            launch(bundle, {.environment = environment({"TAVLIN_HOME=" + home.string()})});
        EXPECT_EQ(outcome.status, TavlinServe::refusedStatus);
        // Comparing the whole text shows that the refusal is this one line and nothing more.
        EXPECT_EQ(outcome.err,
                  "tavlin-serve: the service home " + home.string() + " " + c.says + "\n");
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(fs::exists(home / "serve.log"));
        EXPECT_FALSE(fs::exists(bundle.report()));
        EXPECT_EQ(modeOf(home), c.mode) << "the home is left as it was";
    }
}

TEST_F(Launcher, RefusesARelativeHome) {
    Bundle bundle(root());
    fs::create_directories(root() / "work");
    // With neither a qa-home file nor TAVLIN_HOME the choice falls to HOME. Were "user" accepted,
    // it would be taken from the working folder, hence the check that work/user was not made.
    const Outcome outcome = launch(
        bundle, {.environment = {"HOME=user", "PATH=/usr/bin:/bin"}, .cwd = root() / "work"});
    EXPECT_EQ(outcome.status, TavlinServe::refusedStatus);
    EXPECT_EQ(outcome.err, "tavlin-serve: HOME is not an absolute path: user\n");
    EXPECT_FALSE(fs::exists(root() / "work" / "user"));
    EXPECT_FALSE(fs::exists(bundle.report()));
    // A relative TAVLIN_HOME is the person's own choice, and stays as it is given.
    const Outcome chosen =
        launch(bundle, {.environment = {"HOME=user", "TAVLIN_HOME=here"}, .cwd = root() / "work"});
    EXPECT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(readText(root() / "work" / "here" / "serve.log"), "service out\nservice err\n");
}

// The bundle is checked before the home is touched. The qa-home file names a folder that does not
// exist yet, so a launcher doing these steps the other way round would leave it behind.
TEST_F(Launcher, ABundleWithoutItsServiceGives78AndTouchesNothing) {
    struct Case {
        const char* name;
        void (*spoil)(const Bundle&);
    };
    const std::vector<Case> cases = {
        {"Node without the execute bit",
         [](const Bundle& b) {
             fs::remove(b.node);
             writeText(b.node, "#!/bin/sh\n", 0644);
         }},
        {"no Node", [](const Bundle& b) { fs::remove(b.node); }},
        {"Node is a folder",
         [](const Bundle& b) {
             // A folder normally has execute bits, so a test for the right to execute would pass
             // it; only a look at the kind of file tells it from a program.
             fs::remove(b.node);
             fs::create_directory(b.node);
         }},
        {"no service script", [](const Bundle& b) { fs::remove(b.script); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseRoot = root() / ("case" + std::to_string(index++));
        Bundle bundle(caseRoot);
        c.spoil(bundle);
        const fs::path home = caseRoot / "home";
        writeText(bundle.contents / "Resources" / "qa-home", home.string());

        const Outcome outcome = launch(bundle, {});
        EXPECT_EQ(outcome.status, TavlinServe::noServiceStatus);
        EXPECT_EQ(outcome.err, std::string(TavlinServe::noServiceMessage) + "\n");
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(fs::exists(home));
        EXPECT_FALSE(fs::exists(bundle.report()));
    }
}

// The file has its execute bit and so passes the bundle check, but it is neither ELF nor a "#!"
// script, and execve fails with ENOEXEC. By then standard error is already the log, so the starter
// sees only the status.
TEST_F(Launcher, ANodeThatCannotBeExecutedGives71WithTheMessageInTheLog) {
    Bundle bundle(root());
    fs::remove(bundle.node);
    writeText(bundle.node, "not a program\n", 0755);

    const Outcome outcome = launch(bundle, {});
    EXPECT_EQ(outcome.status, TavlinServe::couldNotStartStatus);
    EXPECT_EQ(outcome.err, "");
    // The launcher's wording for the error has to match the text that the C library gives this
    // test.
    EXPECT_EQ(readText(userHome() / ".tavlin" / "serve.log"),
              std::string("tavlin-serve: could not start Node (") + std::strerror(ENOEXEC) + ")\n");
}

// A newly opened file takes the lowest free number, so with a stream closed the log itself may
// open as 0, 1 or 2. Closing that descriptor after copying it could then close a stream, and
// keeping it could leave the log as standard input.
TEST_F(Launcher, TheLogReceivesTheServiceOutputWhenStandardStreamsWereClosed) {
    const fs::path log = userHome() / ".tavlin" / "serve.log";
    const std::vector<std::set<int>> closedSets = {{1}, {2}, {1, 2}, {0}, {0, 1, 2}};
    int index = 0;
    for (const std::set<int>& closed : closedSets) {
        std::string name = "closed:";
        for (int fd : closed) {
            name += " " + std::to_string(fd);
        }
        SCOPED_TRACE(name);
        Bundle bundle(root() / ("case" + std::to_string(index++)));
        // All the cases log to the same fallback home, and a log left from the last one would be
        // appended to.
        fs::remove_all(userHome());

        const Outcome outcome = launch(bundle, {.closed = closed});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(readText(log), "service out\nservice err\n");
        const std::optional<Report> report = parseReport(bundle.report());
        ASSERT_TRUE(report);
        EXPECT_EQ(report->fd(1), log.string());
        EXPECT_EQ(report->fd(2), log.string());
        // Only the two output streams hold the log; no stray descriptor is left open on it.
        for (const auto& [fd, target] : report->fds) {
            if (fd != 1 && fd != 2) {
                EXPECT_NE(target, log.string()) << "descriptor " << fd;
            }
        }
    }
}

// The launcher's start-up is the kernel's alone: no dynamic loader, no shared library, and
// code that may lie anywhere.
TEST_F(Launcher, IsAStaticPositionIndependentProgramWithoutLibraries) {
    const std::string image = readText(TAVLIN_SERVE_EXE);
    ASSERT_GE(image.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr header;
    // The headers are copied out because the string's bytes need not be aligned for the ELF
    // structures.
    std::memcpy(&header, image.data(), sizeof header);
    ASSERT_EQ(std::memcmp(header.e_ident, ELFMAG, SELFMAG), 0);
    // A program linked to a fixed address would be ET_EXEC.
    EXPECT_EQ(header.e_type, ET_DYN);
    bool dynamic = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        // Checks that the header's end lies within the file before it is copied: with 56-byte
        // entries from offset 64, entry 0 needs 120 bytes.
        ASSERT_LE(header.e_phoff + (i + 1) * sizeof segment, image.size());
        std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // PT_INTERP names the dynamic loader that the kernel would start first.
        EXPECT_NE(segment.p_type, static_cast<Elf64_Word>(PT_INTERP));
        if (segment.p_type != PT_DYNAMIC) {
            continue;
        }
        dynamic = true;
        // Steps through whole entries only. A DT_NEEDED entry would name a shared library to be
        // loaded at start-up.
        for (std::size_t at = segment.p_offset;
             at + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, image.data() + at, sizeof entry);
            EXPECT_NE(entry.d_tag, DT_NEEDED);
        }
    }
    EXPECT_TRUE(dynamic) << "a position-independent program keeps its relocations";
}

} // namespace
