/*
 * Handles paths purely as text, without looking at the disk apart from asking for the home folder.
 * standardizedPath splits a path at its slashes, resolves the parts on a stack and joins what is
 * left, so symbolic links are not taken into account. The remaining functions take off or add one
 * component, two of them by way of helpers from paths.h.
 */
#include "platform/path_text.h"

#include "platform/paths.h"

#include <vector>

namespace platform {

std::string standardizedPath(std::string_view path) {
    std::string text(path);
    // Only "~" alone or before a slash is expanded; "~name" stays an ordinary part.
    if (!text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '/')) {
        text = homeDirectory() + text.substr(1);
    }
    const bool absolute = !text.empty() && text[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // "/a/../.." ends as "/", since nothing lies above the root, while the relative
            // "a/../.." keeps one "..".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) {
            result += '/';
        }
        result += parts[i];
    }
    // "a/.." cancels out to "."; an empty input stays empty.
    if (result.empty() && !absolute && !text.empty()) {
        result = ".";
    }
    return result;
}

std::string lastComponent(std::string_view path) {
    // "/a/b//" gives "b", and a path of slashes alone shrinks to "/" and gives nothing.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path == "/") {
        return {};
    }
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string deletingLastComponent(std::string_view path) {
    return std::string(withoutLastComponent(path));
}

std::string appendingComponent(std::string_view base, std::string_view component) {
    std::string result(base);
    appendComponent(result, component);
    return result;
}

} // namespace platform
