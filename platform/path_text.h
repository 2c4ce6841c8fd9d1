#pragma once

#include <string>
#include <string_view>

// Path text: operations on the text of a path alone, the same on every system; none asks the
// file system (a leading "~" takes the home folder of paths.h).
namespace platform {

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

} // namespace platform
