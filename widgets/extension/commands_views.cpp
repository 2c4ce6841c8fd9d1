// The widgets the extension offers (`widgets`) and the element tree one of them shows for an
// entry (`view`).

#include "widgets/extension/commands.h"

#include "platform/json_writer.h"
#include "widgets/command_line/cli.h"
#include "widgets/elements/element_dump.h"
#include "widgets/elements/element_json.h"
#include "widgets/elements/widget_family.h"
#include "widgets/extension/commands_widget.h"
#include "widgets/views/widget_bundle.h"

#include <optional>
#include <string>

// The output is one line of JSON, with widgets in bundle order and each widget's keys in
// alphabetical order, which comes from the order of the calls below. A test compares the whole
// text, so moving a key or rewording a description breaks its expected string.
CommandResult runWidgets(const CommandInvocation& invocation) {
    auto args = parseOwnArguments(invocation);
    TAVLIN_RETURN_IF_ERROR(args);
    JsonWriter json;
    json.beginObject().key("widgets").beginArray();
    for (const views::WidgetDescription& widget : views::TavlinWidgetBundle()) {
        json.beginObject();
        json.key("description").string(widget.description);
        json.key("displayName").string(widget.displayName);
        json.key("families").beginArray();
        for (WidgetFamily family : widget.families) {
            json.string(familyName(family));
        }
        json.endArray();
        json.key("kind").string(widget.kind);
        json.key("name").string(widget.name);
        json.endObject();
    }
    json.endArray().endObject();
    return json.take() + "\n";
}

// Each step returns its failure at once, so a wrong widget or format is reported before
// currentEntry reads a snapshot. With `--kind app.tavlin.meetings --family large`, chooseWidget
// fails and the format is not looked at.
CommandResult runView(const CommandInvocation& invocation) {
    auto parsed = parseOwnArguments(invocation);
    TAVLIN_RETURN_IF_ERROR(parsed);
    const ParsedArguments& args = parsed.value();

    auto choice = chooseWidget(invocation.name, args);
    TAVLIN_RETURN_IF_ERROR(choice);

    const std::string_view format = args.value("--format").value_or("text");
    if (format != "text" && format != "json") {
        return platform::Err{usageFailure("unknown format '" + std::string(format) +
                                          "'; the formats are text, json")};
    }

    auto entry = currentEntry(invocation.options);
    TAVLIN_RETURN_IF_ERROR(entry);
    const views::WidgetTree tree =
        choice.value().widget->view(entry.value(), choice.value().family);
    if (format == "json") {
        return views::widgetTreeJSON(tree) + "\n";
    }
    std::string dump = views::dumpWidgetTree(tree);
    // A newline is added only where the dump lacks one, so a dump that already ends its last line
    // gains no blank line. The JSON above gets its newline unconditionally.
    if (!dump.ends_with('\n')) {
        dump += '\n';
    }
    return dump;
}
