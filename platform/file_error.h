#pragma once

#include <string>

namespace platform {

// Why a file operation failed: the system's error number (errno).
struct FileError {
    int number = 0;
    bool operator==(const FileError&) const = default;
};

// The reason in a few words for a message: "no such file", "is a folder", "permission
// denied", "read-only file system", "no space left", else the system's text.
std::string describe(FileError error);

} // namespace platform
