#pragma once

#include "platform/path_text.h"

#include <string>
#include <string_view>

// The application bundle as our programs find their way in it. Every program sits one folder
// below the bundle's contents folder (Contents/MacOS/tavlin-serve, and the extension's
// TavlinWidgets.appex/Contents/MacOS/TavlinWidgets in its own bundle); the paths below are
// relative to that contents folder.
namespace platform::bundle {

inline constexpr std::string_view contentsName = "Contents";
inline constexpr std::string_view node = "Resources/node";              // the application's Node
inline constexpr std::string_view scriptFolder = "Resources/core/dist"; // its entry scripts
inline constexpr std::string_view serviceScriptName = "cli.js";
inline constexpr std::string_view serviceScript = "Resources/core/dist/cli.js";
inline constexpr std::string_view qaHome = "Resources/qa-home"; // names a service home
inline constexpr std::string_view infoPlist = "Info.plist";     // an extension's information
inline constexpr std::string_view plugIns = "PlugIns";          // the application's extensions
// The widget extension's program, below PlugIns (and beside the host in the build tree).
inline constexpr std::string_view widgetExtension =
    "TavlinWidgets.appex/Contents/MacOS/TavlinWidgets";

static_assert(serviceScript.size() == scriptFolder.size() + 1 + serviceScriptName.size() &&
              serviceScript.starts_with(scriptFolder) &&
              serviceScript.ends_with(serviceScriptName) &&
              serviceScript[scriptFolder.size()] == '/');

// The contents folder of the program at `program` (<Contents>/<folder>/<program>): the path
// without its last two components. The path is taken as it stands; resolve it first.
std::string contentsFolderOf(std::string_view program);

// The same as a view into `program`.
constexpr std::string_view contentsFolderIn(std::string_view program) {
    return withoutLastComponent(withoutLastComponent(program));
}

} // namespace platform::bundle
