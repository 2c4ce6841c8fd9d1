#pragma once

#include "platform/instant.h"
#include "platform/result.h"
#include "widgets/command_line/command_options.h"
#include "widgets/timeline/provider.h"

// Where the extension's commands take the moment and the snapshot from.

// The clock of a command: fixed at --now, else the system clock.
platform::Clock commandClock(const CommonOptions& options);

// Where a command reads the snapshot: the sample for --sample; the file for --snapshot,
// read and decoded once, here, so that a file that cannot be read or decoded is a failure
// for the user (the extension itself would quietly show no snapshot); the container's
// snapshot otherwise, read at every request as the extension reads it.
platform::Result<timeline::SnapshotSource, CommandFailure>
commandSnapshotSource(const CommonOptions& options);

// A timeline provider over the command's clock and snapshot source.
platform::Result<timeline::Provider, CommandFailure> commandProvider(const CommonOptions& options);
