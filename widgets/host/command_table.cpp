// Every command of tavlin-widget-host, the widget host: one line each, in the order the help
// lists them, after the options of each. See widgets/command_line/cli.h for how to add one.

#include "widgets/host/commands.h"

namespace {

// Shared by render and tap. The kinds are spelled out here as help text, while chooseAndAsk lists
// those the extension reports, so a new kind needs this text changed by hand.
constexpr CommandOption kindOption{
    "--kind", "K", "the widget: app.tavlin.todos, app.tavlin.meetings or app.tavlin.sort"};
constexpr CommandOption familyOption{"--family", "F",
                                     "small, medium or large (large for app.tavlin.todos only)"};

// Nothing here marks an option as required: runRender itself refuses a missing --out, and
// chooseAndAsk a missing --kind or --family. The defaults are words only; the values in force are
// those of host::RenderSettings, so change both together.
constexpr CommandOption renderOptions[] = {
    kindOption,
    familyOption,
    {"--out", "FILE",
     "the picture, PNG or SVG by its name's ending; its folder must exist, and a file already "
     "there is replaced"},
    {"--appearance", "light|dark", "the widget's appearance (default: light)"},
    {"--scale", "1|2|3", "pixels per point of a PNG (default: 2); an SVG is drawn in points"},
};
// The edges count as inside: a small widget of 170 by 170 points takes --x 170 and refuses 171.
// The empty value name goes with a flag, which runTap tests by its presence.
constexpr CommandOption tapOptions[] = {
    kindOption,
    familyOption,
    {"--x", "X", "the point's distance from the widget's left edge, in points"},
    {"--y", "Y", "the point's distance from the widget's top edge, in points"},
    {"--open", "", "open a link or the widget's URL with xdg-open (default: only print it)"},
};
// There is no --kind or --family, because runGallery asks the extension for its widgets and draws
// each family they offer.
constexpr CommandOption galleryOptions[] = {
    {"--out", "DIR",
     "the folder for the pictures (PNG at scale 2) and index.html; made when missing (its parent "
     "must exist), and files of the same names in it are replaced"},
};
constexpr CommandOption boardOptions[] = {
    {"--widget", "KIND:FAMILY",
     "start with this widget (repeatable), e.g. app.tavlin.todos:medium (default: the board kept "
     "in $XDG_CONFIG_HOME/tavlin/widget-board.ini)"},
};

// clang-format off
constexpr Command commands[] = {
    {"render", "--kind K --family F --out FILE.png|FILE.svg [--appearance light|dark] [--scale 1|2|3]", "draw one widget for the entry at --now (PNG at scale 2 unless told)", runRender,
     renderOptions},
    {"tap", "--kind K --family F --x X --y Y [--open]", "tap a widget at a point: have the extension run its intent, or print (and with --open, open) its URL", runTap,
     tapOptions, "Prints one line: intent done id=ID, intent file key=KEY project=ID, open URL, or nothing. The point must lie inside the widget. With --sample or --snapshot an intent is only named, not run."},
    {"gallery", "--out DIR", "draw every kind, family and appearance, and every timeline entry, with an index.html", runGallery,
     galleryOptions},
    {"board", "[--widget KIND:FAMILY]...", "the live widget board (GTK 4): the person's widgets kept true to the timeline, the container and the desktop's appearance", runBoardCommand,
     boardOptions, {}, takesSource},
};
// clang-format on

constexpr Program program{"tavlin-widget-host", commands, true};

} // namespace

// The table has internal linkage, so other sources reach it through this function. The reference
// stays valid for the whole run, as the table is a namespace-scope constant.
const Program& thisProgram() {
    return program;
}
