/*
 * Shows a BoardModel as a GTK window with one slot per widget, and turns clicks and keys into taps
 * on that model. rebuild makes all slots anew from the model; after that redraw compares
 * generation numbers and refreshes the slots that fell behind, and GTK calls draw to paint them.
 * Taps by pointer and by target button meet in runTap, which tells the model, redraws and then
 * calls a hook. Signal handlers hold raw pointers to the window object or to a slot, so the order
 * of teardown matters. Once GTK destroys the window closed_ is set, and rebuild, redraw, toast and
 * others check it before they touch widgets.
 */
#include "widgets/board/board_window.h"

#include "widgets/board/focus_order.h"
#include "widgets/board/focus_ring.h"
#include "widgets/board/target_buttons.h"
#include "widgets/board/widget_flow.h"
#include "widgets/board/widget_reading.h"
#include "widgets/board/work_area.h"
#include "widgets/layout/layout.h"

#include <adwaita.h>

#include <algorithm>

namespace board {

// One widget's place on the board. Its address is the user data of the drawing and click handlers,
// so slots are held by unique_ptr: growth of the vector must not move them.
struct BoardWindow::Slot {
    BoardWindow* owner = nullptr;
    // Position in the model, fixed when rebuild makes the slot. draw and refresh check it against
    // the model's size, in case the model has shrunk since.
    std::size_t index = 0;
    // The widget's accessible group: its drawing, and its targets' buttons laid over it.
    GtkWidget* group = nullptr;
    GtkWidget* area = nullptr;
    WidgetPicture picture;
    std::unique_ptr<TargetButtons> targets;
    // While the primary button is down over a button or link.
    std::optional<host::TapResult> pressHit;
    // Set by a pointer press and by the target buttons' pressed hook alike; draw fades this area
    // while it holds a value.
    std::optional<host::Rect> pressedFrame;
};

namespace {

// The widget's point under a position in the drawing area (which is exactly the widget).
host::Point widgetPoint(double x, double y) {
    return {x, y};
}

// The clamped value sets both the bitmap's pixels per point and the device scale in draw, so a
// factor out of range changes the sharpness and not the size.
int scaleOf(GtkWidget* widget) {
    return std::clamp(gtk_widget_get_scale_factor(widget), host::kMinScale, host::kMaxScale);
}

// The board's backdrop: white widgets on the window's near-white, or the dark widgets on its
// near-black grey, would lose their edges, so the board sits a step darker than either.
constexpr const char* kBackdropStyle = R"(
window.tavlin-board { background-color: #dcdce2; }
window.tavlin-board.dark { background-color: #08080a; }
button.tavlin-target, button.tavlin-target:hover, button.tavlin-target:active,
button.tavlin-target:focus, button.tavlin-target:focus-visible {
  background: none; border: none; box-shadow: none; outline: none; min-width: 0;
  min-height: 0; padding: 0; margin: 0; transition: none;
}
)";

// Runs once per process, as the style belongs to the display and not to one window. Without a
// display `added` stays false, so a later call tries again.
void addBackdropStyle() {
    static bool added = false;
    GdkDisplay* display = gdk_display_get_default();
    if (added || !display) {
        return;
    }
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kBackdropStyle, -1);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The display keeps its own reference to the provider.
    g_object_unref(provider);
    added = true;
}

// Around the widgets and between them, in points.
constexpr double kGap = 16;
// A first window shows rows up to two medium widgets wide (four small ones).
constexpr double kFirstRowWidth = 2 * 364 + kGap;

} // namespace

BoardWindow::BoardWindow(GtkApplication* app, BoardModel& model, BoardWindowHooks hooks,
                         std::optional<WindowSize> size)
    : model_(model), hooks_(std::move(hooks)) {
    GtkWidget* window = adw_application_window_new(app);
    window_ = GTK_WINDOW(window);
    // Kept until this object goes, even when the window is closed before: the handlers are
    // taken off objects that still exist.
    g_object_ref(window_);
    g_signal_connect_swapped(window, "destroy",
                             G_CALLBACK(+[](BoardWindow* self) { self->closed_ = true; }), this);
    gtk_window_set_title(window_, "Tavlin Widgets");
    // The installed hicolor theme's (share/icons), as the desktop entries name it.
    gtk_window_set_icon_name(window_, "app.tavlin.WidgetBoard");
    addBackdropStyle();
    gtk_widget_add_css_class(window, "tavlin-board");

    // kFirstRowWidth comes to 2 * 364 + 16 = 744 points.
    flow_ = widgetFlowNew(kGap, kFirstRowWidth);
    gtk_widget_set_margin_top(flow_, int(kGap));
    gtk_widget_set_margin_bottom(flow_, int(kGap));
    gtk_widget_set_margin_start(flow_, int(kGap));
    gtk_widget_set_margin_end(flow_, int(kGap));
    emptyHint_ = gtk_label_new("Right-click to add a widget");
    gtk_widget_add_css_class(emptyHint_, "dim-label");
    gtk_widget_set_size_request(emptyHint_, 364, 170);
    // The hint is a child of the flow beside the widgets' groups, and rebuild shows it only while
    // there are no slots.
    gtk_widget_set_parent(emptyHint_, flow_);

    // A press and drag on the board moves the window; a right-click on the background opens
    // the menu.
    GtkWidget* handle = gtk_window_handle_new();
    gtk_window_handle_set_child(GTK_WINDOW_HANDLE(handle), flow_);
    GtkGesture* click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), GDK_BUTTON_SECONDARY);
    // Right-clicks on a widget do not get here: the slot's own gesture, deeper in the tree, claims
    // them first.
    g_signal_connect(click, "pressed", G_CALLBACK(backgroundPressed), this);
    gtk_widget_add_controller(flow_, GTK_EVENT_CONTROLLER(click));
    // Never narrower than the widest widget; taller boards scroll.
    scroller_ = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    // A first window without a kept size takes the widgets' own size, which GTK keeps
    // within the monitor's work area.
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller_), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller_), TRUE);
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller_), handle);
    toasts_ = adw_toast_overlay_new();
    adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(toasts_), scroller_);
    adw_application_window_set_content(ADW_APPLICATION_WINDOW(window), toasts_);

    // The frame clock comes with the window's surface, so it can be fetched only once the window
    // is realized.
    g_signal_connect_swapped(window, "realize",
                             G_CALLBACK(+[](BoardWindow* self) { self->watchFrameClock(); }), this);
    // The ring shows once the keyboard moved the focus, and goes with the next click.
    g_signal_connect_swapped(window, "notify::focus-visible", G_CALLBACK(+[](BoardWindow* self) {
                                 // The ring is painted by draw, not by GTK, so a change of this
                                 // state needs a repaint of the drawings.
                                 for (const auto& slot : self->slots_) {
                                     gtk_widget_queue_draw(slot->area);
                                 }
                             }),
                             this);
    // Before GTK's own handling: Tab goes through the targets in reading order.
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(keyPressed), this);
    gtk_widget_add_controller(window, keys);
    // The slots come before the size and before the resize handlers, so that a first window
    // without a kept size can measure itself by its widgets.
    rebuild();
    chooseFirstSize(size);
    // Told from now on: the size chosen above is not the person's doing.
    auto onResized = +[](BoardWindow* self) {
        // Both dimensions share this handler, so a resize that changes both can call the hook
        // twice, each time with the full size.
        if (self->hooks_.resized && !self->closed_) {
            self->hooks_.resized(self->size());
        }
    };
    g_signal_connect_swapped(window, "notify::default-width", G_CALLBACK(onResized), this);
    g_signal_connect_swapped(window, "notify::default-height", G_CALLBACK(onResized), this);
}

// Without a kept size nothing is set and the content's natural size decides. With one, each
// dimension is limited by itself: 1600 by 900 kept, on a work area of 1280 by 1000, opens at 1280
// by 900.
void BoardWindow::chooseFirstSize(std::optional<WindowSize> kept) {
    if (!kept) {
        return;
    }
    double width = kept->width, height = kept->height;
    // Kept from a larger screen: no larger than this one's work area.
    if (const std::optional<host::Size> area = workAreaSize(GTK_WIDGET(window_))) {
        width = std::min(width, area->width);
        height = std::min(height, area->height);
    }
    gtk_window_set_default_size(window_, int(width), int(height));
}

// GTK updates the default size as the person resizes the window, so this is the size to keep for
// next time.
WindowSize BoardWindow::size() const {
    int width = 0, height = 0;
    gtk_window_get_default_size(window_, &width, &height);
    return {width, height};
}

// Handlers go first, then the references rebuild and the constructor took. close runs while the
// destroy handler is still connected, so closed_ is set by it as usual; the window's own handlers
// come off after that. The slots themselves are freed after this body, when the members go.
BoardWindow::~BoardWindow() {
    if (frameClock_) {
        g_signal_handlers_disconnect_by_data(frameClock_, this);
        g_object_unref(frameClock_);
    }
    // If the window was closed earlier, these references are what keep the area and group alive
    // for the disconnect.
    for (const auto& slot : slots_) {
        slot->targets.reset();
        g_signal_handlers_disconnect_by_data(slot->area, slot.get());
        g_object_unref(slot->area);
        g_object_unref(slot->group);
    }
    close();
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_unref(window_);
}

// Destroying the window emits "destroy", whose handler sets closed_, so a second call returns at
// once. The display is fetched first, while the window still belongs to it.
void BoardWindow::close() {
    if (closed_) {
        return;
    }
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    gtk_window_destroy(window_);
    // Sends the pending requests now, without waiting for another turn of the main loop, which may
    // not come when the program is ending.
    gdk_display_flush(display);
}

// A second realize finds the clock already held and adds no second handler, which would run
// afterPaint twice a frame.
void BoardWindow::watchFrameClock() {
    if (frameClock_) {
        return;
    }
    frameClock_ = gtk_widget_get_frame_clock(GTK_WIDGET(window_));
    if (!frameClock_) {
        return;
    }
    // Held so that the destructor can take the handler off even after the window has let go of its
    // clock.
    g_object_ref(frameClock_);
    g_signal_connect(frameClock_, "after-paint", G_CALLBACK(afterPaint), this);
}

// Replaces every slot, since adding, removing or moving a widget shifts the indexes the slots
// carry. For each old slot the target buttons go first, then the handlers, then the group leaves
// the flow, and our references go last, so each step works on objects that still exist.
void BoardWindow::rebuild() {
    for (const auto& slot : slots_) {
        slot->targets.reset();
        g_signal_handlers_disconnect_by_data(slot->area, slot.get());
        if (!closed_) {
            gtk_widget_unparent(slot->group);
        }
        g_object_unref(slot->area);
        g_object_unref(slot->group);
    }
    // Frees the slots whose addresses were given out as user data, so it comes after the loop
    // above.
    slots_.clear();
    if (closed_) {
        return;
    }
    for (std::size_t i = 0; i < model_.size(); ++i) {
        auto slot = std::make_unique<Slot>();
        slot->owner = this;
        slot->index = i;
        const host::Size size = host::familySize(model_.placed(i).family);
        // The drawing itself is not read: the group and its buttons say what it shows.
        slot->area = GTK_WIDGET(g_object_new(GTK_TYPE_DRAWING_AREA, "accessible-role",
                                             GTK_ACCESSIBLE_ROLE_PRESENTATION, nullptr));
        // The content size equals the family's size in points, which lets pointer positions in the
        // area serve as widget points without conversion.
        gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(slot->area),
                                           static_cast<int>(size.width));
        gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(slot->area),
                                            static_cast<int>(size.height));
        slot->group = GTK_WIDGET(
            g_object_new(GTK_TYPE_OVERLAY, "accessible-role", GTK_ACCESSIBLE_ROLE_GROUP, nullptr));
        // Keeps the group at the drawing's own width when the flow offers more; stretched, its
        // buttons could part from what is drawn.
        gtk_widget_set_halign(slot->group, GTK_ALIGN_START);
        gtk_overlay_set_child(GTK_OVERLAY(slot->group), slot->area);
        gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(slot->area), draw, slot.get(), nullptr);
        g_signal_connect(slot->area, "notify::scale-factor", G_CALLBACK(scaleChanged), slot.get());

        GtkGesture* click = gtk_gesture_click_new();
        // Zero means any button; the handlers sort out primary and secondary themselves.
        gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), 0);
        g_signal_connect(click, "pressed", G_CALLBACK(pressed), slot.get());
        g_signal_connect(click, "released", G_CALLBACK(released), slot.get());
        g_signal_connect(click, "cancel", G_CALLBACK(cancelled), slot.get());
        gtk_widget_add_controller(slot->area, GTK_EVENT_CONTROLLER(click));

        // The lambdas take the plain pointer because `slot` is moved into slots_ below; the Slot
        // it points to stays where it is.
        Slot* at = slot.get();
        slot->targets = std::make_unique<TargetButtons>(
            GTK_OVERLAY(slot->group),
            TargetButtons::Hooks{
                .activated = [this, at](const ReachableTarget& target) { runTap(*at, target.tap); },
                .pressed =
                    [at](std::optional<host::Rect> frame) {
                        at->pressedFrame = frame;
                        gtk_widget_queue_draw(at->area);
                    },
                .focusMoved = [at] { gtk_widget_queue_draw(at->area); },
            });

        gtk_widget_set_parent(slot->group, flow_);
        // References of our own, beside those of the parents. rebuild and the destructor give them
        // back.
        g_object_ref(slot->area);
        g_object_ref(slot->group);
        slots_.push_back(std::move(slot));
    }
    for (const auto& slot : slots_) {
        refresh(*slot);
    }
    gtk_widget_set_visible(emptyHint_, slots_.empty());
    redraw();
}

// Cheap to call when nothing changed: a slot whose picture already shows the model's generation is
// skipped.
void BoardWindow::redraw() {
    if (closed_) {
        return;
    }
    bool any = false;
    for (const auto& slot : slots_) {
        if (slot->picture.generation() != model_.generation(slot->index)) {
            // The new tree may have other targets in the same place, so a press begun on the old
            // one is forgotten and its release does nothing.
            slot->pressHit.reset();
            slot->pressedFrame.reset();
            refresh(*slot);
            gtk_widget_queue_draw(slot->area);
            any = true;
        }
    }
    if (any) {
        // Set but never cleared here: an earlier change still waiting for its frame must not be
        // lost. afterPaint clears it.
        redrawAsked_ = true;
    }
}

// Returns null once the window is closed. Otherwise the overlay owns the toast, and the pointer is
// borrowed. The button appears only when both its label and its action are given.
AdwToast* BoardWindow::toast(const std::string& text, const std::string& button,
                             const std::string& action, std::function<void()> dismissed) {
    if (closed_) {
        return nullptr;
    }
    // Markup is not read: the text is shown as it is.
    gchar* escaped = g_markup_escape_text(text.c_str(), -1);
    // The title is parsed as markup, so a bare ampersand or angle bracket in the text has to be
    // escaped first.
    AdwToast* toast = adw_toast_new(escaped);
    g_free(escaped);
    adw_toast_set_timeout(toast, 6);
    if (!button.empty() && !action.empty()) {
        adw_toast_set_button_label(toast, button.c_str());
        adw_toast_set_action_name(toast, action.c_str());
    }
    if (dismissed) {
        // Moved to the heap because the toast outlives this call. The closure's destroy callback
        // deletes it when the handler goes, whether or not "dismissed" was ever emitted.
        auto* held = new std::function<void()>(std::move(dismissed));
        g_signal_connect_data(
            toast, "dismissed",
            G_CALLBACK(+[](AdwToast*, std::function<void()>* run) { (*run)(); }), held,
            +[](gpointer run, GClosure*) { delete static_cast<std::function<void()>*>(run); },
            GConnectFlags(0));
    }
    adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(toasts_), toast);
    return toast;
}

// Brings one slot level with the model: the picture takes the current tree, and the buttons are
// made to match its layout. Without a layout the buttons stay as they were.
void BoardWindow::refresh(Slot& slot) {
    if (closed_ || slot.index >= model_.size()) {
        return;
    }
    const PlacedWidget& placed = model_.placed(slot.index);
    slot.picture.show(model_.shownTree(slot.index), model_.generation(slot.index), placed.family,
                      caches_);
    if (const host::LayoutTree* layout = slot.picture.layout()) {
        const std::string name = hooks_.widgetName ? hooks_.widgetName(placed.kind) : "";
        slot.targets->show(readWidget(*layout, name));
    }
}

// For a change of names alone. redraw would skip these slots, as their generation is unchanged,
// while refresh asks the hook for each name again.
void BoardWindow::relabel() {
    for (const auto& slot : slots_) {
        refresh(*slot);
    }
}

// The trees and layouts stay valid: draw passes appearance_ when it asks for a bitmap, so a
// repaint is enough. The "dark" class switches the backdrop to match.
void BoardWindow::setAppearance(host::Appearance appearance) {
    if (appearance == appearance_ || closed_) {
        return;
    }
    appearance_ = appearance;
    if (appearance == host::Appearance::dark) {
        gtk_widget_add_css_class(GTK_WIDGET(window_), "dark");
    } else {
        gtk_widget_remove_css_class(GTK_WIDGET(window_), "dark");
    }
    for (const auto& slot : slots_) {
        gtk_widget_queue_draw(slot->area);
    }
    redrawAsked_ = !slots_.empty();
}

// Paints in layers: the widget's bitmap, the fade of a pressed target, then the focus ring on top.
// It hands the picture the model's current tree itself, so a repaint GTK starts on its own is up
// to date too.
void BoardWindow::draw(GtkDrawingArea* area, cairo_t* cr, int, int, void* data) {
    auto* slot = static_cast<Slot*>(data);
    BoardWindow* self = slot->owner;
    if (slot->index >= self->model_.size()) {
        return;
    }
    slot->picture.show(self->model_.shownTree(slot->index), self->model_.generation(slot->index),
                       self->model_.placed(slot->index).family, self->caches_);
    const int scale = scaleOf(GTK_WIDGET(area));
    // At scale 2 a widget 364 points wide gets a bitmap 728 pixels wide, which the device scale
    // brings back to 364 units.
    cairo_surface_t* bitmap = slot->picture.bitmap(self->appearance_, scale, self->caches_);
    if (!bitmap) {
        return;
    }
    // The bitmap holds `scale` pixels per point: drawn pixel for pixel.
    cairo_surface_set_device_scale(bitmap, scale, scale);
    cairo_set_source_surface(cr, bitmap, 0, 0);
    cairo_paint(cr);
    if (slot->pressedFrame) {
        // Pressed: the button or link fades towards the widget's background.
        const host::Rgba back = host::widgetBackground(self->appearance_);
        const host::Rect& r = *slot->pressedFrame;
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        // At 0.55 the background covers a little over half: black on a white background becomes a
        // grey of 0.55.
        cairo_set_source_rgba(cr, back.red, back.green, back.blue, 0.55);
        cairo_fill(cr);
    }
    if (const std::optional<std::size_t> focused = slot->targets->focused();
        focused && gtk_window_get_focus_visible(self->window_)) {
        drawFocusRing(cr, slot->targets->target(*focused), slot->picture.size(), self->appearance_);
    }
    // Reached only when a bitmap was painted; the early returns above leave the earlier time
    // standing.
    self->lastDrawn_ = g_get_monotonic_time();
}

// Runs after every frame, but reports only frames that follow a change asked for here. Several
// changes before one frame give one call. The flag is cleared before the hook runs, so a redraw
// the hook asks for counts towards the next frame.
void BoardWindow::afterPaint(GdkFrameClock*, void* data) {
    auto* self = static_cast<BoardWindow*>(data);
    if (!self->redrawAsked_) {
        return;
    }
    self->redrawAsked_ = false;
    if (self->hooks_.presented) {
        self->hooks_.presented();
    }
}

void BoardWindow::scaleChanged(GObject*, GParamSpec*, void* data) {
    auto* slot = static_cast<Slot*>(data);
    // A repaint is enough, as draw reads the scale factor afresh.
    gtk_widget_queue_draw(slot->area);
}

void BoardWindow::pressed(GtkGestureClick* gesture, int, double x, double y, void* data) {
    auto* slot = static_cast<Slot*>(data);
    BoardWindow* self = slot->owner;
    const unsigned button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
    if (button == GDK_BUTTON_SECONDARY) {
        // Claimed so that the gesture on the flow behind does not open the board's menu as well.
        gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
        if (self->hooks_.menu) {
            self->hooks_.menu(slot->index, slot->area, x, y);
        }
        return;
    }
    if (button != GDK_BUTTON_PRIMARY) {
        return;
    }
    // Claimed so that a press on a widget does not begin a drag of the window through the handle
    // around the flow.
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    // Asked for separately because they serve different steps: released compares the hit, while
    // draw needs the frame.
    slot->pressHit = slot->picture.hit(widgetPoint(x, y));
    slot->pressedFrame = slot->picture.targetFrame(widgetPoint(x, y));
    if (slot->pressedFrame) {
        gtk_widget_queue_draw(slot->area);
    }
}

void BoardWindow::released(GtkGestureClick* gesture, int, double x, double y, void* data) {
    auto* slot = static_cast<Slot*>(data);
    BoardWindow* self = slot->owner;
    const unsigned button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
    if (button != GDK_BUTTON_PRIMARY || !slot->pressHit) {
        return;
    }
    // Copied before the reset. The press state is cleared ahead of the comparison, so a release
    // away from the target lifts the fade too, though it makes no tap.
    const host::TapResult atPress = *slot->pressHit;
    const bool hadFrame = slot->pressedFrame.has_value();
    slot->pressHit.reset();
    slot->pressedFrame.reset();
    if (hadFrame) {
        gtk_widget_queue_draw(slot->area);
    }
    // A tap is a press and a release on the same target.
    if (slot->picture.hit(widgetPoint(x, y)) != atPress) {
        return;
    }
    self->runTap(*slot, atPress);
}

// The one way to the model for pointer taps and button activations. The time is taken before the
// model acts, so a delay measured from it includes the model's work; the hook comes last, once
// changes already made are queued for painting.
void BoardWindow::runTap(Slot& slot, const host::TapResult& hit) {
    lastTapped_ = g_get_monotonic_time();
    model_.tap(slot.index, hit);
    redraw();
    if (hooks_.tapped) {
        hooks_.tapped();
    }
}

// Where the widget's top left corner lies on the window's surface. There is no answer for a closed
// window, an index past the end or a widget not on screen.
std::optional<host::Point> BoardWindow::widgetOrigin(std::size_t index) const {
    if (closed_ || index >= slots_.size() || !gtk_widget_get_mapped(slots_[index]->area)) {
        return std::nullopt;
    }
    GtkNative* native = gtk_widget_get_native(slots_[index]->area);
    double x = 0, y = 0, sx = 0, sy = 0;
    if (!native ||
        !gtk_widget_translate_coordinates(slots_[index]->area, GTK_WIDGET(native), 0, 0, &x, &y)) {
        return std::nullopt;
    }
    gtk_native_get_surface_transform(native, &sx, &sy);
    // The surface can reach beyond the window widget, as with client-side shadows. A widget at 16,
    // 16 in the window with an offset of 20, 20 lies at 36, 36 on the surface.
    return host::Point{x + sx, y + sy};
}

// Null when the focus is nowhere or on something other than a slot's target buttons.
BoardWindow::Slot* BoardWindow::focusedSlot() const {
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(window_));
    for (const auto& slot : slots_) {
        if (focus && slot->targets->owns(focus)) {
            return slot.get();
        }
    }
    return nullptr;
}

// Gathers how many targets each widget has and where the focus is, and leaves the choice to
// nextFocus. When that gives nothing the focus stays put.
void BoardWindow::moveFocus(bool forward) {
    std::vector<std::size_t> counts;
    std::optional<FocusPosition> from;
    // The focus GTK gives the window when it opens shows no ring: the first Tab starts at the
    // first target (Shift+Tab at the last), where the person can see it.
    const bool shown = gtk_window_get_focus_visible(window_);
    for (const auto& slot : slots_) {
        if (const std::optional<std::size_t> focused = slot->targets->focused(); focused && shown) {
            // counts holds one entry for each slot already passed, so its size is this slot's
            // index: 2 at the third slot.
            from = FocusPosition{counts.size(), *focused};
        }
        counts.push_back(slot->targets->size());
    }
    if (const std::optional<FocusPosition> to = nextFocus(counts, from, forward)) {
        slots_[to->widget]->targets->focus(to->target);
        // Moving the focus from code does not by itself show the ring, and draw paints it only in
        // this state.
        gtk_window_set_focus_visible(window_, TRUE);
    }
}

// Runs in the capture phase, so TRUE keeps a key from the focused button and from GTK's own
// handling, and FALSE lets it through.
gboolean BoardWindow::keyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state,
                                 void* data) {
    auto* self = static_cast<BoardWindow*>(data);
    // Not while the focus is in the menu: its items keep their own keys.
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(self->window_));
    if (focus && gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER)) {
        return FALSE;
    }
    Slot* slot = self->focusedSlot();
    const bool shift = (state & GDK_SHIFT_MASK) != 0;
    // Combinations with Control, Alt or Super are passed on, so Control+Tab does not move between
    // targets.
    const bool other = (state & (GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_SUPER_MASK)) != 0;
    if (other) {
        return FALSE;
    }
    if (keyval == GDK_KEY_Tab || keyval == GDK_KEY_KP_Tab || keyval == GDK_KEY_ISO_Left_Tab) {
        // Shift+Tab can arrive as ISO_Left_Tab, so either sign means backwards. The key is
        // consumed even when there is no target to go to.
        self->moveFocus(!shift && keyval != GDK_KEY_ISO_Left_Tab);
        return TRUE;
    }
    if (keyval == GDK_KEY_Menu || (shift && keyval == GDK_KEY_F10)) {
        if (!self->hooks_.menu) {
            return TRUE;
        }
        if (!slot) {
            // With no target focused, the board's own menu opens at the flow's top left corner.
            self->hooks_.menu(std::nullopt, self->flow_, 0, 0);
            return TRUE;
        }
        const std::size_t focused = slot->targets->focused().value_or(0);
        const host::Rect& frame = slot->targets->target(focused).frame;
        // The keyboard has no pointer position, so the menu opens at the middle of the focused
        // target: a frame at x 10 with width 100 gives 60.
        self->hooks_.menu(slot->index, slot->area, frame.x + frame.width / 2,
                          frame.y + frame.height / 2);
        return TRUE;
    }
    return FALSE;
}

// The press ended without a release of its own, so it makes no tap. The repaint is decided before
// the reset, which clears the frame it depends on.
void BoardWindow::cancelled(GtkGesture*, GdkEventSequence*, void* data) {
    auto* slot = static_cast<Slot*>(data);
    if (slot->pressedFrame) {
        gtk_widget_queue_draw(slot->area);
    }
    slot->pressHit.reset();
    slot->pressedFrame.reset();
}

void BoardWindow::backgroundPressed(GtkGestureClick*, int, double x, double y, void* data) {
    auto* self = static_cast<BoardWindow*>(data);
    if (self->hooks_.menu) {
        // An index of nullopt tells the hook that the menu is for the board and not for one
        // widget.
        self->hooks_.menu(std::nullopt, self->flow_, x, y);
    }
}

} // namespace board
