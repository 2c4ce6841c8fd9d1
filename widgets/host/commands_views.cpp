// The widgets the extension offers (`widgets`) and the element tree one of them shows for an
// entry (`view`).

#include "widgets/host/cli.h"
#include "widgets/model/json_writer.h"
#include "widgets/timeline/widget_family.h"
#include "widgets/views/element_dump.h"
#include "widgets/views/element_json.h"
#include "widgets/views/widget_bundle.h"

#include <optional>
#include <string>

namespace {

// Built from the bundle itself, so the usage messages follow the widgets on offer. The separator
// goes in only once the list holds something: kinds "a" and "b" give "a, b".
std::string kindList() {
    std::string list;
    for (const views::WidgetDescription& widget : views::TavlinWidgetBundle()) {
        if (!list.empty())
            list += ", ";
        list += widget.kind;
    }
    return list;
}

std::string familyList(const views::WidgetDescription& widget) {
    std::string list;
    for (WidgetFamily family : widget.families) {
        if (!list.empty())
            list += ", ";
        list += familyName(family);
    }
    return list;
}

} // namespace

// The keys are written in alphabetical order, which keeps the output stable. decodeWidgetList
// reads them back by name, so renaming a key here breaks that reader, while reordering them does
// not.
CommandResult runWidgets(const CommandInvocation& invocation) {
    auto args = parseArguments(invocation.name, invocation.args, {});
    if (!args)
        return platform::Err{args.error()};
    JsonWriter json;
    json.beginObject().key("widgets").beginArray();
    for (const views::WidgetDescription& widget : views::TavlinWidgetBundle()) {
        json.beginObject();
        json.key("description").string(widget.description);
        json.key("displayName").string(widget.displayName);
        json.key("families").beginArray();
        for (WidgetFamily family : widget.families)
            json.string(familyName(family));
        json.endArray();
        json.key("kind").string(widget.kind);
        json.key("name").string(widget.name);
        json.endObject();
    }
    json.endArray().endObject();
    return json.take() + "\n";
}

// Checks run from the widget to its family to the format, since the family messages need the
// widget to list what it offers. All of them come before the snapshot source is touched, so a
// usage mistake is reported without reading a snapshot.
CommandResult runView(const CommandInvocation& invocation) {
    auto parsed = parseArguments(invocation.name, invocation.args,
                                 {{"--kind", true}, {"--family", true}, {"--format", true}});
    if (!parsed)
        return platform::Err{parsed.error()};
    const ParsedArguments& args = parsed.value();

    std::optional<std::string_view> kind = args.value("--kind");
    if (!kind)
        return platform::Err{usageFailure("view needs --kind K, one of " + kindList())};
    const views::WidgetDescription* widget = views::widgetOfKind(*kind);
    if (!widget)
        return platform::Err{usageFailure("unknown widget kind '" + std::string(*kind) +
                                          "'; the kinds are " + kindList())};

    // Asked for only after the kind is known, so that the message can name the families of that
    // widget instead of all families.
    std::optional<std::string_view> familyText = args.value("--family");
    if (!familyText)
        return platform::Err{usageFailure("view needs --family F, one of " + familyList(*widget))};
    std::optional<WidgetFamily> family = familyFromName(*familyText);
    if (!family)
        return platform::Err{usageFailure("unknown widget family '" + std::string(*familyText) +
                                          "'; the families are small, medium, large")};
    // A family can be a valid name and still not suit this widget. If the widget offers only
    // small, asking for large passes familyFromName and is refused here with the list "small".
    if (!widget->supports(*family))
        return platform::Err{usageFailure(std::string(widget->kind) + " cannot be placed in the " +
                                          std::string(*familyText) + " family; it offers " +
                                          familyList(*widget))};

    // A missing --format means text; any other word than text or json is refused, including an
    // empty one.
    const std::string_view format = args.value("--format").value_or("text");
    if (format != "text" && format != "json")
        return platform::Err{usageFailure("unknown format '" + std::string(format) +
                                          "'; the formats are text, json")};

    // As the provider does: the snapshot first, then the clock.
    auto source = commandSnapshotSource(invocation.options);
    if (!source)
        return platform::Err{source.error()};
    // The first call fetches the source and the second runs it. An empty result is not an error:
    // the entry is still built and the widget draws its view without a snapshot.
    std::optional<WidgetSnapshot> snap = source.value()();
    // The snapshot was read in the statement before, so the clock call here comes after it.
    const Entry entry{commandClock(invocation.options)(), std::move(snap)};

    const views::WidgetTree tree = widget->view(entry, *family);
    if (format == "json")
        return views::widgetTreeJSON(tree) + "\n";
    std::string dump = views::dumpWidgetTree(tree);
    // Output ends in a newline either way, without doubling one that the dump already has; an
    // empty dump becomes a single newline.
    if (!dump.ends_with('\n'))
        dump += '\n';
    return dump;
}
