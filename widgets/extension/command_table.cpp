// Every command of TavlinWidgets, the widget extension: one line each, in the order the help
// lists them. See widgets/command_line/cli.h for how to add one.

#include "widgets/extension/commands.h"

namespace {

// clang-format off
constexpr Command commands[] = {
    {"placeholder", "", "the host's placeholder request (now, with the sample) as JSON", runPlaceholder},
    {"snapshot", "[--preview]", "the host's snapshot request (--preview: for the gallery) as JSON", runSnapshot,
     "  --preview        the request for the widget gallery, which shows the sample when the\n"
     "                   container holds no snapshot (default: the plain request)\n"},
    {"timeline", "[--kind K --family F]", "the host's timeline request as JSON; with a kind and family every entry carries its \"view\"", runTimeline,
     "  --kind K         the widget: app.tavlin.todos, app.tavlin.meetings or app.tavlin.sort\n"
     "  --family F       small, medium or large (large for app.tavlin.todos only)\n"
     "                   both or neither; without them the entries carry no \"view\"\n"},
    {"widgets", "", "the widgets the extension offers (kinds, names, descriptions, families) as JSON", runWidgets},
    {"view", "--kind K --family F [--format text|json]", "the element tree one widget shows for the entry at --now", runView,
     "  --kind K         the widget: app.tavlin.todos, app.tavlin.meetings or app.tavlin.sort\n"
     "  --family F       small, medium or large (large for app.tavlin.todos only)\n"
     "  --format text|json\n"
     "                   text: the tree indented, one element a line; json: the tree as the\n"
     "                   host gets it (default: text)\n"},
    {"perform", "done --id ID | file --key KEY --project ID", "run a widget intent against the container, as a tap does", runPerform,
     "  done --id ID     mark the to-do ID done\n"
     "  file --key KEY --project ID\n"
     "                   file the chat KEY into the project ID\n"
     "                   the tap is queued and the snapshot changed; nothing is printed;\n"
     "                   --snapshot and --sample do not apply\n"},
};
// clang-format on

constexpr Program program{"TavlinWidgets", commands, false};

} // namespace

const Program& thisProgram() {
    return program;
}
