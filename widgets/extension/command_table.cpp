// Every command of TavlinWidgets, the widget extension: one line each, in the order the help
// lists them, after the options of each. See widgets/command_line/cli.h for how to add one.

#include "widgets/extension/commands.h"

namespace {

// Shared by timeline and view, so that both describe --kind in the same words.
constexpr std::string_view kindHelp =
    "the widget: app.tavlin.todos, app.tavlin.meetings or app.tavlin.sort";
// A family the widget does not offer is refused: timeline with app.tavlin.sort and large ends with
// status 2.
constexpr std::string_view familyHelp = "small, medium or large (large for app.tavlin.todos only)";

// The spelling has to stay the one runSnapshot looks up with has("--preview"), since that answer
// becomes isPreview in the request.
constexpr CommandOption snapshotOptions[] = {
    {"--preview", "",
     "the request for the widget gallery, which shows the sample when the container holds no "
     "snapshot (default: the plain request)"},
};
constexpr CommandOption timelineOptions[] = {
    {"--kind", "K", kindHelp},
    {"--family", "F", familyHelp},
};
// Unlike in timeline, kind and family are required here, as the usage line shows by leaving out
// the brackets.
constexpr CommandOption viewOptions[] = {
    {"--kind", "K", kindHelp},
    {"--family", "F", familyHelp},
    {"--format", "text|json",
     "text: the tree indented, one element a line; json: the tree as the host gets it (default: "
     "text)"},
};
// Both intents share this one list. Which option belongs to which intent is checked in runPerform:
// it refuses --key or --project beside done, and --id beside file.
constexpr CommandOption performOptions[] = {
    {"--id", "ID", "with done: the to-do to mark done"},
    {"--key", "KEY", "with file: the chat to file"},
    {"--project", "ID", "with file: the project to file it into"},
};

// clang-format off
constexpr Command commands[] = {
    {"placeholder", "", "the host's placeholder request (now, with the sample) as JSON", runPlaceholder,
     {}, {}, takesNow},
    {"snapshot", "[--preview]", "the host's snapshot request (--preview: for the gallery) as JSON", runSnapshot,
     snapshotOptions},
    {"timeline", "[--kind K --family F]", "the host's timeline request as JSON; with a kind and family every entry carries its \"view\"", runTimeline,
     timelineOptions, "Give both --kind and --family, or neither; without them the entries carry no \"view\"."},
    {"widgets", "", "the widgets the extension offers (kinds, names, descriptions, families) as JSON", runWidgets,
     {}, {}, takesNoCommonOption},
    {"view", "--kind K --family F [--format text|json]", "the element tree one widget shows for the entry at --now", runView,
     viewOptions},
    {"perform", "done --id ID | file --key KEY --project ID", "run a widget intent against the container, as a tap does", runPerform,
     performOptions, "With done, marks the to-do ID done; with file, files the chat KEY into the project ID. The tap is queued and the snapshot changed; nothing is printed.",
     takesNow},
};
// clang-format on

constexpr Program program{"TavlinWidgets", commands, false};

} // namespace

// The one way into this table from other files, as everything above has internal linkage. The
// reference stays valid for the whole run because program is a constant at namespace scope.
const Program& thisProgram() {
    return program;
}
