// Every command of tavlin-widget-host, the widget host: one line each, in the order the help
// lists them. See widgets/command_line/cli.h for how to add one.

#include "widgets/board/commands_board.h"
#include "widgets/host/commands.h"

namespace {

// clang-format off
constexpr Command commands[] = {
    {"render", "--kind K --family F --out FILE.png|FILE.svg [--appearance light|dark] [--scale 1|2|3]", "draw one widget for the entry at --now (PNG at scale 2 unless told)", runRender},
    {"tap", "--kind K --family F --x X --y Y [--open]", "tap a widget at a point (in points): have the extension run its intent (not with --sample or --snapshot), or print (and with --open, open) its URL", runTap},
    {"gallery", "--out DIR", "draw every kind, family and appearance, and every timeline entry, with an index.html", runGallery},
    {"board", "[--widget KIND:FAMILY]...", "the live widget board (GTK 4): the person's widgets kept true to the timeline, the container and the desktop's appearance", runBoardCommand},
};
// clang-format on

constexpr Program program{"tavlin-widget-host", commands, true};

} // namespace

const Program& thisProgram() {
    return program;
}
