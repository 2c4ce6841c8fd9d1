#pragma once

#include "widgets/command_line/cli.h"

// The commands of TavlinWidgets, the widget extension, as command_table.cpp lists them.

CommandResult runPlaceholder(const CommandInvocation& invocation); // commands_timeline.cpp
CommandResult runSnapshot(const CommandInvocation& invocation);    // commands_timeline.cpp
CommandResult runTimeline(const CommandInvocation& invocation);    // commands_timeline.cpp
CommandResult runWidgets(const CommandInvocation& invocation);     // commands_views.cpp
CommandResult runView(const CommandInvocation& invocation);        // commands_views.cpp
CommandResult runPerform(const CommandInvocation& invocation);     // commands_perform.cpp
