/*
 * Works out where a group's shared folder lies and, on request, creates it. groupContainerPath
 * first asks groupContainerLocation, which checks the id and reads the environment without
 * touching the disk for the container, and then passes the answer to makeDirectories. A refused id
 * therefore creates nothing.
 */
#include "platform/group_container.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

Result<void, FileError> makeDirectories(std::string_view path) {
    if (path.empty()) {
        return Err{FileError{ENOENT}};
    }
    std::string folder(path);
    // Cuts the path at each slash and at its end: "/a/b" gives "/a", then "/a/b". Starting at 1
    // skips a leading slash, which would give an empty prefix.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') {
            continue;
        }
        std::string prefix = folder.substr(0, at);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return Err{FileError{errno}};
        }
    }
    // EEXIST is accepted above for a plain file too, so the last component still has to be
    // checked.
    if (!isDirectory(folder)) {
        return Err{FileError{ENOTDIR}};
    }
    return {};
}

std::optional<std::string> groupContainerPath(std::string_view groupIdentifier) {
    std::optional<std::string> container = groupContainerLocation(groupIdentifier);
    if (!container || !makeDirectories(*container)) {
        return std::nullopt;
    }
    return container;
}

std::optional<std::string> groupContainerLocation(std::string_view groupIdentifier) {
    // A NUL would cut the path short once it is passed on as a C string.
    if (groupIdentifier.empty() || groupIdentifier == "." || groupIdentifier == ".." ||
        groupIdentifier.find('/') != std::string_view::npos ||
        groupIdentifier.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string dataHome;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value counts as unset.
    if (xdg != nullptr && xdg[0] == '/') {
        dataHome = xdg;
    } else {
        std::string home = homeDirectory();
        if (home.empty()) {
            return std::nullopt;
        }
        dataHome = appendingComponent(home, ".local/share");
    }
    return appendingComponent(appendingComponent(dataHome, "group-containers"), groupIdentifier);
}

} // namespace platform
