#pragma once

#include "widgets/command_line/cli.h"

// `tavlin-widget-host board`: the live widget board, a command of the host's table.
CommandResult runBoardCommand(const CommandInvocation& invocation);
