/*
 * Turns command-line options into the two things a widget is drawn from: a widget with a family,
 * and a timeline entry. chooseWidget checks the kind first, because the families it then accepts
 * or lists depend on that widget. currentEntry separately reads the snapshot and then the clock.
 * Both hand back a failure for the command to return instead of printing it.
 */
#include "widgets/extension/commands_widget.h"

#include "widgets/extension/command_source.h"

#include <optional>
#include <utility>

namespace {

std::string familyList(const views::WidgetDescription& widget) {
    std::string list;
    for (WidgetFamily family : widget.families) {
        if (!list.empty()) {
            list += ", ";
        }
        list += familyName(family);
    }
    return list;
}

} // namespace

std::string widgetKindList() {
    std::string list;
    for (const views::WidgetDescription& widget : views::TavlinWidgetBundle()) {
        if (!list.empty()) {
            list += ", ";
        }
        list += widget.kind;
    }
    return list;
}

platform::Result<WidgetChoice, CommandFailure> chooseWidget(std::string_view command,
                                                            const ParsedArguments& args) {
    const std::optional<std::string_view> kind = args.value("--kind");
    if (!kind) {
        return platform::Err{
            usageFailure(std::string(command) + " needs --kind K, one of " + widgetKindList())};
    }
    // Null means that no widget in the bundle has this kind.
    const views::WidgetDescription* widget = views::widgetOfKind(*kind);
    if (!widget) {
        return platform::Err{usageFailure("unknown widget kind '" + std::string(*kind) +
                                          "'; the kinds are " + widgetKindList())};
    }
    const std::optional<std::string_view> familyText = args.value("--family");
    if (!familyText) {
        return platform::Err{usageFailure(std::string(command) + " needs --family F, one of " +
                                          familyList(*widget))};
    }
    const std::optional<WidgetFamily> family = familyFromName(*familyText);
    if (!family) {
        // This list is written out by hand, unlike familyList's, so a new family must be added
        // here too.
        return platform::Err{usageFailure("unknown widget family '" + std::string(*familyText) +
                                          "'; the families are small, medium, large")};
    }
    // A known family can still be refused: meetings offers small and medium, so "large" passes the
    // name check and stops here.
    if (!widget->supports(*family)) {
        return platform::Err{usageFailure(std::string(widget->kind) + " cannot be placed in the " +
                                          std::string(*familyText) + " family; it offers " +
                                          familyList(*widget))};
    }
    return WidgetChoice{widget, *family};
}

platform::Result<timeline::Entry, CommandFailure> currentEntry(const CommonOptions& options) {
    auto source = commandSnapshotSource(options);
    TAVLIN_RETURN_IF_ERROR(source);
    // The second call runs the source. An empty result is not a failure: the entry then carries no
    // snapshot. Moved into the braces below, the read would come after the clock, since they
    // evaluate left to right.
    std::optional<model::WidgetSnapshot> snap = source.value()();
    return timeline::Entry{commandClock(options)(), std::move(snap)};
}
