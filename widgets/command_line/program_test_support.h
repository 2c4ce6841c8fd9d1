#pragma once

#include "platform/property_list.h"
#include "platform/time_zone_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Running a built widget program (TavlinWidgets, by default, or tavlin-widget-host) as a
// person would, against a scratch container. A test binary that includes this defines
// TAVLIN_WIDGETS_EXE, the built extension, whose Info.plist names the container's group.
namespace program_test {

// How a run of the program ended: its exit status (-1 when it did not exit) and what it wrote.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// `word` as one word for the shell.
inline std::string shellQuoted(std::string_view word) {
    std::string q = "'";
    for (char c : word) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// A command line's words joined for a failure message.
inline std::string shownLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += word + " ";
    }
    return line;
}

// The whole of a file; empty when it cannot be read.
inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` with every run of white space made one space: the words of a help, however it wraps
// them.
inline std::string flattened(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (!space || (!out.empty() && out.back() != ' ')) {
            out += space ? ' ' : c;
        }
    }
    return out;
}

// What is wrong with the help of one command: a line wider than 80 columns, an option of its
// usage line that its list of options lacks, or one listed that its usage line lacks.
inline std::vector<std::string> helpProblems(const std::string& help) {
    std::vector<std::string> problems;
    std::istringstream lines(help);
    std::set<std::string> inUsage;
    std::set<std::string> listed;
    enum { usage, other, options } part = usage;
    const std::regex option("--[a-z]+");
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 80) {
            problems.push_back("wider than 80 columns: " + line);
        }
        if (line.empty()) {
            part = other;
        } else if (line == "options:") {
            part = options;
        } else if (part == usage) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), option);
                 it != std::sregex_iterator(); ++it) {
                inUsage.insert(it->str());
            }
        } else if (part == options && line.starts_with("  --")) {
            listed.insert(line.substr(2, line.find_first_of(" ", 2) - 2));
        }
    }
    for (const std::string& name : inUsage) {
        if (!listed.contains(name)) {
            problems.push_back("in the usage line but not among the options: " + name);
        }
    }
    for (const std::string& name : listed) {
        if (!inUsage.contains(name)) {
            problems.push_back("among the options but not in the usage line: " + name);
        }
    }
    return problems;
}

// Each test gets a scratch folder holding an empty data home, and runs `program_` (the built
// TavlinWidgets unless the test sets another) with XDG_DATA_HOME pointing there: the container of
// the bundle's group is empty until the test stores a snapshot in it. Given a zone (and locale),
// both this process and the program run in it. Words in `env_` (NAME=value) are added to the
// program's environment.
class ProgramTest : public platform::test::ZoneTest {
protected:
    explicit ProgramTest(const char* zone = nullptr, const char* locale = nullptr)
        : ZoneTest(zone, locale), zone_(zone), locale_(locale) {}

    void SetUp() override {
        ZoneTest::SetUp();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("tavlin-" + std::string(test->test_suite_name()) + "-" +
                std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        // The group named in the built bundle's Info.plist, beside Contents/MacOS/.
        const std::filesystem::path infoPlist =
            std::filesystem::path(TAVLIN_WIDGETS_EXE).parent_path().parent_path() / "Info.plist";
        auto info = platform::readPropertyListDictionary(infoPlist.string());
        ASSERT_TRUE(info);
        const std::string* group = (*info)["TavlinAppGroup"].string();
        ASSERT_TRUE(group);
        container_ = dir_ / "data" / "group-containers" / *group;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        ZoneTest::TearDown();
    }

    Outcome run(const std::vector<std::string>& args) const { return runWith(program_, args); }

    // The same for another program (the extension, from a test of the host).
    Outcome runWith(const std::string& program, const std::vector<std::string>& args) const {
        std::string command = "env";
        if (zone_) {
            command += " " + shellQuoted(std::string("TZ=") + zone_);
        }
        if (locale_) {
            command += " " + shellQuoted(std::string("LC_ALL=") + locale_);
        }
        command += " " + shellQuoted("XDG_DATA_HOME=" + (dir_ / "data").string());
        for (const std::string& word : env_) {
            command += " " + shellQuoted(word);
        }
        command += " " + shellQuoted(program);
        for (const std::string& arg : args) {
            command += " " + shellQuoted(arg);
        }
        command += " >" + shellQuoted((dir_ / "out").string()) + " 2>" +
                   shellQuoted((dir_ / "err").string());
        const int raw = std::system(command.c_str());
        Outcome result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readAll(dir_ / "out");
        result.err = readAll(dir_ / "err");
        return result;
    }

    // Writes `text` to <scratch>/<name>.
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Stores `snapshot` as the container's snapshot file.
    void store(const std::string& snapshot) const {
        std::filesystem::create_directories(container_);
        std::ofstream(container_ / "widgets.json", std::ios::binary) << snapshot;
    }

    std::filesystem::path dir_;
    std::filesystem::path container_;
    std::vector<std::string> env_;
    std::string program_ = TAVLIN_WIDGETS_EXE;

private:
    const char* zone_;
    const char* locale_;
};

} // namespace program_test
