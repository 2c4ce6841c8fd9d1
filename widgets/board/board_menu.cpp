/*
 * Builds the board's context menu from the current config and the kinds on offer, and carries out
 * what is chosen in it. Opening or refreshing goes through fill, which asks the hooks, has
 * buildModel make a fresh menu model and then attaches the description labels to it. A chosen item
 * activates an application action with a string or number as its target; the handler checks that
 * target against the current config before it calls a hook. The config is not edited in place:
 * handlers change a copy and hand it over. The actions carry a pointer to the menu object, so they
 * are removed along with it.
 */
#include "widgets/board/board_menu.h"

#include <cstdlib>
#include <string_view>

namespace board {

namespace {

std::string familyTitle(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return "Small";
    case WidgetFamily::systemMedium:
        return "Medium";
    case WidgetFamily::systemLarge:
        return "Large";
    }
    // Reached only if the value is none of the enumerators, which the switch alone would leave
    // without a result.
    return "Small";
}

// "INDEX:FAMILY" for the family toggle.
std::string familyTarget(std::size_t index, WidgetFamily family) {
    // For the third widget in the large family this gives "2:large". The item target and the
    // action state are both made here, because GTK marks an item as chosen when the two strings
    // are equal.
    return std::to_string(index) + ":" + std::string(familyName(family));
}

// A null state makes a plain action, any other a stateful one. The returned pointer is borrowed:
// the action map holds the remaining reference, so it stays valid until the action is removed from
// the application. The floating state is taken over by the new action.
GSimpleAction* addAction(GApplication* app, const char* name, const GVariantType* parameter,
                         GVariant* state, GCallback activate, void* self) {
    GSimpleAction* action = state ? g_simple_action_new_stateful(name, parameter, state)
                                  : g_simple_action_new(name, parameter);
    g_signal_connect(action, "activate", activate, self);
    g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(action));
    g_object_unref(action);
    return action;
}

} // namespace

BoardMenu::BoardMenu(GApplication* app, GtkWidget* anchor, BoardMenuHooks hooks)
    : app_(app), anchor_(anchor), hooks_(std::move(hooks)) {
    addAction(app_, "add-widget", G_VARIANT_TYPE_STRING, nullptr, G_CALLBACK(onAdd), this);
    addAction(app_, "remove-widget", G_VARIANT_TYPE_INT32, nullptr, G_CALLBACK(onRemove), this);
    family_ = addAction(app_, "set-family", G_VARIANT_TYPE_STRING, g_variant_new_string(""),
                        G_CALLBACK(onFamily), this);
    // A boolean state without a parameter is what makes GTK draw this item as a check box.
    autostart_ =
        addAction(app_, "autostart", nullptr, g_variant_new_boolean(hooks_.autostartEnabled()),
                  G_CALLBACK(onAutostart), this);
    popover_ = gtk_popover_menu_new_from_model(nullptr);
    gtk_popover_set_has_arrow(GTK_POPOVER(popover_), FALSE);
    gtk_widget_set_halign(popover_, GTK_ALIGN_START);
    // A popover attached this way is not released by its parent, so it has to be unparented by
    // hand, either when the anchor is destroyed or in the destructor.
    gtk_widget_set_parent(popover_, anchor_);
    // The popover goes with the column it hangs from.
    g_signal_connect_swapped(anchor_, "destroy", G_CALLBACK(+[](BoardMenu* self) {
                                 if (self->popover_) {
                                     gtk_widget_unparent(self->popover_);
                                 }
                                 // The null pointer tells popup, refresh and the destructor that
                                 // the popover is gone, in case this object outlives the anchor.
                                 self->popover_ = nullptr;
                             }),
                             this);
}

BoardMenu::~BoardMenu() {
    // The handlers were connected with this object as their data. Left in the application, the
    // actions could still be activated after it is gone.
    for (const char* name : {"add-widget", "remove-widget", "set-family", "autostart"}) {
        g_action_map_remove_action(G_ACTION_MAP(app_), name);
    }
    if (popover_) {
        // The anchor still exists here, and its destroy handler would later run on a dead object
        // if it stayed connected.
        g_signal_handlers_disconnect_by_data(anchor_, this);
        gtk_widget_unparent(popover_);
    }
}

// Returns a new model that the caller must unref. Throughout, a menu or item is unreferenced right
// after it is appended, since the parent keeps what it needs. As a side effect the states of the
// family and autostart actions are brought up to date, so that the marks fit the widget the menu
// is about.
GMenuModel* BoardMenu::buildModel(std::optional<std::size_t> widget,
                                  const std::optional<std::vector<WidgetKindInfo>>& offered) {
    GMenu* menu = g_menu_new();
    const BoardConfig& config = hooks_.config();
    // Static, so that the reference below has a living empty list to bind to while the kinds are
    // not known.
    static const std::vector<WidgetKindInfo> none;
    const std::vector<WidgetKindInfo>& kinds = offered ? *offered : none;

    // The index may be out of date, as refresh passes on the one remembered when the menu was
    // opened. In that case the widget's own sections are left out and the rest is still built.
    if (widget && *widget < config.widgets.size()) {
        const PlacedWidget& placed = config.widgets[*widget];
        GMenu* section = g_menu_new();
        for (const WidgetKindInfo& kind : kinds) {
            // Only families of the widget's own kind are listed. If that kind is not on offer, the
            // section stays empty and the widget can still be removed.
            if (kind.kind != placed.kind) {
                continue;
            }
            for (WidgetFamily family : kind.families) {
                GMenuItem* item = g_menu_item_new(familyTitle(family).c_str(), nullptr);
                g_menu_item_set_action_and_target_value(
                    item, "app.set-family",
                    g_variant_new_string(familyTarget(*widget, family).c_str()));
                g_menu_append_item(section, item);
                g_object_unref(item);
            }
        }
        g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
        g_object_unref(section);
        // Apart from the families, so that it is not chosen for one.
        GMenu* removal = g_menu_new();
        GMenuItem* remove = g_menu_item_new("Remove this widget", nullptr);
        // The target's type must match the int32 parameter the action was registered with, or the
        // item could not be activated.
        g_menu_item_set_action_and_target_value(remove, "app.remove-widget",
                                                g_variant_new_int32(static_cast<int>(*widget)));
        g_menu_append_item(removal, remove);
        g_object_unref(remove);
        g_menu_append_section(menu, nullptr, G_MENU_MODEL(removal));
        g_object_unref(removal);
        g_simple_action_set_state(
            family_, g_variant_new_string(familyTarget(*widget, placed.family).c_str()));
    }

    GMenu* add = g_menu_new();
    // No list yet and an empty list are different answers and get different lines. Both lines name
    // an action that is not registered here, so they show as text that cannot be chosen.
    if (!offered) {
        g_menu_append(add, "Asking the widget extension…", "app.no-such-action");
    } else if (kinds.empty()) {
        g_menu_append(add, "The widget extension does not answer", "app.no-such-action");
    }
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const WidgetKindInfo& kind = kinds[k];
        GMenu* section = g_menu_new();
        GMenuItem* about = g_menu_item_new(nullptr, nullptr);
        // Leaves a slot for a widget in the menu. The name, "about-0" for the first kind, must be
        // the same as the one fill uses when it adds the label.
        g_menu_item_set_attribute(about, "custom", "s", ("about-" + std::to_string(k)).c_str());
        g_menu_append_item(section, about);
        g_object_unref(about);
        for (WidgetFamily family : kind.families) {
            GMenuItem* item = g_menu_item_new(familyTitle(family).c_str(), nullptr);
            // The same KIND:FAMILY text as in the board file, so onAdd can read it with the file's
            // parser.
            const std::string target = kind.kind + ":" + std::string(familyName(family));
            g_menu_item_set_action_and_target_value(item, "app.add-widget",
                                                    g_variant_new_string(target.c_str()));
            g_menu_append_item(section, item);
            g_object_unref(item);
        }
        g_menu_append_section(add, kind.displayName.c_str(), G_MENU_MODEL(section));
        g_object_unref(section);
    }
    GMenu* addSection = g_menu_new();
    g_menu_append_submenu(addSection, "Add a widget", G_MENU_MODEL(add));
    g_object_unref(add);
    g_menu_append_section(menu, nullptr, G_MENU_MODEL(addSection));
    g_object_unref(addSection);

    GMenu* login = g_menu_new();
    g_menu_append(login, "Start at login", "app.autostart");
    g_menu_append_section(menu, nullptr, G_MENU_MODEL(login));
    g_object_unref(login);
    // Asked anew on each build, since the setting may have changed since the constructor read it.
    g_simple_action_set_state(autostart_, g_variant_new_boolean(hooks_.autostartEnabled()));
    return G_MENU_MODEL(menu);
}

void BoardMenu::popup(std::optional<std::size_t> widget, GtkWidget* relativeTo, double x,
                      double y) {
    if (!popover_) {
        return;
    }
    fill(widget);
    double ax = x, ay = y;
    // The click is given in the coordinates of the widget under the pointer, but the popover
    // points into its parent, the anchor.
    gtk_widget_translate_coordinates(relativeTo, anchor_, x, y, &ax, &ay);
    const GdkRectangle at{static_cast<int>(ax), static_cast<int>(ay), 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(popover_), &at);
    gtk_popover_popup(GTK_POPOVER(popover_));
}

void BoardMenu::refresh() {
    if (popover_ && gtk_widget_get_visible(popover_)) {
        fill(openFor_);
    }
}

// The model has to be set before the labels are added, because a label is accepted only for a slot
// that the current model contains. Setting a new model also drops the labels of the one before.
void BoardMenu::fill(std::optional<std::size_t> widget) {
    openFor_ = widget;
    const std::optional<std::vector<WidgetKindInfo>> offered = hooks_.kinds();
    GMenuModel* model = buildModel(widget, offered);
    gtk_popover_menu_set_menu_model(GTK_POPOVER_MENU(popover_), model);
    g_object_unref(model);
    if (!offered) {
        return;
    }
    // Each kind's description, under its name.
    const std::vector<WidgetKindInfo>& kinds = *offered;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        GtkWidget* label = gtk_label_new(kinds[k].description.c_str());
        gtk_label_set_wrap(GTK_LABEL(label), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(label), 36);
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_widget_add_css_class(label, "dim-label");
        gtk_widget_add_css_class(label, "caption");
        gtk_widget_set_margin_start(label, 12);
        gtk_widget_set_margin_end(label, 12);
        gtk_popover_menu_add_child(GTK_POPOVER_MENU(popover_), label,
                                   ("about-" + std::to_string(k)).c_str());
    }
}

void BoardMenu::onAdd(GSimpleAction*, GVariant* parameter, void* data) {
    auto* self = static_cast<BoardMenu*>(data);
    const std::optional<PlacedWidget> widget =
        parsePlacedWidget(g_variant_get_string(parameter, nullptr));
    if (!widget) {
        return;
    }
    BoardConfig config = self->hooks_.config();
    config.widgets.push_back(*widget);
    self->hooks_.changed(std::move(config));
}

// The negative check comes before the cast, which would turn -1 into a huge index. Unlike the
// other edits this one passes on the index, not a changed config.
void BoardMenu::onRemove(GSimpleAction*, GVariant* parameter, void* data) {
    auto* self = static_cast<BoardMenu*>(data);
    const int index = g_variant_get_int32(parameter);
    if (index < 0 || static_cast<std::size_t>(index) >= self->hooks_.config().widgets.size()) {
        return;
    }
    self->hooks_.removed(static_cast<std::size_t>(index));
}

void BoardMenu::onFamily(GSimpleAction* action, GVariant* parameter, void* data) {
    auto* self = static_cast<BoardMenu*>(data);
    const std::string_view target = g_variant_get_string(parameter, nullptr);
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    // strtoul needs a terminated string, which a slice of a view is not.
    const std::string indexText(target.substr(0, colon));
    char* end = nullptr;
    const unsigned long index = std::strtoul(indexText.c_str(), &end, 10);
    const std::optional<WidgetFamily> family = familyFromName(target.substr(colon + 1));
    BoardConfig config = self->hooks_.config();
    // The end pointer must have reached the terminator, so "1x:small" is refused. Empty text would
    // pass that test and is checked apart.
    if (indexText.empty() || *end != '\0' || !family || index >= config.widgets.size()) {
        return;
    }
    // Set before the comparison, so the mark is right even when the family stays the same and
    // nothing is saved.
    g_simple_action_set_state(action, parameter);
    if (config.widgets[index].family == *family) {
        return;
    }
    config.widgets[index].family = *family;
    self->hooks_.changed(std::move(config));
}

void BoardMenu::onAutostart(GSimpleAction* action, GVariant*, void* data) {
    auto* self = static_cast<BoardMenu*>(data);
    // The hook is asked before and after the change. If switching failed, the check box goes back
    // to what is really in force.
    const bool on = !self->hooks_.autostartEnabled();
    self->hooks_.setAutostart(on);
    g_simple_action_set_state(action, g_variant_new_boolean(self->hooks_.autostartEnabled()));
}

} // namespace board
