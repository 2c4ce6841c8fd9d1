#pragma once

#include <string>

namespace KeyHelper {

// True when reaching `path` takes a link whose target depends on the process that follows it
// (on Linux, /proc's links to a process's folder, root or open files, however they are
// reached). Such a path names one file to Node and may name another to the helper, so the
// helper cannot tell from it what Node ran.
bool reachedThroughProcessLink(const std::string& path);

} // namespace KeyHelper
