#pragma once

#include "platform/code_loading_variables.h"
#include "platform/result.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What tavlin-serve does, worked out before it does any of it: where the bundle's Node and
// service script are, which service home to use, and how the environment changes for Node.
namespace TavlinServe {

inline constexpr std::string_view noServiceMessage =
    "tavlin-serve: this copy of Tavlin has no service inside it";
inline constexpr int noServiceStatus = 78;
inline constexpr int couldNotStartStatus = 71;

inline constexpr std::string_view homeVariable = "TAVLIN_HOME";
inline constexpr std::string_view logName = "serve.log";

// Node's code-loading variables, removed in this order before Node starts, and then the
// three with which Node's OpenSSL can load code from a configuration file at start (the key
// helper refuses a caller that has any of them).
inline constexpr std::array<std::string_view, 7> removedVariables =
    platform::joined(platform::nodeCodeLoadingVariables, platform::opensslCodeLoadingVariables);

enum class Failure {
    noService, // the bundle has no executable Node or no service script
};

struct EnvironmentEdits {
    std::vector<std::pair<std::string, std::string>> set; // name, value; replaces any value
    std::vector<std::string> remove;                      // applied after `set`, in order

    bool operator==(const EnvironmentEdits&) const = default;
};

struct LaunchPlan {
    std::string node;                   // absolute, inside the resolved bundle
    std::string script;                 // absolute, inside the resolved bundle
    std::string home;                   // the service home, created when missing
    std::string log;                    // the home's "serve.log"
    std::vector<std::string> arguments; // Node's argument vector: node, script, "serve"
    EnvironmentEdits environment;

    bool operator==(const LaunchPlan&) const = default;
};

// The launcher's own path: the first argument when it is absolute, else the running
// executable's path, else empty.
std::string ownPath(const char* firstArgument, const std::optional<std::string>& executable);

// The bundle's contents folder: the resolved own path without its last two components.
// Empty when there is no own path.
std::string contentsFolder(std::string_view ownPath);

// The service home a "Resources/qa-home" file names: its text trimmed of white space at both
// ends, when that is valid UTF-8 and begins with "/".
std::optional<std::string> qaHome(std::string_view fileText);

// The service home: the qa-home file's, else a non-empty TAVLIN_HOME unchanged, else the
// user's home folder followed by "/.tavlin".
std::string serviceHome(const std::optional<std::string>& qaHomeFileText, const char* tavlinHome,
                        std::string_view userHome);

// The whole plan from the running process: its own path, its bundle, the qa-home file, the
// environment and the user's home folder. Touches nothing.
[[nodiscard]] platform::Result<LaunchPlan, Failure> planLaunch(const char* firstArgument);

} // namespace TavlinServe
