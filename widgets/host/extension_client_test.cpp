// The host against extensions that misbehave: stand-in programs (small shell scripts) that
// fail, hang, print garbage or print without end. Each request ends with one clear line, at
// once, and the host draws nothing.

#include "widgets/host/extension_client.h"
#include "widgets/host/host_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;
using Kind = ExtensionFailure::Kind;
using test::Outcome;

// A scratch folder holding the stand-ins; the host program runs with a short wait, though one
// long enough for a shell script to answer on a loaded two-core machine.
class StandInTest : public test::ProgramTest {
protected:
    StandInTest() : ProgramTest("UTC") { program_ = TAVLIN_WIDGET_HOST_EXE; }
    void SetUp() override {
        ProgramTest::SetUp();
        env_ = {"TAVLIN_EXTENSION_WAIT_MS=1500"};
    }

    // An executable script at <scratch>/<name> whose body is `script`.
    std::string standIn(const std::string& name, const std::string& script) const {
        const fs::path path = dir_ / name;
        std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
};

struct Case {
    const char* name;
    std::string script;
    Kind kind;
    const char* says;
};

const std::vector<Case>& misbehaving() {
    static const std::vector<Case> cases = {
        {"fails", "echo 'TavlinWidgets: the disk is gone' >&2; exit 1", Kind::failed,
         "the widget extension failed (status 1): the disk is gone"},
        {"fails-silently", "exit 3", Kind::failed,
         "fails-silently) ended with status 3 and wrote nothing on standard error"},
        {"refuses-silently", "exit 2", Kind::refused,
         "refuses-silently) ended with status 2 and wrote nothing on standard error"},
        {"crashes", "kill -SEGV $$", Kind::failed, "killed by signal 11"},
        {"hangs", "exec sleep 60", Kind::hung, "did not answer within 1500 ms"},
        // A whole answer, and an exit, while a process it started keeps the output open.
        {"leaves-a-grandchild", "echo '{\"entries\":[],\"policy\":\"atEnd\"}'; sleep 60 & exit 0",
         Kind::hung,
         "exited but its answer did not end within 1500 ms: something it started keeps its "
         "output open"},
        {"never-exits", "exec >&-; exec sleep 60", Kind::hung,
         "ended its answer but did not exit within 1500 ms"},
        {"hangs-after-output", "echo '{\"entries\":['; exec sleep 60", Kind::hung,
         "did not answer within"},
        {"garbage", "echo 'Segmentation fault (core dumped)'", Kind::unreadable, "not JSON"},
        {"empty", "exit 0", Kind::unreadable, "cannot be read"},
        {"wrong-json", "echo '{\"entries\":[],\"policy\":\"atEnd\"}'", Kind::unreadable,
         "no entries"},
        {"bad-view",
         "echo '{\"entries\":[{\"date\":\"2026-12-31T10:00:00Z\",\"view\":{\"kind\":\"widget\","
         "\"body\":{\"kind\":\"marquee\"}}}],\"policy\":\"atEnd\"}'",
         Kind::unreadable, "entry 1's view: body: unknown element kind 'marquee'"},
        {"enormous", "exec yes '{\"entries\":['", Kind::tooLarge, "answer passed"},
        {"refuses", "echo 'TavlinWidgets: unknown widget kind' >&2; exit 2", Kind::refused,
         "unknown widget kind"},
    };
    return cases;
}

TEST_F(StandInTest, EveryMisbehaviourIsOneClearFailureAtOnce) {
    for (const Case& c : misbehaving()) {
        SCOPED_TRACE(c.name);
        ExtensionSettings settings;
        settings.path = standIn(c.name, c.script);
        settings.wait = std::chrono::milliseconds(1500);
        settings.maxAnswer = 1 << 20;
        const auto started = std::chrono::steady_clock::now();
        auto answer =
            ExtensionClient(settings).timeline("app.tavlin.todos", WidgetFamily::systemSmall);
        const auto took = std::chrono::steady_clock::now() - started;
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().kind, c.kind) << answer.error().message;
        EXPECT_NE(answer.error().message.find(c.says), std::string::npos) << answer.error().message;
        EXPECT_EQ(answer.error().message.find('\n'), std::string::npos);
        // The stand-ins that hang would take a minute; the wait stops them.
        EXPECT_LT(took, std::chrono::seconds(20));
    }
    ExtensionSettings missing;
    missing.path = (dir_ / "nowhere" / "TavlinWidgets").string();
    auto none = ExtensionClient(missing).widgets();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().kind, Kind::missing);
    EXPECT_NE(none.error().message.find(missing.path), std::string::npos);
}

TEST_F(StandInTest, TheHostDrawsNothingAndSaysWhyInOneLine) {
    std::vector<Case> cases = misbehaving();
    cases.push_back({"missing", "", Kind::missing, "no widget extension at"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string extension =
            c.kind == Kind::missing ? (dir_ / "nowhere").string() : standIn(c.name, c.script);
        const fs::path picture = dir_ / (std::string(c.name) + ".png");
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"render", "--kind", "app.tavlin.todos", "--family", "small",
                                       "--out", picture.string()},
              std::vector<std::string>{"tap", "--kind", "app.tavlin.todos", "--family", "small",
                                       "--x", "20", "--y", "20"}}) {
            std::vector<std::string> line = args;
            line.insert(line.end(), {"--extension", extension});
            const Outcome o = run(line);
            EXPECT_EQ(o.status, c.kind == Kind::refused ? 2 : 1) << o.err;
            EXPECT_EQ(o.out, "");
            EXPECT_TRUE(o.err.starts_with("tavlin-widget-host: ")) << o.err;
            EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
            EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
            EXPECT_FALSE(fs::exists(picture));
        }
    }
}

// The first line of what a failing extension wrote is relayed as one plain line: line and
// paragraph separators, control characters and bytes that are not UTF-8 become spaces.
TEST_F(StandInTest, WhatAFailingExtensionSaysIsRelayedAsOnePlainLine) {
    ExtensionSettings settings;
    settings.path = standIn("says", "printf 'TavlinWidgets: a\\342\\200\\250b\\342\\200\\251c"
                                    "\\302\\205d\\377e\\033[31mf\\tg \\303\\251\\nsecond' >&2; "
                                    "exit 1");
    settings.wait = std::chrono::milliseconds(1500);
    auto answer = ExtensionClient(settings).widgets();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message,
              "the widget extension failed (status 1): a b c d e [31mf g \u00e9");
}

TEST_F(StandInTest, TheDefaultExtensionIsTheBundlesElseTheBuildTrees) {
    const std::string extension = "TavlinWidgets.appex/Contents/MacOS/TavlinWidgets";
    auto make = [&](const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
    };
    // Installed: Tavlin.app/Contents/MacOS/tavlin-widget-host and Contents/PlugIns/.
    const fs::path app = dir_ / "Tavlin.app" / "Contents";
    make(app / "PlugIns" / extension);
    EXPECT_EQ(defaultExtensionPath((app / "MacOS" / "tavlin-widget-host").string()),
              (app / "PlugIns" / extension).string());
    // The build tree: build/bin/tavlin-widget-host and build/TavlinWidgets.appex.
    const fs::path build = dir_ / "build";
    EXPECT_FALSE(defaultExtensionPath((build / "bin" / "tavlin-widget-host").string()));
    make(build / extension);
    EXPECT_EQ(defaultExtensionPath((build / "bin" / "tavlin-widget-host").string()),
              (build / extension).string());
    // The built host finds the built extension by itself.
    EXPECT_EQ(defaultExtensionPath(fs::canonical(TAVLIN_WIDGET_HOST_EXE).string()),
              fs::canonical(TAVLIN_WIDGETS_EXE).string());
}

} // namespace
} // namespace host
