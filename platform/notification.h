#pragma once

#include <string_view>

namespace platform {

// Broadcasts the payload-free notification `name` to every listener of the user's session.
// On Linux a name "a.b.c.member" is the D-Bus signal `member` of the interface "a.b.c" from the
// object path "/a/b/c" on the session bus, flushed before this returns. Without a reachable
// session bus nothing is sent (no bus is started for it). True when the signal went out.
// Safe from any thread; the connection to the bus is made once and kept for later broadcasts.
bool postNotification(std::string_view name);

} // namespace platform
