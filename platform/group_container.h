#pragma once

#include "platform/file_error.h"
#include "platform/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder an application group shares between its programs:
// $XDG_DATA_HOME/group-containers/<id> ($XDG_DATA_HOME defaulting to ~/.local/share). Nothing
// for an id that is empty, "." or "..", or holds "/", or when no home folder is known. The
// folder is made (with its missing parents, owner only) when it is not there yet; nothing
// when it cannot be made.
std::optional<std::string> groupContainerPath(std::string_view groupIdentifier);

// Where that folder is, whether it is there or not, for a reader that must not make it;
// nothing in the same cases as above.
std::optional<std::string> groupContainerLocation(std::string_view groupIdentifier);

// Makes the folder `path` and its missing parents with mode 0700. Succeeds when it exists as
// a folder afterwards.
[[nodiscard]] Result<void, FileError> makeDirectories(std::string_view path);

} // namespace platform
