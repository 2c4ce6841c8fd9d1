#pragma once

// Laying out the widget programs' help for a terminal of 80 columns.

#include "widgets/command_line/cli.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t helpWidth = 80;

// `text` laid out from `column` of the current line on: its words joined by single spaces,
// a line broken before a word that would pass `width`, each further line indented by
// `indent` spaces. A group in brackets ("[--scale 1|2|3]") is kept on one line, and a word
// longer than a line stands alone on its own. No newline at the end.
std::string wrapText(std::string_view text, std::size_t column, std::size_t indent,
                     std::size_t width = helpWidth);

// How an option is written with its value: "--kind K", "--open".
std::string optionLabel(const CommandOption& option);

// The common options `command` takes in `program`, in the order the help lists them, --help
// last; without a command, every common option of the program.
std::vector<CommandOption> commonOptionsOf(const Program& program, const Command* command);
