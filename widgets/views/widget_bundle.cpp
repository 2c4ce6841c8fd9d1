/*
 * Keeps the table of the application's widgets, each with its kind, texts, families and view
 * function, and looks entries up in it. Both the whole table and a single entry are handed out
 * without copying.
 */
#include "widgets/views/widget_bundle.h"

#include "widgets/views/meetings_view.h"
#include "widgets/views/sort_view.h"
#include "widgets/views/todos_view.h"

#include <algorithm>

namespace views {

bool WidgetDescription::supports(WidgetFamily family) const {
    return std::find(families.begin(), families.end(), family) != families.end();
}

std::span<const WidgetDescription> TavlinWidgetBundle() {
    using enum WidgetFamily;
    // Built on the first call and kept until the program ends, so spans and pointers into it stay
    // valid; a local that is not static would leave them dangling.
    static const std::vector<WidgetDescription> widgets = {
        {"TodosWidget",
         "app.tavlin.todos",
         "To-dos",
         "Your open to-dos, late ones first. Tick one to mark it done.",
         {systemSmall, systemMedium, systemLarge},
         TodosView},
        {"MeetingsWidget",
         "app.tavlin.meetings",
         "Next meeting",
         "What's next today, with its time and project.",
         {systemSmall, systemMedium},
         MeetingsView},
        {"SortWidget",
         "app.tavlin.sort",
         "To sort",
         "Chats waiting for a project. One tap files one where Tavlin thinks it goes.",
         {systemSmall, systemMedium},
         SortView},
    };
    return widgets;
}

// An unknown kind gives null, so check the result before use.
const WidgetDescription* widgetOfKind(std::string_view kind) {
    for (const WidgetDescription& widget : TavlinWidgetBundle()) {
        if (widget.kind == kind) {
            return &widget;
        }
    }
    return nullptr;
}

} // namespace views
