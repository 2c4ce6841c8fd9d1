#pragma once

// What the commands that draw one widget (`view`, `render`, `tap`) share: the widget chosen
// with --kind and --family, and the entry it is drawn for.

#include "platform/result.h"
#include "widgets/command_line/command_options.h"
#include "widgets/elements/widget_family.h"
#include "widgets/timeline/entry.h"
#include "widgets/views/widget_bundle.h"

#include <string>
#include <string_view>

struct WidgetChoice {
    const views::WidgetDescription* widget = nullptr;
    WidgetFamily family = WidgetFamily::systemSmall;
};

// Every kind in the bundle, as "a, b, c".
std::string widgetKindList();

// --kind and --family from `args`, checked against the bundle: a usage failure naming
// `command` and the choices when either is missing, unknown, or the kind does not offer the
// family.
[[nodiscard]] platform::Result<WidgetChoice, CommandFailure>
chooseWidget(std::string_view command, const ParsedArguments& args);

// The entry at the command's moment, with the snapshot read first as the provider does.
[[nodiscard]] platform::Result<timeline::Entry, CommandFailure>
currentEntry(const CommonOptions& options);
