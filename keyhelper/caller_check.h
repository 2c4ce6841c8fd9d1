#pragma once

#include "platform/code_loading_variables.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Who may have the memory key: the bundle's own Node running one of the bundle's own entry
// scripts, with nothing in its environment that changes how code is loaded.
namespace KeyHelper {

// Where the trusted Node executable and the entry scripts are, both in resolved form.
struct Trusted {
    std::string node;
    std::string scriptDir;
    bool operator==(const Trusted&) const = default;
};

inline constexpr std::array<std::string_view, 2> allowedScripts{"cli.js", "mcp.js"};

// Node's and the dynamic loader's code-loading variables.
inline constexpr auto loaderSettings =
    platform::joined(platform::nodeCodeLoadingVariables, platform::dynamicLoaderVariables);
// Any name with this prefix is a loader setting too.
inline constexpr std::string_view loaderSettingPrefix = "DYLD_";
// Counted beside the list above: the dynamic loader's other code-loading variable, and the
// three with which the OpenSSL inside Node reads a configuration file at start that can load
// a shared object (or finds its provider modules and engines).
inline constexpr auto moreLoaderSettings =
    platform::joined(platform::dynamicLoaderAuditVariables, platform::opensslCodeLoadingVariables);

// The launch agent's settings file, below the user's home folder (the password database's,
// never $HOME).
inline constexpr std::string_view launchAgentSettings =
    "/Library/LaunchAgents/app.tavlin.serve.plist";

using FileExistsTest = std::function<bool(const std::string&)>;

// From the helper's place in the bundle, else from the launch agent's settings file.
std::optional<Trusted> trusted(std::string_view helper, std::string_view plist);
// From the helper's place: <Contents>/<folder>/<helper> with <Contents>/Resources/node and
// <Contents>/Resources/core/dist/cli.js present.
std::optional<Trusted> trustedInBundle(std::string_view helper, const FileExistsTest& exists);
// From the `ProgramArguments` of the settings file: element 0 the Node executable, element 1
// the service script. A leading "~" in either is the home the password database gives.
std::optional<Trusted> trustedInSettings(std::string_view plist);

// The parent process as the system reports it.
struct Parent {
    std::string executable;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    bool operator==(const Parent&) const = default;
};

// Describes this process's parent. Nothing when its executable cannot be read or the parent
// changed while it was read; an unreadable argument or environment record gives empty lists.
std::optional<Parent> parent();

// The argument record cut into arguments: every zero-terminated piece is one argument (empty
// ones included); a last piece without its zero byte still counts. Invalid UTF-8 becomes U+FFFD.
std::vector<std::string> splitArguments(std::string_view record);
// The environment record cut at zero bytes, empty pieces left out. Invalid UTF-8 becomes U+FFFD.
std::vector<std::string> splitEnvironment(std::string_view record);

bool hasLoaderSetting(std::span<const std::string> environment);

// The file Node runs for its script argument, found the way Node finds it at start: the
// argument must be an absolute path (an option, or a path relative to a working folder that
// cannot be known afterwards, gives nothing); its "." and ".." components are worked out as
// text first, and only then are its symbolic links resolved. A path through a link of /proc
// (which means something else to each process that follows it) gives nothing too.
std::optional<std::string> scriptNodeRuns(std::string_view argument);

bool allowed(std::string_view executable, std::span<const std::string> arguments,
             std::span<const std::string> environment, const Trusted& trusted);
bool allowed(const Parent& parent, const Trusted& trusted);

} // namespace KeyHelper
