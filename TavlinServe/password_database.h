#pragma once

#include "TavlinServe/text_buffer.h"

namespace TavlinServe {

// Appends to `home` this user's home folder as the password database gives it, asked
// through the system's getent so that every source the name service is set up with counts.
// False when there is no such entry or it could not be asked.
bool appendHomeFromPasswordDatabase(TextBuffer& home);

} // namespace TavlinServe
