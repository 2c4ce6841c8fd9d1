/*
 * Keeps one GTK button per reachable target, with buttons_[i] standing for reading_.targets[i].
 * show() brings both lists up to date, either by renaming and moving the buttons it has or by
 * making new ones. GTK signals come back through static handlers, which look the button up by its
 * index and pass the matching target or frame to the hooks. Hooks may be empty, so each is tested
 * before it is called.
 */
#include "widgets/board/target_buttons.h"

#include "widgets/board/focus_order.h"

#include <algorithm>
#include <cmath>

namespace board {

namespace {

// Whole points around the frame: where a screen reader shows the button.
GdkRectangle placement(const host::Rect& frame) {
    // Rounds the edges outward rather than the width: x 10.6 with width 20 reaches 30.6, giving 10
    // to 31 and a width of 21. An empty frame still gets one point each way.
    const int x = static_cast<int>(std::floor(frame.x));
    const int y = static_cast<int>(std::floor(frame.y));
    const int right = static_cast<int>(std::ceil(frame.maxX()));
    const int bottom = static_cast<int>(std::ceil(frame.maxY()));
    return {x, y, std::max(right - x, 1), std::max(bottom - y, 1)};
}

} // namespace

TargetButtons::TargetButtons(GtkOverlay* group, Hooks hooks)
    : group_(group), hooks_(std::move(hooks)) {
    // The extra reference keeps the group alive until the destructor has taken the buttons out of
    // it.
    g_object_ref(group_);
}

TargetButtons::~TargetButtons() {
    removeButtons();
    g_object_unref(group_);
}

void TargetButtons::removeButtons() {
    for (GtkWidget* button : buttons_) {
        // Disconnected first, because taking out the focused button changes its focus, and the
        // handler would then run in the middle of this loop.
        g_signal_handlers_disconnect_by_data(button, this);
        // The overlay may have let go of the button already, for instance when it was torn down
        // first.
        if (gtk_widget_get_parent(button) == GTK_WIDGET(group_)) {
            gtk_overlay_remove_overlay(group_, button);
        }
        // Gives up the reference taken in show(), which holds whether or not the button still had
        // a parent.
        g_object_unref(button);
    }
    buttons_.clear();
}

void TargetButtons::show(const WidgetReading& reading) {
    // The flag makes the first call set the label even when it equals the empty one reading_
    // starts with.
    if (!labelled_ || reading.label != reading_.label) {
        gtk_accessible_update_property(GTK_ACCESSIBLE(group_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                       reading.label.c_str(), -1);
        labelled_ = true;
    }
    // Nothing to place anew, so the buttons stay untouched and focusMoved is not told.
    if (reading.targets == reading_.targets && buttons_.size() == reading.targets.size()) {
        reading_.label = reading.label;
        return;
    }
    if (buttons_.size() == reading.targets.size()) {
        // As many as before: the same buttons take the new names and places, so that the
        // window's widgets and their styles stay as they are (new ones would be styled in
        // the frames after, holding up what is painted next) and the focus stays put.
        reading_ = reading;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            place(buttons_[i], reading_.targets[i]);
        }
        // The focused button may have a new frame even though the focus did not move, so the
        // listener is told here too.
        if (hooks_.focusMoved) {
            hooks_.focusMoved();
        }
        return;
    }
    // Read before the buttons go, since the focus is lost with them.
    const std::optional<std::size_t> hadFocus = focused();
    reading_ = reading;
    removeButtons();
    for (const ReachableTarget& target : reading_.targets) {
        GtkWidget* button = gtk_button_new();
        gtk_widget_add_css_class(button, "tavlin-target");
        // The drawing below takes every pointer event and hit-tests it.
        gtk_widget_set_can_target(button, FALSE);
        gtk_widget_set_focus_on_click(button, FALSE);
        gtk_widget_set_halign(button, GTK_ALIGN_START);
        gtk_widget_set_valign(button, GTK_ALIGN_START);
        place(button, target);
        g_signal_connect(button, "clicked", G_CALLBACK(clicked), this);
        g_signal_connect(button, "state-flags-changed", G_CALLBACK(stateChanged), this);
        g_signal_connect(button, "notify::has-focus", G_CALLBACK(focusChanged), this);
        // Turns the new button's floating reference into one this list owns; the overlay takes its
        // own when the button is added.
        g_object_ref_sink(button);
        gtk_overlay_add_overlay(group_, button);
        buttons_.push_back(button);
    }
    if (hadFocus) {
        if (const std::optional<std::size_t> kept = keptFocus(*hadFocus, buttons_.size())) {
            // A list cut from four targets to two moves the focus from index 3 to index 1; an
            // emptied list leaves it nowhere.
            focus(*kept);
        }
    }
    if (hooks_.focusMoved) {
        hooks_.focusMoved();
    }
}

void TargetButtons::place(GtkWidget* button, const ReachableTarget& target) {
    const GdkRectangle at = placement(target.frame);
    gtk_widget_set_margin_start(button, at.x);
    gtk_widget_set_margin_top(button, at.y);
    gtk_widget_set_size_request(button, at.width, at.height);
    gtk_accessible_update_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   target.name.c_str(), -1);
    if (!target.description.empty()) {
        gtk_accessible_update_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                       target.description.c_str(), -1);
    } else {
        // A reused button would otherwise go on reading out the description of its previous
        // target.
        gtk_accessible_reset_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
    }
}

// A linear search by pointer; a widget that is not one of these buttons gives nothing.
std::optional<std::size_t> TargetButtons::indexOf(const GtkWidget* button) const {
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    if (found == buttons_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - buttons_.begin());
}

bool TargetButtons::owns(const GtkWidget* widget) const {
    return indexOf(widget).has_value();
}

std::optional<std::size_t> TargetButtons::focused() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (gtk_widget_has_focus(buttons_[i])) {
            return i;
        }
    }
    return std::nullopt;
}

void TargetButtons::focus(std::size_t index) {
    if (index < buttons_.size()) {
        gtk_widget_grab_focus(buttons_[index]);
    }
}

void TargetButtons::clicked(GtkButton* button, void* data) {
    auto* self = static_cast<TargetButtons*>(data);
    const std::optional<std::size_t> index = self->indexOf(GTK_WIDGET(button));
    if (!index || !self->hooks_.activated) {
        return;
    }
    // A copy: running the tap may show new targets in place of this one.
    const ReachableTarget target = self->reading_.targets[*index];
    self->hooks_.activated(target);
}

void TargetButtons::stateChanged(GtkWidget* button, GtkStateFlags before, void* data) {
    auto* self = static_cast<TargetButtons*>(data);
    const std::optional<std::size_t> index = self->indexOf(button);
    if (!index || !self->hooks_.pressed) {
        return;
    }
    const bool was = (before & GTK_STATE_FLAG_ACTIVE) != 0;
    const bool is = (gtk_widget_get_state_flags(button) & GTK_STATE_FLAG_ACTIVE) != 0;
    // The signal also comes for other flags, such as hover or focus; only a change of the active
    // flag counts as a press or release.
    if (was == is) {
        return;
    }
    const ReachableTarget& target = self->reading_.targets[*index];
    if (is && target.showsPressed) {
        self->hooks_.pressed(target.frame);
    } else if (!is) {
        // A release is told even for a target that does not show presses, which simply clears any
        // pressed frame.
        self->hooks_.pressed(std::nullopt);
    }
}

void TargetButtons::focusChanged(GObject*, GParamSpec*, void* data) {
    auto* self = static_cast<TargetButtons*>(data);
    if (self->hooks_.focusMoved) {
        self->hooks_.focusMoved();
    }
}

} // namespace board
