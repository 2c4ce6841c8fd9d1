/*
 * Turns the JSON that the extension prints into WidgetInfo and ViewTimeline values for
 * ExtensionClient. Both decoders start with parse, which caps the nesting, then walk the document
 * and build their result one item at a time. The simdjson elements and string views point into the
 * parser, so each decoder keeps its parser as a local until it has finished reading. Messages
 * count from one, using the number of items already accepted plus one.
 */
#include "widgets/host/extension_answers.h"

#include "widgets/model/rfc3339.h"

#include <simdjson.h>

#include <utility>

namespace host {
namespace {

using simdjson::dom::element;

// The returned element refers to memory owned by the parser, which is why the caller passes the
// parser in and must keep it alive while using the result.
platform::Result<element, std::string> parse(simdjson::dom::parser& parser, std::string_view json,
                                             std::size_t depth) {
    // Allocating first sets the nesting limit as well as the room for the text. A document nested
    // deeper than depth then fails in the parse below and is reported with simdjson's own message.
    if (parser.allocate(json.size(), depth) != simdjson::SUCCESS) {
        return platform::Err{std::string("too large to parse")};
    }
    element root;
    if (const auto error = parser.parse(json.data(), json.size()).get(root);
        error != simdjson::SUCCESS) {
        return platform::Err{std::string("not JSON (") + simdjson::error_message(error) + ")"};
    }
    return root;
}

// Gives false for a value that is not a string and leaves out as it was. The text is copied,
// because the view ends with the parser.
bool text(element value, std::string& out) {
    std::string_view view;
    if (value.get_string().get(view) != simdjson::SUCCESS) {
        return false;
    }
    out.assign(view);
    return true;
}

} // namespace

// An empty "widgets" list is accepted and gives an empty vector, whereas a timeline without
// entries is refused.
platform::Result<std::vector<WidgetInfo>, std::string> decodeWidgetList(std::string_view json) {
    simdjson::dom::parser parser;
    auto root = parse(parser, json, 16);
    TAVLIN_RETURN_IF_ERROR(root);
    simdjson::dom::array list;
    if (root.value()["widgets"].get_array().get(list) != simdjson::SUCCESS) {
        return platform::Err{std::string("no \"widgets\" list")};
    }
    std::vector<WidgetInfo> widgets;
    for (element item : list) {
        WidgetInfo widget;
        simdjson::dom::array families;
        // The kind must also be non-empty; the name, display name and description may be empty
        // strings.
        if (!text(item["kind"], widget.kind) || widget.kind.empty() ||
            !text(item["name"], widget.name) || !text(item["displayName"], widget.displayName) ||
            !text(item["description"], widget.description) ||
            item["families"].get_array().get(families) != simdjson::SUCCESS) {
            return platform::Err{"widget " + std::to_string(widgets.size() + 1) +
                                 " lacks its kind, names, description or families"};
        }
        for (element family : families) {
            std::string_view name;
            // Stays empty both for a value that is not a string and for a name familyFromName does
            // not know, so one check covers the two cases.
            std::optional<WidgetFamily> known;
            if (family.get_string().get(name) == simdjson::SUCCESS) {
                known = familyFromName(name);
            }
            if (!known) {
                return platform::Err{"widget " + std::to_string(widgets.size() + 1) +
                                     " names an unknown family"};
            }
            widget.families.push_back(*known);
        }
        if (widget.families.empty()) {
            return platform::Err{"widget " + std::to_string(widgets.size() + 1) +
                                 " offers no family"};
        }
        widgets.push_back(std::move(widget));
    }
    return widgets;
}

platform::Result<ViewTimeline, std::string>
decodeViewTimeline(std::string_view json, const views::ElementReadLimits& limits) {
    simdjson::dom::parser parser;
    // Entries, an entry and its snapshot's records, and the element tree below its view.
    auto root = parse(parser, json, 4 * limits.maxDepth + 16);
    TAVLIN_RETURN_IF_ERROR(root);
    ViewTimeline timeline;
    simdjson::dom::array entries;
    if (root.value()["entries"].get_array().get(entries) != simdjson::SUCCESS) {
        return platform::Err{std::string("no \"entries\" list")};
    }
    if (!text(root.value()["policy"], timeline.policy)) {
        return platform::Err{std::string("no \"policy\"")};
    }
    for (element item : entries) {
        // Taken before the entry is added, so with two entries accepted the next one is called
        // "entry 3".
        const std::string where = "entry " + std::to_string(timeline.entries.size() + 1);
        ViewEntry entry;
        std::string_view date;
        std::optional<platform::Instant> instant;
        if (item["date"].get_string().get(date) == simdjson::SUCCESS) {
            instant = model::parseInstant(date);
        }
        if (!instant) {
            return platform::Err{where + " has no date"};
        }
        // Dates may repeat but not go backwards: only an entry strictly earlier than the last
        // accepted one is refused.
        if (!timeline.entries.empty() && *instant < timeline.entries.back().date) {
            return platform::Err{where + " comes before the one before it"};
        }
        entry.date = *instant;
        element snap;
        // A missing "snap" simply leaves hasSnapshot unset. One that is present must be an object,
        // so a JSON null is refused and not read as absent. Only its presence is kept, not its
        // contents.
        if (item["snap"].get(snap) == simdjson::SUCCESS) {
            if (!snap.is_object()) {
                return platform::Err{where + " has a snapshot that is not an object"};
            }
            entry.hasSnapshot = true;
        }
        element view;
        if (item["view"].get(view) != simdjson::SUCCESS) {
            return platform::Err{where + " has no view"};
        }
        auto tree = views::readWidgetTree(view, limits);
        if (!tree) {
            return platform::Err{where + "'s view: " + tree.error()};
        }
        entry.view = std::move(tree).value();
        timeline.entries.push_back(std::move(entry));
    }
    if (timeline.entries.empty()) {
        return platform::Err{std::string("the timeline has no entries")};
    }
    return timeline;
}

} // namespace host
