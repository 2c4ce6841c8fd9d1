#pragma once

#include <string>

namespace platform {

// Why a file operation failed: the system's error number (errno).
struct FileError {
    int number = 0;
    bool operator==(const FileError&) const = default;
};

// The reason in a few words for a message, as the end of a person's sentence ("The tap could
// not be saved: no space left on the disk"): "no such file", "is a folder", "permission
// denied", "read-only file system", "no space left on the disk", else the system's text with
// a small first letter.
std::string describe(FileError error);

} // namespace platform
