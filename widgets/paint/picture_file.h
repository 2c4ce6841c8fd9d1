#pragma once

#include "platform/result.h"

#include <cairo.h>

#include <string>
#include <string_view>

// Putting a drawn picture (or the gallery's page) at the path the user named.
namespace host {

// Puts `bytes` at `path` so that a file already there is replaced only by the whole new
// picture: the bytes go to a temporary file beside the file, which is then renamed over it.
// When writing fails (a full disk, say) the old file stays as it was and no temporary file
// is left. Nothing is flushed to disk, as a picture is cheap to draw again: a crash of the
// system soon after may still leave the file empty or cut.
//
// A symbolic link stays a link and its target is replaced. A new file gets 0666 less the
// umask; a replaced file keeps its mode and, where the system allows, its owner and group.
// A target that is not a regular file (a FIFO, a terminal, /dev/stdout or another name of an
// open descriptor) is written directly, as a stream.
//
// A failure is one line naming `path` and the system's reason.
[[nodiscard]] platform::Result<void, std::string> writePictureFile(std::string_view path,
                                                                   std::string_view bytes);

// A Cairo write function that appends to the std::string at `closure`, for drawing a picture
// into memory first.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length);

} // namespace host
