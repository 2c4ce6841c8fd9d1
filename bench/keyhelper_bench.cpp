// The caller check alone, as tavlin-keyhelper runs it before any keyring call: finding the
// trusted locations (from the bundle, or from the launch agent's settings), describing the
// parent from /proc, and comparing the two.
#include "keyhelper/caller_check.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/property_list.h"
#include "platform/property_list_test_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A bundle in a temporary folder, laid out as the application ships it.
struct Bundle {
    std::string root, contents, helper, node, dist, xmlSettings, binarySettings;

    Bundle() {
        char pattern[] = "/tmp/keyhelper-bench-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::abort();
        }
        root = fs::canonical(pattern).string();
        contents = root + "/Tavlin.app/Contents";
        helper = contents + "/MacOS/tavlin-keyhelper";
        node = contents + "/Resources/node";
        dist = contents + "/Resources/core/dist";
        fs::create_directories(contents + "/MacOS");
        fs::create_directories(dist);
        for (const auto& file : {helper, node, dist + "/cli.js", dist + "/mcp.js"}) {
            std::ofstream(file) << "x";
        }
        platform::PlistDictionary settings{
            {"Label", platform::PlistValue{std::string("app.tavlin.serve")}},
            {"ProgramArguments",
             platform::PlistValue{platform::PlistArray{
                 platform::PlistValue{node}, platform::PlistValue{dist + "/cli.js"},
                 platform::PlistValue{std::string("serve")}}}},
            {"RunAtLoad", platform::PlistValue{true}}};
        xmlSettings = root + "/xml.plist";
        binarySettings = root + "/binary.plist";
        std::ofstream(xmlSettings) << platform::xmlPropertyList(settings);
        std::ofstream(binarySettings) << platform::binaryPropertyList(settings);
    }
    ~Bundle() { fs::remove_all(root); }
};

Bundle& bundle() {
    static Bundle instance;
    return instance;
}

// The service's own description: the bundle's Node on its cli.js, in an environment of the
// size a login session hands down.
KeyHelper::Parent serviceParent() {
    KeyHelper::Parent parent{bundle().node, {"node", bundle().dist + "/cli.js", "serve"}, {}};
    for (int i = 0; i < 40; ++i) {
        parent.environment.push_back("VARIABLE_" + std::to_string(i) + "=/some/value/" +
                                     std::to_string(i));
    }
    return parent;
}

void BM_TrustedInBundle(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            KeyHelper::trusted(bundle().helper, bundle().root + "/none.plist"));
    }
}
BENCHMARK(BM_TrustedInBundle);

void BM_TrustedFromSettings(benchmark::State& state) {
    const std::string& settings = state.range(0) ? bundle().binarySettings : bundle().xmlSettings;
    const std::string looseHelper = bundle().root + "/tavlin-keyhelper";
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeyHelper::trusted(looseHelper, settings));
    }
    state.SetLabel(state.range(0) ? "binary" : "XML");
}
BENCHMARK(BM_TrustedFromSettings)->Arg(0)->Arg(1);

// This process's parent (the shell or runner that started the benchmark), read from /proc.
void BM_Parent(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeyHelper::parent());
    }
}
BENCHMARK(BM_Parent);

void BM_AllowedService(benchmark::State& state) {
    const KeyHelper::Parent parent = serviceParent();
    const auto trusted = KeyHelper::trusted(bundle().helper, "");
    if (!trusted || !KeyHelper::allowed(parent, *trusted)) {
        state.SkipWithError("the service's description should be allowed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeyHelper::allowed(parent, *trusted));
    }
}
BENCHMARK(BM_AllowedService);

// The whole check, as the program runs it: trusted locations from the bundle, this process's
// parent from /proc, and the comparison (which refuses the runner, after reading it all).
void BM_CallerCheck(benchmark::State& state) {
    for (auto _ : state) {
        auto trusted = KeyHelper::trusted(bundle().helper, bundle().root + "/none.plist");
        auto parent = KeyHelper::parent();
        bool accepted = trusted && parent && KeyHelper::allowed(*parent, *trusted);
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(BM_CallerCheck);

} // namespace
