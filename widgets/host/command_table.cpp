// Every command of TavlinWidgets: one line each, in the order the help lists them. See
// cli.h for how to add one.

#include "widgets/host/cli.h"

CommandResult runPlaceholder(const CommandInvocation&);
CommandResult runSnapshot(const CommandInvocation&);
CommandResult runTimeline(const CommandInvocation&);
CommandResult runWidgets(const CommandInvocation&);
CommandResult runView(const CommandInvocation&);
CommandResult runPerform(const CommandInvocation&);
CommandResult runRender(const CommandInvocation&);
CommandResult runTap(const CommandInvocation&);
CommandResult runGallery(const CommandInvocation&);

namespace {

// clang-format off
constexpr Command commands[] = {
    {"placeholder", "", "the host's placeholder request (now, with the sample) as JSON", runPlaceholder},
    {"snapshot", "[--preview]", "the host's snapshot request (--preview: for the gallery) as JSON", runSnapshot},
    {"timeline", "", "the host's timeline request as JSON", runTimeline},
    {"widgets", "", "the widgets the extension offers (kinds, names, descriptions, families) as JSON", runWidgets},
    {"view", "--kind K --family F [--format text|json]", "the element tree one widget shows for the entry at --now", runView},
    {"perform", "done --id ID | file --key KEY --project ID", "run a widget intent against the container, as a tap does", runPerform},
    {"render", "--kind K --family F --out FILE.png|FILE.svg [--appearance light|dark] [--scale 1|2|3]", "draw one widget for the entry at --now (PNG at scale 2 unless told)", runRender},
    {"tap", "--kind K --family F --x X --y Y [--open]", "tap a widget at a point (in points): run its intent in place (not with --sample or --snapshot), or print (and with --open, open) its URL", runTap},
    {"gallery", "--out DIR", "draw every kind, family and appearance, and every timeline entry, with an index.html", runGallery},
};
// clang-format on

} // namespace

std::span<const Command> commandTable() {
    return commands;
}
