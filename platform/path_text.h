#pragma once

#include <cstddef>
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

// The two above for code that allocates nothing: the path without its last component as a
// view into `path`, and the join onto `text`, which holds the base (any text with empty(),
// back() and append(std::string_view)).
constexpr std::string_view withoutLastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    return path.substr(0, slash == 0 ? 1 : slash);
}

template <class Text> void appendComponent(Text& text, std::string_view component) {
    while (!component.empty() && component.front() == '/') {
        component.remove_prefix(1);
    }
    if (!text.empty() && text.back() != '/') {
        text.append(std::string_view("/"));
    }
    text.append(component);
}

} // namespace platform
