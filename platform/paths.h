#pragma once

#include "platform/path_text.h"

#include <optional>
#include <string>
#include <string_view>

// Paths and bundle folders: the pieces of the Foundation layer that ask the system about
// file paths (the text operations on paths are in path_text.h).
namespace platform {

// The running program's own executable, from the operating system (absolute, resolved).
std::optional<std::string> executablePath();

// The user's home folder: $HOME, else the password database; empty when neither knows.
std::string homeDirectory();
// The home folder the password database gives for this process's user id, whatever $HOME
// says (a caller chooses its children's environment); empty when it gives none, or one that
// is not absolute.
std::string passwordDatabaseHome();

// `path` with its symbolic links resolved (realpath). Where that fails (the file is missing,
// say) the lexical standardisation below stands in. A relative path is taken against the
// current working folder.
std::string resolvedPath(std::string_view path);

bool fileExists(std::string_view path);       // anything at the path, links followed
bool isExecutableFile(std::string_view path); // a regular file we may execute
bool isDirectory(std::string_view path);

} // namespace platform
