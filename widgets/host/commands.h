#pragma once

#include "widgets/command_line/cli.h"

// The commands of tavlin-widget-host, as command_table.cpp lists them (the board's is in
// widgets/board/commands_board.h).

CommandResult runRender(const CommandInvocation& invocation);  // commands_render.cpp
CommandResult runTap(const CommandInvocation& invocation);     // commands_render.cpp
CommandResult runGallery(const CommandInvocation& invocation); // commands_render.cpp
