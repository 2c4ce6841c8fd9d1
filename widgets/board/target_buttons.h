#pragma once

#include "widgets/board/widget_reading.h"

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <vector>

// One widget's accessible objects on the board. The widget is a group whose label reads what
// it shows; each of its reachable targets is a GTK button laid over the drawing at the
// target's frame, named for what it does. The buttons draw nothing and take no pointer
// events (the drawing below hit-tests those): they exist for the keyboard focus and the
// accessibility tree, and GTK's button gives both their usual behaviour. Return or Space
// presses the focused one and its release runs it, the accessibility action "click" presses
// it for a moment and runs it; either way `activated` is told once, and `pressed` tells when
// to draw it pressed.
//
// Plain GTK buttons rather than an accessible object of our own: GTK 4.8 keeps the interface
// for an accessible that is not a widget private (it opens in 4.10), and its accessibility
// bridge gives the "click" action to buttons only.
namespace board {

class TargetButtons {
public:
    struct Hooks {
        std::function<void(const ReachableTarget& target)> activated;
        // The frame to draw pressed, or none when the press is over.
        std::function<void(std::optional<host::Rect> frame)> pressed;
        // The keyboard focus came to one of the buttons or left it.
        std::function<void()> focusMoved;
    };

    // `group` holds the widget's drawing as its child; the buttons become its overlays.
    TargetButtons(GtkOverlay* group, Hooks hooks);
    ~TargetButtons();
    TargetButtons(const TargetButtons&) = delete;
    TargetButtons& operator=(const TargetButtons&) = delete;

    // Labels the group and places a button per target. Buttons are made again only when the
    // targets changed; the focus then stays at the same place in the list (the last one when
    // it got shorter).
    void show(const WidgetReading& reading);

    std::size_t size() const { return buttons_.size(); }
    const ReachableTarget& target(std::size_t index) const { return reading_.targets[index]; }
    // The target holding the keyboard focus.
    std::optional<std::size_t> focused() const;
    void focus(std::size_t index);
    bool owns(const GtkWidget* widget) const;

private:
    static void clicked(GtkButton* button, void* self);
    static void stateChanged(GtkWidget* button, GtkStateFlags before, void* self);
    static void focusChanged(GObject* button, GParamSpec* spec, void* self);
    std::optional<std::size_t> indexOf(const GtkWidget* button) const;
    // Puts the button over the target's frame, named after it.
    static void place(GtkWidget* button, const ReachableTarget& target);
    void removeButtons();

    GtkOverlay* group_;
    Hooks hooks_;
    WidgetReading reading_;
    bool labelled_ = false;
    std::vector<GtkWidget*> buttons_;
};

} // namespace board
