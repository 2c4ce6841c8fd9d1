// Runs `TavlinWidgets render`, `tap` and `gallery` as a person would, against a container
// below a scratch XDG_DATA_HOME.

#include "platform/property_list.h"
#include "widgets/host/host_test_support.h"
#include "widgets/host/layout.h"
#include "widgets/model/snapshot_codec.h"
#include "widgets/views/todos_view.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kNow = "2026-12-31T10:00:00Z";

const std::string kStored =
    R"({"at":"2026-12-31T08:00:00Z","meetings":[],"names":true,"sort":{"rows":[],"total":0},)"
    R"("todos":[{"from":"Slack","id":"a-1","timed":false,"title":"One"},)"
    R"({"from":"Mail","id":"b","timed":false,"title":"Two"}],"todosOpen":2})";

class RenderCommandTest : public test::FixedZone {
protected:
    void SetUp() override {
        test::FixedZone::SetUp();
        dir_ = fs::temp_directory_path() /
               ("tavlin-render-cmd-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
        const fs::path infoPlist =
            fs::path(TAVLIN_WIDGETS_EXE).parent_path().parent_path() / "Info.plist";
        auto info = platform::readPropertyListDictionary(infoPlist.string());
        ASSERT_TRUE(info);
        const std::string* group = (*info)["TavlinAppGroup"].string();
        ASSERT_TRUE(group);
        container_ = dir_ / "data" / "group-containers" / *group;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome run(const std::vector<std::string>& args) {
        // A stand-in xdg-open on the PATH records the arguments it was given.
        std::string command = "env TZ=UTC XDG_DATA_HOME=" + quoted((dir_ / "data").string()) +
                              " PATH=" + quoted((dir_ / "bin").string() + ":/usr/bin:/bin") + " " +
                              quoted(TAVLIN_WIDGETS_EXE);
        for (const std::string& arg : args)
            command += " " + quoted(arg);
        command += " >" + quoted((dir_ / "out").string()) + " 2>" + quoted((dir_ / "err").string());
        const int raw = std::system(command.c_str());
        Outcome result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = slurp(dir_ / "out");
        result.err = slurp(dir_ / "err");
        return result;
    }

    void store(const std::string& snapshot) {
        fs::create_directories(container_);
        std::ofstream(container_ / "widgets.json", std::ios::binary) << snapshot;
    }

    fs::path dir_;
    fs::path container_;
};

TEST_F(RenderCommandTest, RenderWritesThePictureAtItsScale) {
    const Outcome o =
        run({"render", "--kind", "app.tavlin.sort", "--family", "small", "--out",
             (dir_ / "s.png").string(), "--scale", "3", "--appearance", "dark", "--sample"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    const std::string png = slurp(dir_ / "s.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 510);
    const Outcome svg = run({"render", "--kind", "app.tavlin.todos", "--family", "large", "--out",
                             (dir_ / "t.svg").string()});
    ASSERT_EQ(svg.status, 0) << svg.err; // no container: NotYet
    EXPECT_NE(slurp(dir_ / "t.svg").find("<svg"), std::string::npos);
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
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_EQ(o.out, "") << line;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << line << o.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(RenderCommandTest, TapRunsTheIntentInPlaceAndTheNextRenderShowsIt) {
    store(kStored);
    // Where the second row's tick lies, laid out here exactly as the program lays it out.
    const views::WidgetTree tree = views::TodosView(
        Entry{test::fixedNow(), decodeSnapshot(kStored)}, WidgetFamily::systemMedium);
    TextShaper shaper;
    const LayoutTree layout = layoutWidget(tree, WidgetFamily::systemMedium, shaper);
    const auto ticks = test::nodesOf<views::IntentButton>(layout.root);
    ASSERT_EQ(ticks.size(), 2u);
    const Point tick = test::centre(ticks[1]->frame);

    const std::vector<std::string> tap = {"tap",
                                          "--kind",
                                          "app.tavlin.todos",
                                          "--family",
                                          "medium",
                                          "--x",
                                          std::to_string(tick.x),
                                          "--y",
                                          std::to_string(tick.y),
                                          "--now",
                                          kNow};
    const Outcome done = run(tap);
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "intent done id=b\n");
    EXPECT_NE(slurp(container_ / "widget-actions.json").find(R"("id":"b","kind":"done")"),
              std::string::npos);
    const Outcome view =
        run({"view", "--kind", "app.tavlin.todos", "--family", "medium", "--now", kNow});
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
    EXPECT_EQ(slurp(dir_ / "opened"), "1\ntavlin://widget/todos\n");

    // An opener that fails is reported.
    std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
    const Outcome failed = run(again);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("xdg-open"), std::string::npos);
}

TEST_F(RenderCommandTest, TapOnAWidgetNotDrawnFromTheContainerRunsNoIntent) {
    store(kStored);
    const fs::path file = dir_ / "other.json";
    std::ofstream(file) << kStored;
    const views::WidgetTree tree = views::TodosView(
        Entry{test::fixedNow(), decodeSnapshot(kStored)}, WidgetFamily::systemMedium);
    TextShaper shaper;
    const LayoutTree layout = layoutWidget(tree, WidgetFamily::systemMedium, shaper);
    const Point tick = test::centre(test::nodesOf<views::IntentButton>(layout.root)[0]->frame);
    for (const std::vector<std::string>& source :
         {std::vector<std::string>{"--snapshot", file.string()},
          std::vector<std::string>{"--sample"}}) {
        std::vector<std::string> args = {"tap",
                                         "--kind",
                                         "app.tavlin.todos",
                                         "--family",
                                         "medium",
                                         "--x",
                                         std::to_string(tick.x),
                                         "--y",
                                         std::to_string(tick.y),
                                         "--now",
                                         kNow};
        args.insert(args.end(), source.begin(), source.end());
        const Outcome o = run(args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(o.out.starts_with("intent done id=")) << o.out;
    }
    EXPECT_FALSE(fs::exists(container_ / "widget-actions.json"));
    EXPECT_EQ(slurp(container_ / "widgets.json"), kStored);
}

TEST_F(RenderCommandTest, GalleryDrawsEveryKindFamilyAppearanceAndEntry) {
    const fs::path folder = dir_ / "gallery";
    const Outcome o = run({"gallery", "--sample", "--out", folder.string(), "--now", kNow});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string index = slurp(folder / "index.html");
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
