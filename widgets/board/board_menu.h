#pragma once

#include "widgets/board/board_file.h"
#include "widgets/board/timeline_source.h"

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The board's right-click menu and the application actions behind it:
//   app.add-widget("KIND:FAMILY")      places a widget at the end of the board
//   app.remove-widget(INDEX)           takes one away (through `removed`, which offers to undo)
//   app.set-family("INDEX:FAMILY")     changes one's family
//   app.autostart (a toggle)           starts the board at login, or no longer
// Every change of the board goes through `changed`, which saves it.
namespace board {

struct BoardMenuHooks {
    std::function<const BoardConfig&()> config;
    std::function<void(BoardConfig)> changed;
    // The person chose to remove the widget at the index.
    std::function<void(std::size_t)> removed;
    // The widgets the extension offers; an empty list when it cannot say, nothing while it
    // is being asked (the menu is refreshed when it has answered).
    std::function<std::optional<std::vector<WidgetKindInfo>>()> kinds;
    std::function<bool()> autostartEnabled;
    // Failures are one line for the log.
    std::function<std::optional<std::string>(bool on)> setAutostart;
};

class BoardMenu {
public:
    BoardMenu(GApplication* app, GtkWidget* anchor, BoardMenuHooks hooks);
    ~BoardMenu();
    BoardMenu(const BoardMenu&) = delete;
    BoardMenu& operator=(const BoardMenu&) = delete;

    // Opens the menu at (x, y) of `relativeTo`, about `widget` when the pointer is on one.
    void popup(std::optional<std::size_t> widget, GtkWidget* relativeTo, double x, double y);
    // The widgets on offer became known: an open menu shows them.
    void refresh();

private:
    GMenuModel* buildModel(std::optional<std::size_t> widget,
                           const std::optional<std::vector<WidgetKindInfo>>& kinds);
    void fill(std::optional<std::size_t> widget);
    static void onAdd(GSimpleAction* action, GVariant* parameter, void* self);
    static void onRemove(GSimpleAction* action, GVariant* parameter, void* self);
    static void onFamily(GSimpleAction* action, GVariant* parameter, void* self);
    static void onAutostart(GSimpleAction* action, GVariant* parameter, void* self);

    GApplication* app_;
    GtkWidget* anchor_;
    BoardMenuHooks hooks_;
    GtkWidget* popover_ = nullptr;
    std::optional<std::size_t> openFor_; // the widget the open menu is about
    GSimpleAction* family_ = nullptr;
    GSimpleAction* autostart_ = nullptr;
};

} // namespace board
