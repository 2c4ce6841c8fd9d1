#pragma once

// The parts of a widget program's manual page that come from its command table, in roff with
// the man macros, so that the page says what the help says. The build asks the program for
// them (`PROGRAM --manual-page-section NAME`) and puts them into the page's template.

#include "widgets/command_line/cli.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view manualSectionOption = "--manual-page-section";
inline constexpr std::string_view manualSectionNames = "synopsis, commands, common-options";

// The section `name`: "synopsis" (SYNOPSIS: each command's usage, and --version),
// "commands" (COMMANDS: each command's summary, description and own options) or
// "common-options" (COMMON OPTIONS, each with the commands it is not for). Nothing for
// another name.
std::optional<std::string> manualSection(const Program& program, std::string_view name);

// `text` as roff text: backslashes and hyphens escaped (every "-" is a minus sign, to be
// typed as it is shown), and a leading dot or quote kept from reading as a request.
std::string roffText(std::string_view text);

// A synopsis ("--kind K [--open]") as roff text: options and literal words bold,
// placeholders (words that begin with a capital letter) italic, brackets, bars and "..."
// roman.
std::string roffSynopsis(std::string_view synopsis);
