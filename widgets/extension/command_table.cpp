// Every command of TavlinWidgets, the widget extension: one line each, in the order the help
// lists them. See widgets/command_line/cli.h for how to add one.

#include "widgets/extension/commands.h"

namespace {

// clang-format off
constexpr Command commands[] = {
    {"placeholder", "", "the host's placeholder request (now, with the sample) as JSON", runPlaceholder},
    {"snapshot", "[--preview]", "the host's snapshot request (--preview: for the gallery) as JSON", runSnapshot},
    {"timeline", "[--kind K --family F]", "the host's timeline request as JSON; with a kind and family every entry carries its \"view\"", runTimeline},
    {"widgets", "", "the widgets the extension offers (kinds, names, descriptions, families) as JSON", runWidgets},
    {"view", "--kind K --family F [--format text|json]", "the element tree one widget shows for the entry at --now", runView},
    {"perform", "done --id ID | file --key KEY --project ID", "run a widget intent against the container, as a tap does", runPerform},
};
// clang-format on

constexpr Program program{"TavlinWidgets", commands, false};

} // namespace

const Program& thisProgram() {
    return program;
}
