#pragma once

#include "widgets/board/board_file.h"
#include "widgets/board/board_model.h"
#include "widgets/board/widget_picture.h"
#include "widgets/paint/colours.h"
#include "widgets/paint/raster/render_caches.h"

#include <adwaita.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The board's window: one drawing area per placed widget, each showing the renderer's
// bitmap of its widget at the monitor's scale factor, flowing into as many columns as the
// window's width holds and scrolling when they are taller than the window; presses show a
// pressed state and releases run taps; a right-click opens the board's menu. The window can
// be resized; its first size is the one kept in the board file, else one that shows the
// widgets two medium ones wide, never more than the monitor's work area.
// Each widget is an accessible group with a button per target over its drawing
// (TargetButtons): Tab and Shift+Tab move the focus through every widget's targets in reading
// order, the board draws the focus ring, Return or Space runs the focused one as a click
// would, and the Menu key or Shift+F10 opens the menu of the widget holding the focus.
namespace board {

struct BoardWindowHooks {
    // After a tap ran (the shown trees and the next moment may have changed).
    std::function<void()> tapped;
    // The right-click menu, for the widget under the pointer (none: the background).
    std::function<void(std::optional<std::size_t> widget, GtkWidget* relativeTo, double x,
                       double y)>
        menu;
    // Each painted frame after a redraw was asked for, for the trace.
    std::function<void()> presented;
    // The extension's name for a kind of widget ("To-dos"), read first in its label; empty
    // while not known.
    std::function<std::string(const std::string& kind)> widgetName;
    // The person resized the window (in points); called again with every step.
    std::function<void(WindowSize)> resized;
};

class BoardWindow {
public:
    // `size`: the one the window had, else none.
    BoardWindow(GtkApplication* app, BoardModel& model, BoardWindowHooks hooks,
                std::optional<WindowSize> size = std::nullopt);
    ~BoardWindow();
    BoardWindow(const BoardWindow&) = delete;
    BoardWindow& operator=(const BoardWindow&) = delete;

    GtkWindow* window() const { return window_; }
    // Takes the window off the screen now (nothing when the person closed it already).
    void close();
    // What the widgets sit in; the menu points into it.
    GtkWidget* content() const { return flow_; }
    // The window's size now, in points.
    WindowSize size() const;
    // The placed widgets changed: one drawing area each again.
    void rebuild();
    // Something shown may have changed: draws again what did.
    void redraw();
    // The names of the kinds of widget became known: every label is made again.
    void relabel();
    void setAppearance(host::Appearance appearance);
    // A toast at the foot of the window; with `button`, a button on it that activates the
    // application's `action` ("app.NAME"), and `dismissed` runs when the toast goes. The
    // toast is the overlay's (nothing once the window is closed).
    AdwToast* toast(const std::string& text, const std::string& button = {},
                    const std::string& action = {}, std::function<void()> dismissed = {});
    host::Appearance appearance() const { return appearance_; }
    // When the last widget was drawn (GLib's monotonic clock, microseconds); for the trace.
    std::int64_t lastDrawn() const { return lastDrawn_; }
    // When the last tap was let go of (the same clock); for the trace.
    std::int64_t lastTapped() const { return lastTapped_; }
    // Where widget `index` sits in the window's surface, in points; nothing before it is
    // shown. For the trace.
    std::optional<host::Point> widgetOrigin(std::size_t index) const;

private:
    struct Slot;
    static void draw(GtkDrawingArea* area, cairo_t* cr, int width, int height, void* slot);
    static void pressed(GtkGestureClick* gesture, int presses, double x, double y, void* slot);
    static void released(GtkGestureClick* gesture, int presses, double x, double y, void* slot);
    static void cancelled(GtkGesture* gesture, GdkEventSequence* sequence, void* slot);
    static void backgroundPressed(GtkGestureClick* gesture, int presses, double x, double y,
                                  void* self);
    static void afterPaint(GdkFrameClock* clock, void* self);
    static void scaleChanged(GObject* object, GParamSpec* spec, void* slot);
    static gboolean keyPressed(GtkEventControllerKey* keys, guint keyval, guint keycode,
                               GdkModifierType state, void* self);
    void watchFrameClock();
    // Lays the widget's shown tree out (when it changed) and places its targets.
    void refresh(Slot& slot);
    // What a tap, a click or a key on a target hit runs.
    void runTap(Slot& slot, const host::TapResult& hit);
    // The slot whose target holds the keyboard focus, or nothing.
    Slot* focusedSlot() const;
    void moveFocus(bool forward);
    void chooseFirstSize(std::optional<WindowSize> kept);

    BoardModel& model_;
    BoardWindowHooks hooks_;
    GtkWindow* window_ = nullptr;
    GtkWidget* toasts_ = nullptr;
    GtkWidget* scroller_ = nullptr;
    GtkWidget* flow_ = nullptr;
    GtkWidget* emptyHint_ = nullptr;
    GdkFrameClock* frameClock_ = nullptr;
    // Destroyed (closed by the person, or by close()); the objects above stay ours to free.
    bool closed_ = false;
    bool redrawAsked_ = false;
    std::int64_t lastDrawn_ = 0;
    std::int64_t lastTapped_ = 0;
    host::Appearance appearance_ = host::Appearance::light;
    // What the renderer keeps between the board's pictures, for the window's life.
    host::RenderCaches caches_;
    std::vector<std::unique_ptr<Slot>> slots_;
};

} // namespace board
