#pragma once

#include "TavlinServe/launch_plan.h"

#include <string>
#include <string_view>

// The steps that carry a launch plan out, in the order tavlin-serve runs them. Each reports
// what happened and leaves messages and exit statuses to the caller.
namespace TavlinServe {

// Creates `home` and every missing folder above it, each new folder with mode 0700; folders
// that exist keep their mode. False when the home is not there afterwards.
bool createHome(std::string_view home);

// Opens the log for appending (created with mode 0600) and makes it standard output and
// standard error. False, with both streams left as they were, when it cannot be opened, or
// when it is a symbolic link or anything but a regular file owned by this user.
bool sendOutputToLog(std::string_view log);

// Sets and removes environment variables of this process.
void applyEnvironment(const EnvironmentEdits& edits);

// Replaces this process with Node as the plan says; returns the error number only when that
// fails.
int startNode(const LaunchPlan& plan);

// "tavlin-serve: could not start Node (<system text for error>)"
std::string couldNotStartMessage(int error);

} // namespace TavlinServe
