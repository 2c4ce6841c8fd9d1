/*
 * Answers questions about paths through Linux system calls and the C library. resolvedPath ties
 * the pieces together: it expands a leading tilde with homeDirectory, asks realpath, and falls
 * back on the text functions of path_text.h only when that fails.
 */
#include "platform/paths.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> executablePath() {
    std::string buffer(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink does not report a cut, so a result that fills the buffer may be incomplete and
    // counts as a failure.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) {
        return std::nullopt;
    }
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return {};
}

std::string passwordDatabaseHome() {
    // This asks for the effective user id, where homeDirectory takes the real one; the two differ
    // in a set-user-id program.
    const passwd* entry = getpwuid(geteuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') {
        return {};
    }
    return entry->pw_dir;
}

std::string resolvedPath(std::string_view path) {
    std::string text(path);
    // Only the tilde is expanded before the file system is asked: a ".." after a symbolic
    // link must be taken on disk, not cut away lexically.
    if (text == "~" || text.starts_with("~/")) {
        text = homeDirectory() + text.substr(1);
    }
    if (char* real = realpath(text.c_str(), nullptr)) {
        std::string result(real);
        std::free(real);
        return result;
    }
    // realpath takes the working folder into account by itself, but the fallback must add it: in
    // "/w", a missing "a/./b" becomes "/w/a/./b" and then "/w/a/b".
    if (!text.empty() && text[0] != '/') {
        std::string cwd(PATH_MAX, '\0');
        if (getcwd(cwd.data(), cwd.size())) {
            // c_str() ends the folder at getcwd's zero byte; cwd itself is still PATH_MAX long.
            text = appendingComponent(cwd.c_str(), text);
        }
    }
    return standardizedPath(text);
}

bool fileExists(std::string_view path) {
    struct stat info;
    return stat(std::string(path).c_str(), &info) == 0;
}

bool isExecutableFile(std::string_view path) {
    std::string text(path);
    struct stat info;
    // The file type is tested too, because a folder's search permission also satisfies X_OK.
    return stat(text.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(text.c_str(), X_OK) == 0;
}

bool isDirectory(std::string_view path) {
    struct stat info;
    return stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace platform
