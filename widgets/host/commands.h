#pragma once

#include "widgets/command_line/cli.h"

// The commands of tavlin-widget-host, as command_table.cpp lists them.

CommandResult runRender(const CommandInvocation& invocation);  // commands_render.cpp
CommandResult runTap(const CommandInvocation& invocation);     // commands_render.cpp
CommandResult runGallery(const CommandInvocation& invocation); // commands_render.cpp
// The live widget board: defined by the board (widgets/board/commands_board.cpp), which is
// built on this folder's library and linked into the program.
CommandResult runBoardCommand(const CommandInvocation& invocation);
