/*
 * Words an errno value as the end of a sentence, with fixed phrases for common failures and the
 * system's text for the rest.
 */
#include "platform/file_error.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform {

std::string describe(FileError error) {
    switch (error.number) {
    case ENOENT:
        return "no such file";
    case EISDIR:
        return "is a folder";
    case ENOTDIR:
        return "a folder on its path is a file";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "read-only file system";
    case ENOSPC:
        return "no space left on the disk";
    default:
        break;
    }
    std::string text = std::strerror(error.number);
    if (!text.empty()) {
        // "Too many open files" becomes "too many open files"; the unsigned cast matters because
        // tolower is undefined for negative values.
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

} // namespace platform
