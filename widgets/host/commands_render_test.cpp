// Runs `tavlin-widget-host render`, `tap` and `gallery` as a person would, against a container
// below a scratch XDG_DATA_HOME, with the extension of the build tree.

#include "platform/small_disk_test_support.h"
#include "widgets/host/extension_client.h"
#include "widgets/host/host_test_support.h"
#include "widgets/layout/layout.h"
#include "widgets/model/action_codec.h"
#include "widgets/model/snapshot_codec.h"
#include "widgets/views/todos_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::readAll;

const std::string kNow = "2026-12-31T10:00:00Z";

const std::string kStored =
    R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},)"
    R"("todos":[{"from":"Slack","id":"a-1","timed":false,"title":"One"},)"
    R"({"from":"Mail","id":"b","timed":false,"title":"Two"}],"todosOpen":2})";

// The centres of the ticks in the medium to-dos widget showing kStored at the fixed moment,
// laid out here exactly as the program lays it out.
std::vector<Point> storedTicks(const std::string& stored = kStored) {
    const views::WidgetTree tree =
        views::TodosView(timeline::Entry{test::fixedNow(), model::decodeSnapshot(stored).value()},
                         WidgetFamily::systemMedium);
    LayoutCaches caches;
    const LayoutTree layout = layoutWidget(tree, WidgetFamily::systemMedium, caches);
    std::vector<Point> centres;
    for (const LayoutNode* node : test::nodesOf<views::IntentButton>(layout.root)) {
        centres.push_back(test::centre(node->frame));
    }
    return centres;
}

// A tap on the medium to-dos widget at `point`, at kNow.
std::vector<std::string> tapAt(Point point) {
    return {"tap",
            "--kind",
            "app.tavlin.todos",
            "--family",
            "medium",
            "--x",
            std::to_string(point.x),
            "--y",
            std::to_string(point.y),
            "--now",
            kNow};
}

// A stand-in xdg-open put in <scratch>/bin, first on the program's PATH, records the arguments
// it was given. The tests lay widgets out here as the program does, in UTC.
class RenderCommandTest : public test::ProgramTest {
protected:
    RenderCommandTest() : ProgramTest("UTC") { program_ = TAVLIN_WIDGET_HOST_EXE; }
    void SetUp() override {
        ProgramTest::SetUp();
        ::tzset();
        fs::create_directories(dir_ / "bin");
        env_ = {"PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin"};
    }
};

TEST_F(RenderCommandTest, RenderWritesThePictureAtItsScale) {
    const Outcome o =
        run({"render", "--kind", "app.tavlin.sort", "--family", "small", "--out",
             (dir_ / "s.png").string(), "--scale", "3", "--appearance", "dark", "--sample"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    const std::string png = readAll(dir_ / "s.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 510);
    const Outcome svg = run({"render", "--kind", "app.tavlin.todos", "--family", "large", "--out",
                             (dir_ / "t.svg").string()});
    ASSERT_EQ(svg.status, 0) << svg.err; // no container: NotYet
    EXPECT_NE(readAll(dir_ / "t.svg").find("<svg"), std::string::npos);
}

TEST_F(RenderCommandTest, WrongRenderAndTapArgumentsAreUsageFailures) {
    const std::string out = (dir_ / "x.png").string();
    const std::vector<std::vector<std::string>> cases = {
        {"render", "--family", "small", "--out", out},
        {"render", "--kind", "app.tavlin.sort", "--family", "large", "--out", out},
        {"render", "--kind", "app.tavlin.todos", "--family", "huge", "--out", out},
        {"render", "--kind", "app.tavlin.todos", "--family", "small"},
        {"render", "--kind", "app.tavlin.todos", "--family", "small", "--out", "x.jpg"},
        {"render", "--kind", "app.tavlin.todos", "--family", "small", "--out", out, "--scale", "4"},
        {"render", "--kind", "app.tavlin.todos", "--family", "small", "--out", out, "--appearance",
         "sepia"},
        {"tap", "--kind", "app.tavlin.todos", "--family", "small", "--x", "10"},
        {"tap", "--kind", "app.tavlin.todos", "--family", "small", "--x", "10", "--y", "ten"},
        {"tap", "--kind", "app.tavlin.todos", "--family", "small", "--x", "nan", "--y", "1"},
        {"gallery"},
    };
    for (const auto& args : cases) {
        const std::string line = test::shownLine(args);
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_EQ(o.out, "") << line;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << line << o.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

// A picture that cannot be written where --out says is refused before the extension is asked,
// with the reason, and leaves nothing behind; so is an extension named by its bundle folder.
TEST_F(RenderCommandTest, AnOutputOrExtensionThatCannotServeIsNamedBeforeAnythingRuns) {
    // A stand-in extension that notes it was run.
    const fs::path asked = dir_ / "asked";
    const fs::path standIn = dir_ / "bin" / "extension";
    std::ofstream(standIn) << "#!/bin/sh\ntouch '" + asked.string() + "'\nexit 1\n";
    fs::permissions(standIn, fs::perms::owner_all);
    fs::create_directories(dir_ / "folder.png");
    std::ofstream(dir_ / "file") << "x";
    const fs::path appex = dir_ / "TavlinWidgets.appex";
    fs::create_directories(appex / "Contents" / "MacOS");
    std::ofstream(appex / "Contents" / "MacOS" / "TavlinWidgets") << "#!/bin/sh\n";

    struct Case {
        std::string out;
        std::string extension;
        std::string says;
    };
    const Case cases[] = {
        {(dir_ / "folder.png").string(), standIn.string(), "folder.png: is a folder"},
        {(dir_ / "missing" / "w.png").string(), standIn.string(),
         "there is no folder " + (dir_ / "missing").string()},
        {(dir_ / "file" / "w.svg").string(), standIn.string(),
         (dir_ / "file").string() + " is not a folder"},
        {(dir_ / "w.png").string(), appex.string(),
         "is a folder; name the extension's executable, " +
             (appex / "Contents" / "MacOS" / "TavlinWidgets").string()},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> args{"render",    "--kind", "app.tavlin.todos",
                                            "--family",  "small",  "--extension",
                                            c.extension, "--out",  c.out};
        const std::string line = test::shownLine(args);
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1) << line;
        EXPECT_EQ(o.out, "") << line;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << line << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << line << o.err;
    }
    const Outcome tap = run({"tap", "--kind", "app.tavlin.todos", "--family", "small", "--x", "1",
                             "--y", "1", "--extension", appex.string()});
    EXPECT_EQ(tap.status, 1);
    EXPECT_NE(tap.err.find(cases[3].says), std::string::npos) << tap.err;
    // A gallery's folder that is there must be a folder; one that is not is made, but not the
    // folders above it.
    const Outcome gallery =
        run({"gallery", "--out", (dir_ / "file").string(), "--extension", standIn.string()});
    EXPECT_EQ(gallery.status, 1);
    EXPECT_NE(gallery.err.find(cases[2].says), std::string::npos) << gallery.err;
    EXPECT_EQ(gallery.err.find('\n'), gallery.err.size() - 1) << gallery.err;
    for (const std::string& out :
         {(dir_ / "missing" / "gallery").string(), (dir_ / "missing" / "gallery/").string()}) {
        const Outcome deep = run({"gallery", "--out", out, "--extension", standIn.string()});
        EXPECT_EQ(deep.status, 1) << out;
        EXPECT_NE(deep.err.find("cannot write the gallery: there is no folder " +
                                (dir_ / "missing").string()),
                  std::string::npos)
            << deep.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing"));

    EXPECT_FALSE(fs::exists(asked));
    EXPECT_FALSE(fs::exists(dir_ / "w.png"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.png"));
}
// A snapshot file that does not decode fails every drawing command with one line that says
// where in the file it is wrong and why, and nothing is drawn.
TEST_F(RenderCommandTest, ASnapshotFileThatDoesNotDecodeSaysWhereAndWhy) {
    const fs::path bad = dir_ / "bad.json";
    std::ofstream(bad) << R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,)"
                          R"("sort":{"rows":[],"total":0},"todos":[{"from":"Mail","id":"a",)"
                          R"("timed":false,"title":"One"},{"due":"31/12/2026","from":"Mail",)"
                          R"("id":"b","timed":true,"title":"Two"}],"todosOpen":2})";
    const std::string says = "snapshot file " + bad.string() +
                             R"(: todos[1].due: not an RFC 3339 instant: "31/12/2026")";
    const std::vector<std::vector<std::string>> commands = {
        {"render", "--kind", "app.tavlin.todos", "--family", "small", "--out",
         (dir_ / "w.png").string()},
        {"gallery", "--out", (dir_ / "gallery").string()},
        {"tap", "--kind", "app.tavlin.todos", "--family", "small", "--x", "10", "--y", "10"},
    };
    for (std::vector<std::string> args : commands) {
        args.insert(args.end(), {"--snapshot", bad.string(), "--now", kNow});
        const std::string line = test::shownLine(args);
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1) << line;
        EXPECT_EQ(o.out, "") << line;
        EXPECT_TRUE(o.err.starts_with("tavlin-widget-host: ")) << line << o.err;
        EXPECT_TRUE(o.err.ends_with(": " + says + "\n")) << line << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << line << o.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "w.png"));
    EXPECT_FALSE(fs::exists(dir_ / "gallery"));
}

// Each command's help names every option it takes, with the choices and defaults, and of the
// common options only those that apply; it fits 80 columns and its usage line names the
// options it lists. The program answers -h and --version too.
TEST_F(RenderCommandTest, HelpNamesEveryOptionWithItsDefault) {
    struct Help {
        std::string command;
        std::vector<std::string> says;
        std::vector<std::string> lacks;
    };
    const Help helps[] = {
        {"render",
         {"--kind K", "app.tavlin.meetings", "--family F", "small, medium or large", "--out FILE",
          "--appearance light|dark", "(default: light)", "--scale 1|2|3", "(default: 2)",
          "--extension PATH", "--now INSTANT"},
         {}},
        {"tap",
         {"--kind K", "--family F", "--x X", "--y Y", "in points", "--open", "xdg-open",
          "Prints one line: intent done id=ID"},
         {}},
        {"gallery", {"--out DIR", "made when missing (its parent must exist)"}, {}},
        {"board",
         {"--widget KIND:FAMILY", "repeatable", "widget-board.ini", "--sample", "--extension"},
         {"--now"}},
    };
    for (const Help& h : helps) {
        SCOPED_TRACE(h.command);
        const Outcome o = run({"help", h.command});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(run({h.command, "--help"}).out, o.out);
        EXPECT_EQ(run({h.command, "-h"}).out, o.out);
        const std::string words = program_test::flattened(o.out);
        for (const std::string& word : h.says) {
            EXPECT_NE(words.find(word), std::string::npos) << word << "\n" << o.out;
        }
        for (const std::string& word : h.lacks) {
            EXPECT_EQ(words.find(word), std::string::npos) << word << "\n" << o.out;
        }
        EXPECT_EQ(program_test::helpProblems(o.out), std::vector<std::string>{}) << o.out;
    }
    const Outcome help = run({"-h"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out, run({"--help"}).out);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_TRUE(
        std::regex_match(version.out, std::regex("tavlin-widget-host [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
}

// A point off the widget is a wrong command line, said before the extension is asked; the
// edges themselves belong to the widget.
TEST_F(RenderCommandTest, ATapOffTheWidgetIsRefused) {
    struct Case {
        std::string family;
        std::string x;
        std::string y;
        std::string says;
    };
    const Case cases[] = {
        {"small", "-1", "10", "the point (-1, 10) lies outside the small widget"},
        {"small", "171", "10", "--x runs from 0 to 170 and --y from 0 to 170 points"},
        {"small", "10", "170.5", "(10, 170.5)"},
        {"medium", "365", "100", "--x runs from 0 to 364 and --y from 0 to 170"},
        {"large", "100", "383", "--y from 0 to 382"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> args{"tap",      "--kind",      "app.tavlin.todos",
                                            "--family", c.family,      "--x",
                                            c.x,        "--y",         c.y,
                                            "--sample", "--extension", "/nonexistent/extension"};
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << test::shownLine(args) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    }
    for (const auto& [x, y] : {std::pair{"0", "0"}, std::pair{"170", "170"}}) {
        const Outcome edge = run({"tap", "--kind", "app.tavlin.todos", "--family", "small", "--x",
                                  x, "--y", y, "--sample", "--now", kNow});
        EXPECT_EQ(edge.status, 0) << x << "," << y << ": " << edge.err;
    }
}

// The bounds of the requests to the extension come from the environment; a value that is no
// such number is refused, naming the variable, not quietly replaced by the default.
TEST_F(RenderCommandTest, BoundsFromTheEnvironmentThatAreNoNumbersAreRefused) {
    const std::vector<std::string> render{
        "render", "--kind", "app.tavlin.todos",        "--family",
        "small",  "--out",  (dir_ / "w.png").string(), "--sample"};
    const std::vector<std::string> board{"board"};
    struct Case {
        std::string setting;
        std::string says;
    };
    const Case cases[] = {
        {"TAVLIN_EXTENSION_WAIT_MS=abc",
         "TAVLIN_EXTENSION_WAIT_MS must be a whole number of milliseconds from 1 to 600000, not "
         "'abc'"},
        {"TAVLIN_EXTENSION_WAIT_MS=0", "not '0'"},
        {"TAVLIN_EXTENSION_WAIT_MS=5s", "not '5s'"},
        {"TAVLIN_EXTENSION_MAX_ANSWER=-1",
         "TAVLIN_EXTENSION_MAX_ANSWER must be a whole number of bytes"},
    };
    const std::vector<std::string> baseEnv = env_;
    for (const Case& c : cases) {
        env_ = baseEnv;
        env_.push_back(c.setting);
        for (const auto& args : {render, board}) {
            if (args == board && c.setting.starts_with("TAVLIN_EXTENSION_MAX_ANSWER")) {
                continue; // the board reads the wait only
            }
            const Outcome o = run(args);
            EXPECT_EQ(o.status, 2) << c.setting << " " << args[0] << ": " << o.err;
            EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "w.png"));
    // Empty is unset: the default wait.
    env_ = baseEnv;
    env_.push_back("TAVLIN_EXTENSION_WAIT_MS=");
    const Outcome o = run(render);
    EXPECT_EQ(o.status, 0) << o.err;
}

// Drawing and tapping without an intent only read the container: with no container there
// yet, they leave none behind (its folder is made when something is written into it).
TEST_F(RenderCommandTest, CommandsThatOnlyReadMakeNoContainer) {
    const fs::path groups = dir_ / "data" / "group-containers";
    const Outcome render = run({"render", "--kind", "app.tavlin.todos", "--family", "medium",
                                "--out", (dir_ / "w.png").string(), "--now", kNow});
    EXPECT_EQ(render.status, 0) << render.err;
    const Outcome tap = run(tapAt({100, 100}));
    EXPECT_EQ(tap.status, 0) << tap.err;
    EXPECT_EQ(tap.out, "nothing\n");
    const Outcome gallery = run({"gallery", "--out", (dir_ / "g").string(), "--now", kNow});
    EXPECT_EQ(gallery.status, 0) << gallery.err;
    EXPECT_FALSE(fs::exists(groups));
    EXPECT_TRUE(fs::exists(dir_ / "g" / "index.html"));
}

TEST_F(RenderCommandTest, TapRunsTheIntentInPlaceAndTheNextRenderShowsIt) {
    store(kStored);
    // Where the second row's tick lies.
    const std::vector<Point> ticks = storedTicks();
    ASSERT_EQ(ticks.size(), 2u);
    const std::vector<std::string> tap = tapAt(ticks[1]);
    const Outcome done = run(tap);
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "intent done id=b\n");
    // Exactly one action queued, by the extension the host asked to perform it.
    const std::optional<std::vector<model::WidgetAction>> queued =
        model::decodeActions(readAll(container_ / "widget-actions.json"));
    ASSERT_TRUE(queued);
    ASSERT_EQ(queued->size(), 1u);
    EXPECT_EQ(queued->front().kind, "done");
    EXPECT_EQ(queued->front().id, "b");
    const Outcome view = runWith(TAVLIN_WIDGETS_EXE, {"view", "--kind", "app.tavlin.todos",
                                                      "--family", "medium", "--now", kNow});
    EXPECT_EQ(view.out.find("\"Two\""), std::string::npos) << view.out;
    EXPECT_NE(view.out.find("\"One\""), std::string::npos) << view.out;

    // Now that row is gone, the same point is empty space: the widget URL, opened with
    // --open through xdg-open, which gets the URL as its one argument.
    const fs::path opener = dir_ / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                 (dir_ / "opened").string() + "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    std::vector<std::string> again = tap;
    again.push_back("--open");
    const Outcome open = run(again);
    ASSERT_EQ(open.status, 0) << open.err;
    EXPECT_EQ(open.out, "open tavlin://widget/todos\n");
    EXPECT_EQ(readAll(dir_ / "opened"), "1\ntavlin://widget/todos\n");

    // An opener that fails is reported.
    std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
    const Outcome failed = run(again);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("xdg-open"), std::string::npos);
}

// A tap the extension could not queue (the disk is full) is a failure of the tap that says
// which file and why; the client keeps the reason for a person. Once there is room the next
// tap is queued.
TEST_F(RenderCommandTest, ATapThatCouldNotBeSavedSaysWhy) {
    platform::test::onSmallDisk(container_, 64 * 1024, [&] {
        store(kStored);
        const std::vector<Point> ticks = storedTicks();
        ASSERT_EQ(ticks.size(), 2u);
        platform::test::fillDisk(container_);
        const std::string queue = (container_ / "widget-actions.json").string();
        const Outcome full = run(tapAt(ticks[1]));
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.out, "");
        EXPECT_EQ(full.err, "tavlin-widget-host: the tap could not be saved: " + queue +
                                ": no space left on the disk\n");

        ExtensionSettings settings;
        settings.path = TAVLIN_WIDGETS_EXE;
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        const auto performed = ExtensionClient(settings).perform(views::IntentRef::done("b"));
        ASSERT_FALSE(performed);
        EXPECT_EQ(performed.error(), (ExtensionFailure{ExtensionFailure::Kind::notSaved,
                                                       "the tap could not be saved: " + queue +
                                                           ": no space left on the disk",
                                                       "no space left on the disk"}));
        EXPECT_FALSE(fs::exists(queue));

        fs::remove(container_ / "filler");
        const Outcome next = run(tapAt(ticks[1]));
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.out, "intent done id=b\n");
        const std::optional<std::vector<model::WidgetAction>> queued =
            model::decodeActions(readAll(queue));
        ASSERT_TRUE(queued);
        ASSERT_EQ(queued->size(), 1u);
        EXPECT_EQ(queued->front().id, "b");
    });
}

// The application chooses the ids: one that reads as an option stays an id on its way to the
// extension, and one with a line break is still one line of the tap's answer.
TEST_F(RenderCommandTest, TapPassesIdsThatLookLikeOptionsOrBreakLines) {
    const std::string stored =
        R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},)"
        R"("todos":[{"from":"Slack","id":"--help","timed":false,"title":"One"},)"
        R"({"from":"Mail","id":"x\nintent done id=y","timed":false,"title":"Two"}],"todosOpen":2})";
    store(stored);
    const std::vector<Point> ticks = storedTicks(stored);
    ASSERT_EQ(ticks.size(), 2u);
    const Outcome first = run(tapAt(ticks[0]));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "intent done id=--help\n");
    const Outcome second = run(tapAt(ticks[0]));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "intent done id=x\\nintent done id=y\n");
    const std::optional<std::vector<model::WidgetAction>> queued =
        model::decodeActions(readAll(container_ / "widget-actions.json"));
    ASSERT_TRUE(queued);
    ASSERT_EQ(queued->size(), 2u);
    EXPECT_EQ((*queued)[0].id, "--help");
    EXPECT_EQ((*queued)[1].id, "x\nintent done id=y");
}

TEST_F(RenderCommandTest, TapOnAWidgetNotDrawnFromTheContainerRunsNoIntent) {
    store(kStored);
    const fs::path file = dir_ / "other.json";
    std::ofstream(file) << kStored;
    const Point tick = storedTicks()[0];
    for (const std::vector<std::string>& source :
         {std::vector<std::string>{"--snapshot", file.string()},
          std::vector<std::string>{"--sample"}}) {
        std::vector<std::string> args = tapAt(tick);
        args.insert(args.end(), source.begin(), source.end());
        const Outcome o = run(args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(o.out.starts_with("intent done id=")) << o.out;
    }
    EXPECT_FALSE(fs::exists(container_ / "widget-actions.json"));
    EXPECT_EQ(readAll(container_ / "widgets.json"), kStored);
}

TEST_F(RenderCommandTest, GalleryDrawsEveryKindFamilyAppearanceAndEntry) {
    const fs::path folder = dir_ / "gallery";
    const Outcome o = run({"gallery", "--sample", "--out", folder.string(), "--now", kNow});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string index = readAll(folder / "index.html");
    // Three kinds: 3 + 2 + 2 families, in two appearances each.
    for (const char* file : {"todos-small-light.png", "todos-large-dark.png",
                             "meetings-medium-dark.png", "sort-small-light.png"}) {
        EXPECT_TRUE(fs::exists(folder / file)) << file;
        EXPECT_NE(index.find(file), std::string::npos) << file;
    }
    EXPECT_FALSE(fs::exists(folder / "sort-large-light.png"));
    const std::regex image("<img src=\"([^\"]+)\"");
    int pictures = 0;
    int timeline = 0;
    for (auto it = std::sregex_iterator(index.begin(), index.end(), image);
         it != std::sregex_iterator(); ++it) {
        const std::string file = (*it)[1];
        EXPECT_TRUE(fs::exists(folder / file)) << file;
        ++pictures;
        timeline += file.starts_with("timeline-") ? 1 : 0;
    }
    const int fixed = 2 * (3 + 2 + 2);
    EXPECT_EQ(pictures - timeline, fixed);
    // At least the entry of now and the next midnight, for each of the three kinds.
    EXPECT_GE(timeline, 6);
    EXPECT_EQ(timeline % 3, 0);
    EXPECT_NE(index.find(kNow), std::string::npos);
    EXPECT_NE(index.find("app.tavlin.meetings"), std::string::npos);
}

} // namespace
} // namespace host
