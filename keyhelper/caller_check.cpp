#include "keyhelper/caller_check.h"

#include "keyhelper/process_links.h"
#include "platform/bundle_layout.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/property_list.h"
#include "platform/utf8.h"

#include <algorithm>

namespace KeyHelper {
namespace {

template <size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The name of a NAME=value entry: its first non-empty piece cut at "=" signs.
std::string_view entryName(std::string_view entry) {
    size_t start = entry.find_first_not_of('=');
    if (start == std::string_view::npos) {
        return {};
    }
    size_t end = entry.find('=', start);
    return entry.substr(start,
                        end == std::string_view::npos ? std::string_view::npos : end - start);
}

// A path the settings name, with a leading "~" taken as the home the password database gives
// (never the caller's HOME, which would let the caller choose the trusted Node).
// Nothing when the database gives no home.
std::optional<std::string> settingsPath(const std::string& path) {
    if (path == "~" || path.starts_with("~/")) {
        const std::string home = platform::passwordDatabaseHome();
        if (home.empty()) {
            return std::nullopt;
        }
        return home + path.substr(1);
    }
    return path;
}

} // namespace

std::optional<Trusted> trusted(std::string_view helper, std::string_view plist) {
    if (auto inBundle = trustedInBundle(
            helper, [](const std::string& path) { return platform::fileExists(path); })) {
        return inBundle;
    }
    return trustedInSettings(plist);
}

std::optional<Trusted> trustedInBundle(std::string_view helper, const FileExistsTest& exists) {
    std::string contents = platform::bundle::contentsFolderOf(platform::resolvedPath(helper));
    if (platform::lastComponent(contents) != platform::bundle::contentsName) {
        return std::nullopt;
    }
    std::string node = platform::appendingComponent(contents, platform::bundle::node);
    std::string scriptDir = platform::appendingComponent(contents, platform::bundle::scriptFolder);
    if (!exists(node)) {
        return std::nullopt;
    }
    if (!exists(platform::appendingComponent(scriptDir, platform::bundle::serviceScriptName))) {
        return std::nullopt;
    }
    return Trusted{platform::resolvedPath(node), platform::resolvedPath(scriptDir)};
}

std::optional<Trusted> trustedInSettings(std::string_view plist) {
    auto settings = platform::readPropertyListDictionary(plist);
    if (!settings) {
        return std::nullopt;
    }
    auto found = settings->find("ProgramArguments");
    if (found == settings->end()) {
        return std::nullopt;
    }
    const platform::PlistArray* arguments = found->second.array();
    if (!arguments || arguments->size() < 2) {
        return std::nullopt;
    }
    if (!std::all_of(arguments->begin(), arguments->end(),
                     [](const platform::PlistValue& item) { return item.string() != nullptr; })) {
        return std::nullopt;
    }
    const std::optional<std::string> node = settingsPath(*(*arguments)[0].string());
    const std::optional<std::string> script = settingsPath(*(*arguments)[1].string());
    if (!node || !script) {
        return std::nullopt;
    }
    return Trusted{platform::resolvedPath(*node),
                   platform::resolvedPath(platform::deletingLastComponent(*script))};
}

std::vector<std::string> splitArguments(std::string_view record) {
    std::vector<std::string> arguments;
    while (!record.empty()) {
        size_t end = record.find('\0');
        arguments.push_back(platform::decodedUtf8(record.substr(0, end)));
        if (end == std::string_view::npos) {
            break;
        }
        record.remove_prefix(end + 1);
    }
    return arguments;
}

std::vector<std::string> splitEnvironment(std::string_view record) {
    std::vector<std::string> environment;
    while (!record.empty()) {
        size_t end = record.find('\0');
        std::string_view piece = record.substr(0, end);
        if (!piece.empty()) {
            environment.push_back(platform::decodedUtf8(piece));
        }
        if (end == std::string_view::npos) {
            break;
        }
        record.remove_prefix(end + 1);
    }
    return environment;
}

std::optional<Parent> parent() {
    pid_t pid = platform::parentProcessId();
    auto executable = platform::processExecutable(pid);
    if (!executable || executable->empty()) {
        return std::nullopt;
    }
    Parent description;
    description.executable = platform::decodedUtf8(*executable);
    auto arguments = platform::processArguments(pid);
    auto environment = platform::processEnvironment(pid);
    if (arguments && environment) {
        description.arguments = splitArguments(*arguments);
        description.environment = splitEnvironment(*environment);
    }
    // A parent that ended while we read has handed us to another process, and its id may
    // already name someone else: what was read is not our parent's.
    if (platform::parentProcessId() != pid) {
        return std::nullopt;
    }
    return description;
}

bool hasLoaderSetting(std::span<const std::string> environment) {
    for (const std::string& entry : environment) {
        std::string_view name = entryName(entry);
        if (contains(loaderSettings, name) || contains(moreLoaderSettings, name) ||
            name.starts_with(loaderSettingPrefix)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> scriptNodeRuns(std::string_view argument) {
    // Node takes an argument beginning with "-" as one of its own options, and a relative
    // path against the folder it was started in, which may have changed since.
    if (argument.empty() || argument.front() == '-' || argument.front() != '/') {
        return std::nullopt;
    }
    // Node normalises the text before it asks the file system: "/a/link/../cli.js" is
    // "/a/cli.js" whatever "link" points to.
    std::string standardized = platform::standardizedPath(argument);
    // "/proc/self/cwd/cli.js" is the cli.js of the folder Node started in to Node, and of the
    // helper's folder to the helper: a relative path in disguise.
    if (reachedThroughProcessLink(standardized)) {
        return std::nullopt;
    }
    return platform::resolvedPath(standardized);
}

bool allowed(std::string_view executable, std::span<const std::string> arguments,
             std::span<const std::string> environment, const Trusted& trusted) {
    if (hasLoaderSetting(environment)) {
        return false;
    }
    if (platform::resolvedPath(executable) != trusted.node) {
        return false;
    }
    if (arguments.size() < 2) {
        return false;
    }
    std::optional<std::string> script = scriptNodeRuns(arguments[1]);
    if (!script) {
        return false;
    }
    if (platform::deletingLastComponent(*script) != trusted.scriptDir) {
        return false;
    }
    return contains(allowedScripts, platform::lastComponent(*script));
}

bool allowed(const Parent& parent, const Trusted& trusted) {
    return allowed(parent.executable, parent.arguments, parent.environment, trusted);
}

} // namespace KeyHelper
