#pragma once

#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/timeline/entry.h"

#include <span>
#include <string_view>
#include <vector>

// The widgets the extension offers, in the order the gallery lists them. Each is a static
// configuration: a kind the host stores for every placed widget, the name and description
// the gallery shows (localisable keys whose literal is the English text), the families it can
// be placed in, and the view that turns one timeline entry into its element tree. All three
// share the one timeline provider.
namespace views {

using WidgetView = WidgetTree (*)(const timeline::Entry& entry, WidgetFamily family);

struct WidgetDescription {
    std::string_view name; // the widget's own type name, "TodosWidget"
    std::string_view kind; // "app.tavlin.todos"
    std::string_view displayName;
    std::string_view description;
    std::vector<WidgetFamily> families; // in the order offered
    WidgetView view = nullptr;

    bool supports(WidgetFamily family) const;
    bool operator==(const WidgetDescription&) const = default;
};

// TodosWidget, MeetingsWidget and SortWidget.
std::span<const WidgetDescription> TavlinWidgetBundle();

// The widget of that kind; nothing for a kind the bundle does not offer.
const WidgetDescription* widgetOfKind(std::string_view kind);

} // namespace views
