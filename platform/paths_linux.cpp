#include "platform/paths.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::optional<std::string> executablePath() {
    std::string buffer(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return std::nullopt;
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

std::string resolvedPath(std::string_view path) {
    std::string text(path);
    // Only the tilde is expanded before the file system is asked: a ".." after a symbolic
    // link must be taken on disk, not cut away lexically.
    if (text == "~" || text.starts_with("~/"))
        text = homeDirectory() + text.substr(1);
    if (char* real = realpath(text.c_str(), nullptr)) {
        std::string result(real);
        std::free(real);
        return result;
    }
    if (!text.empty() && text[0] != '/') {
        std::string cwd(PATH_MAX, '\0');
        if (getcwd(cwd.data(), cwd.size()))
            text = appendingComponent(cwd.c_str(), text);
    }
    return standardizedPath(text);
}

std::string standardizedPath(std::string_view path) {
    std::string text(path);
    if (!text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '/'))
        text = homeDirectory() + text.substr(1);
    const bool absolute = !text.empty() && text[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            result += '/';
        result += parts[i];
    }
    if (result.empty() && !absolute && !text.empty())
        result = ".";
    return result;
}

std::string lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return {};
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string deletingLastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string appendingComponent(std::string_view base, std::string_view component) {
    std::string result(base);
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    if (result.empty())
        return std::string(component);
    if (result.back() != '/')
        result += '/';
    result += component;
    return result;
}

bool fileExists(std::string_view path) {
    struct stat info;
    return stat(std::string(path).c_str(), &info) == 0;
}

bool isExecutableFile(std::string_view path) {
    std::string text(path);
    struct stat info;
    return stat(text.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(text.c_str(), X_OK) == 0;
}

bool isDirectory(std::string_view path) {
    struct stat info;
    return stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace platform
