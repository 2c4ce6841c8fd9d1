#pragma once

#include "platform/code_loading_variables.h"

#include <array>
#include <string_view>

// What tavlin-serve decides before it touches anything: its messages and exit statuses, the
// variables it sets and removes, and which service home a qa-home file names.
namespace TavlinServe {

inline constexpr std::string_view noServiceMessage =
    "tavlin-serve: this copy of Tavlin has no service inside it";
inline constexpr std::string_view couldNotStartMessage = "tavlin-serve: could not start Node";
inline constexpr int noServiceStatus = 78;
inline constexpr int couldNotStartStatus = 71;
// A service home it will not use (another user's, or one others may write to), or a relative
// HOME: the configuration is wrong, and starting again will not mend it.
inline constexpr std::string_view refusalPrefix = "tavlin-serve: ";
inline constexpr int refusedStatus = 78;

inline constexpr std::string_view homeVariable = "TAVLIN_HOME";
inline constexpr std::string_view userHomeVariable = "HOME";
inline constexpr std::string_view homeFolderName = "/.tavlin"; // below the user's home
inline constexpr std::string_view logName = "serve.log";

// Node's code-loading variables, removed before Node starts, and then the three with which
// Node's OpenSSL can load code from a configuration file at start (the key helper refuses a
// caller that has any of them).
inline constexpr auto removedVariables =
    platform::joined(platform::nodeCodeLoadingVariables, platform::opensslCodeLoadingVariables);

// The service home a "Resources/qa-home" file names: its text trimmed of white space at both
// ends, when that is valid UTF-8 and begins with "/"; empty when it names none.
std::string_view qaHome(std::string_view fileText);

} // namespace TavlinServe
