#include "TavlinServe/serve_test_support.h"

#include <gtest/gtest.h>

using namespace serve_test;

namespace {

// The service as the launcher starts it: it has the key helper create the memory key and then
// get it, each as its own direct child, and then asks for the key through a shell. Only
// statuses and comparisons are written down; the key itself is never stored.
const char* keyScript = R"JS(
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const helper = path.join(__dirname, '..', '..', '..', 'MacOS', 'tavlin-keyhelper');
const run = (file, args) => spawnSync(file, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
const created = run(helper, ['create']);
const got = run(helper, ['get']);
const shell = run('/bin/sh', ['-c', `'${helper}' get`]);
const keyShape = /^[0-9a-f]{64}\n$/;
const lines = [
  'service\t' + process.argv.slice(2).join(' '),
  'create\t' + created.status + '\t' + created.stderr.trim(),
  'created key shape\t' + keyShape.test(created.stdout),
  'get\t' + got.status + '\t' + got.stderr.trim(),
  'same key\t' + (got.stdout === created.stdout),
  'shell\t' + shell.status + '\t' + shell.stderr.trim(),
  'shell output\t' + shell.stdout.length,
];
fs.writeFileSync(path.join(__dirname, 'report.txt'), lines.join('\n') + '\n');
)JS";

std::map<std::string, std::string> readLines(const fs::path& file) {
    std::map<std::string, std::string> result;
    const std::string text = readText(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (const size_t tab = line.find('\t'); tab != std::string::npos) {
            result[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    return result;
}

TEST(ServiceEndToEnd, TheServiceGetsTheKeyItCreatedAndAShellItStartsIsRefused) {
    ASSERT_TRUE(fs::exists(nodeCopy())) << "no Node on this machine";
    TempFolder temp;
    Bundle bundle(temp.path(), keyScript);
    fs::copy_file(TAVLIN_KEYHELPER_EXE, bundle.contents / "MacOS" / "tavlin-keyhelper");
    const fs::path home = temp.path() / "user", runtime = temp.path() / "run";
    fs::create_directories(home);
    fs::create_directories(runtime);
    chmod(runtime.c_str(), 0700);

    // A private session bus with a keyring unlocked without a prompt, then the launcher.
    const Launch launch{
        .executable = "/usr/bin/dbus-run-session",
        .extraArguments = {"--", "/bin/sh", "-c",
                           "printf test | gnome-keyring-daemon --unlock --components=secrets "
                           ">/dev/null && exec \"$0\"",
                           bundle.launcher.string()},
        // The launcher cleans Node's and OpenSSL's code-loading variables out, and entries
        // that are no NAME=value pair (which the key helper would read as those variables),
        // so the service still starts clean and gets the key.
        .environment = {"HOME=" + home.string(), "PATH=/usr/bin:/bin",
                        "XDG_RUNTIME_DIR=" + runtime.string(),
                        "OPENSSL_CONF=" + (temp.path() / "openssl.cnf").string(),
                        "OPENSSL_MODULES=" + temp.path().string(), "OPENSSL_ENGINES=",
                        "NODE_PRESERVE_SYMLINKS_MAIN=1", "NODE_OPTIONS", "=NODE_PATH=/nowhere"},
        .cwd = temp.path(),
    };
    const Outcome outcome = start(launch, temp.path() / "scratch");
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    std::map<std::string, std::string> report = readLines(bundle.report());
    ASSERT_FALSE(report.empty()) << "the service wrote no report; its log:\n"
                                 << readText(home / ".tavlin" / "serve.log");
    EXPECT_EQ(report["service"], "serve");
    EXPECT_EQ(report["create"], "0\t");
    EXPECT_EQ(report["created key shape"], "true");
    EXPECT_EQ(report["get"], "0\t");
    EXPECT_EQ(report["same key"], "true");
    EXPECT_EQ(report["shell"],
              "3\trefused: only Tavlin's own service and tools may have the memory key");
    EXPECT_EQ(report["shell output"], "0");
}

} // namespace
