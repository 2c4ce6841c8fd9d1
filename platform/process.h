#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

// Inspection of other processes of the same user: their executable, argument record,
// environment record and working folder, as the operating system reports them.
namespace platform {

// The process id of this process's parent.
pid_t parentProcessId();

// The path of the executable that process `pid` runs (absolute, as the system reports it).
// Nothing when the process is gone or may not be inspected.
std::optional<std::string> processExecutable(pid_t pid);

// The raw argument record of `pid`: each argument followed by a zero byte. Nothing when it
// cannot be read.
std::optional<std::string> processArguments(pid_t pid);

// The raw environment record of `pid` as it was when the program started: each NAME=value
// entry followed by a zero byte. Nothing when it cannot be read.
std::optional<std::string> processEnvironment(pid_t pid);

} // namespace platform
