// Every command of tavlin-widget-host, the widget host: one line each, in the order the help
// lists them. See widgets/command_line/cli.h for how to add one.

#include "widgets/board/commands_board.h"
#include "widgets/host/commands.h"

namespace {

// clang-format off
constexpr Command commands[] = {
    {"render", "--kind K --family F --out FILE.png|FILE.svg [--appearance light|dark] [--scale 1|2|3]", "draw one widget for the entry at --now (PNG at scale 2 unless told)", runRender,
     "  --kind K         the widget: app.tavlin.todos, app.tavlin.meetings or app.tavlin.sort\n"
     "  --family F       small, medium or large (large for app.tavlin.todos only)\n"
     "  --out FILE       the picture, PNG or SVG by its name's ending; its folder must exist,\n"
     "                   and a file already there is replaced\n"
     "  --appearance light|dark\n"
     "                   the widget's appearance (default: light)\n"
     "  --scale 1|2|3    pixels per point of a PNG (default: 2); an SVG is drawn in points\n"},
    {"tap", "--kind K --family F --x X --y Y [--open]", "tap a widget at a point (in points): have the extension run its intent (not with --sample or --snapshot), or print (and with --open, open) its URL", runTap,
     "  --kind K         the widget: app.tavlin.todos, app.tavlin.meetings or app.tavlin.sort\n"
     "  --family F       small, medium or large (large for app.tavlin.todos only)\n"
     "  --x X --y Y      the point, in points from the widget's top-left corner\n"
     "  --open           open a link or the widget's URL with xdg-open (default: only print\n"
     "                   it)\n"
     "                   prints one line: intent done id=ID, intent file key=KEY project=ID,\n"
     "                   open URL, or nothing\n"},
    {"gallery", "--out DIR", "draw every kind, family and appearance, and every timeline entry, with an index.html", runGallery,
     "  --out DIR        the folder for the pictures (PNG at scale 2) and index.html; made\n"
     "                   when missing, and files of the same names in it are replaced\n"},
    {"board", "[--widget KIND:FAMILY]...", "the live widget board (GTK 4): the person's widgets kept true to the timeline, the container and the desktop's appearance", runBoardCommand,
     "  --widget KIND:FAMILY\n"
     "                   start with this widget (repeatable), e.g. app.tavlin.todos:medium\n"
     "                   (default: the board kept in $XDG_CONFIG_HOME/tavlin/widget-board.ini)\n"},
};
// clang-format on

constexpr Program program{"tavlin-widget-host", commands, true};

} // namespace

const Program& thisProgram() {
    return program;
}
