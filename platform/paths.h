#pragma once

#include <optional>
#include <string>
#include <string_view>

// Paths and bundle folders: the pieces of the Foundation layer that work on file paths.
namespace platform {

// The running program's own executable, from the operating system (absolute, resolved).
std::optional<std::string> executablePath();

// The user's home folder: $HOME, else the password database; empty when neither knows.
std::string homeDirectory();

// `path` with its symbolic links resolved (realpath). Where that fails (the file is missing,
// say) the lexical standardisation below stands in. A relative path is taken against the
// current working folder.
std::string resolvedPath(std::string_view path);

// Lexical standardisation: a leading "~" becomes the home folder, empty and "." components
// are dropped and ".." removes the component before it ("/.." stays "/"). A trailing "/" is
// dropped except for the root itself. Relative paths stay relative.
std::string standardizedPath(std::string_view path);

// The last component ("c" of "/a/b/c"; "" for "/"); trailing slashes are ignored.
std::string lastComponent(std::string_view path);
// The path without its last component ("/a/b" of "/a/b/c", "/" of "/a", "" of "a").
std::string deletingLastComponent(std::string_view path);
// `base` joined with `component` by exactly one "/" (components may hold further "/").
std::string appendingComponent(std::string_view base, std::string_view component);

bool fileExists(std::string_view path);       // anything at the path, links followed
bool isExecutableFile(std::string_view path); // a regular file we may execute
bool isDirectory(std::string_view path);

} // namespace platform
