#include "widgets/board/board_run.h"

#include "widgets/board/autostart.h"
#include "widgets/board/board_menu.h"
#include "widgets/board/board_model.h"
#include "widgets/board/board_window.h"
#include "widgets/board/file_watch.h"
#include "widgets/board/url_launch.h"
#include "widgets/board/wall_clock_timer.h"
#include "widgets/board/worker_runner.h"

#include <adwaita.h>
#include <glib-unix.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace board {

namespace {

void logLine(const std::string& line) {
    std::fprintf(stderr, "tavlin-widget-host board: %s\n", line.c_str());
    std::fflush(stderr);
}

// With TAVLIN_BOARD_TRACE_FD set, one line per change the board painted, in GLib's
// monotonic microseconds: when the first file event came, when the burst was over, when the
// extension had answered, when the widgets were drawn and when the frame was presented
// ("board-trace ..."); after a tap, when it was let go of, when the extension had answered
// the reload after its intent, drawn and presented ("board-tap-trace release= perform= extension=
// drawn= present=", perform: when the intent's run came back); and once, where the first widget
// sits in the window ("board-trace-widget x=X y=Y", in points).
std::FILE* traceStream() {
    const char* fd = std::getenv("TAVLIN_BOARD_TRACE_FD");
    if (!fd || !*fd) {
        return nullptr;
    }
    return fdopen(std::atoi(fd), "w");
}

// How long a resize has to have stopped before the size is saved.
constexpr unsigned kSizeSaveDelayMs = 500;

// Everything the running board holds; made on the application's first activation.
struct Board {
    Board(GtkApplication* application, const BoardOptions& chosen, TimelineSource& timelines)
        : app(application), options(chosen), source(timelines),
          model(
              source, runner, platform::systemNow, logLine, launchURL, [this] { answered(); },
              [this](const std::string& message) {
                  if (window) {
                      window->toast(message);
                  }
              }),
          timer([this](WallClockTimer::Reason reason) {
              model.clockMoved(reason == WallClockTimer::Reason::clockSet);
              changed();
          }) {
        BoardConfig config;
        if (!options.widgets.empty()) {
            config.widgets = options.widgets;
        } else {
            const std::string path = boardFilePath();
            LoadedBoard loaded = loadBoard(path);
            if (loaded.state == BoardFileState::broken) {
                // The person's board may still be read by hand: kept aside, never lost.
                if (auto kept = keepBrokenBoard(path); !kept) {
                    logLine(*loaded.problem + "; " + kept.error() +
                            "; left as it is, starting from the default board without saving");
                    saving = false;
                } else {
                    logLine(*loaded.problem + "; kept as " + brokenBoardPath(path) +
                            ", starting again from the default board");
                    if (auto saved = saveBoard(path, loaded.config); !saved) {
                        logLine(saved.error());
                    }
                }
            } else if (loaded.state == BoardFileState::leftAlone) {
                logLine(*loaded.problem +
                        "; left alone, starting from the default board without saving");
                saving = false;
            }
            config = std::move(loaded.config);
            windowSize = loaded.window;
            fromFile = true;
        }
        trace = traceStream();
        model.setConfig(std::move(config));
        window = std::make_unique<BoardWindow>(
            app, model,
            BoardWindowHooks{
                .tapped =
                    [this] {
                        if (trace) {
                            tapTrace = {window->lastTapped(), 0, 0};
                            tapTracing = true;
                            tracing = false;
                        }
                        changed();
                    },
                .menu = [this](std::optional<std::size_t> widget, GtkWidget* relativeTo, double x,
                               double y) { openMenu(widget, relativeTo, x, y); },
                .presented = [this] { presented(); },
                .widgetName = [this](const std::string& kind) { return widgetName(kind); },
                .resized = [this](WindowSize size) { resized(size); },
            },
            windowSize);
        menu = std::make_unique<BoardMenu>(
            G_APPLICATION(app), window->content(),
            BoardMenuHooks{
                .config = [this]() -> const BoardConfig& { return model.config(); },
                .changed = [this](BoardConfig next) { choose(std::move(next)); },
                .removed = [this](std::size_t index) { remove(index); },
                .kinds = [this] { return widgetKinds(); },
                .autostartEnabled = [] { return autostartEnabled(); },
                .setAutostart = [this](bool on) -> std::optional<std::string> {
                    auto set = setAutostart(on, this->options.hostPath);
                    if (set) {
                        return std::nullopt;
                    }
                    logLine(set.error());
                    return set.error();
                },
            });

        undoRemove = g_simple_action_new("undo-remove", nullptr);
        g_simple_action_set_enabled(undoRemove, FALSE);
        g_signal_connect_swapped(undoRemove, "activate",
                                 G_CALLBACK(+[](Board* self) { self->undoRemoval(); }), this);
        g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(undoRemove));

        AdwStyleManager* style = adw_style_manager_get_default();
        g_signal_connect_swapped(style, "notify::dark",
                                 G_CALLBACK(+[](Board* self) { self->followAppearance(); }), this);
        followAppearance();

        watchContainer();
        if (std::optional<std::string> program = source.programPath()) {
            programWatch = std::make_unique<FileWatch>(*program, [this] {
                kinds.reset();
                kindsAsking = false;
                ++kindsTicket; // an answer of the program before is not taken
                watchContainer();
                reload(nullptr);
            });
        }
        // A new time zone moves the next midnight: the timelines are made again.
        zoneWatch = std::make_unique<FileWatch>("/etc/localtime", [this] { reload(nullptr); });
        timer.arm(model.nextWake());
        gtk_window_present(window->window());
        // Known before the menu is first opened; a failure is said when it is.
        askKinds(/*quiet=*/true);
    }

    ~Board() {
        g_signal_handlers_disconnect_by_data(adw_style_manager_get_default(), this);
        if (sizeSave) {
            g_source_remove(sizeSave);
            saveSize();
        }
        // The window goes at once; requests still running end within their wait, and their
        // answers are dropped.
        window->close();
        runner.shutdown();
        // After the window: its toasts may tell of their going.
        g_signal_handlers_disconnect_by_data(undoRemove, this);
        g_action_map_remove_action(G_ACTION_MAP(app), "undo-remove");
        g_object_unref(undoRemove);
    }

    void followAppearance() {
        const bool dark = adw_style_manager_get_dark(adw_style_manager_get_default());
        window->setAppearance(dark ? host::Appearance::dark : host::Appearance::light);
    }

    void watchContainer() {
        const std::optional<std::string> folder = source.containerFolder();
        if (folder == containerFolder && (containerWatch || !folder)) {
            return;
        }
        containerFolder = folder;
        containerWatch.reset();
        if (folder) {
            containerWatch = std::make_unique<FileWatch>(*folder + "/widgets.json",
                                                         [this] { reload(containerWatch.get()); });
        }
    }

    void reload(const FileWatch* from) {
        if (trace && from) {
            traced = {from->burstStart(), g_get_monotonic_time(), 0};
            tracing = false;
            traceAnswer = true;
        }
        if (from && from == containerWatch.get()) {
            model.containerChanged();
        } else {
            model.reloadAll();
        }
        changed();
    }

    // An answer of the extension's was taken in.
    void answered() {
        // The intent's answer comes first (its reload then waits), the widgets' after it.
        if (tapTracing && tapTrace[1] == 0 && model.waiting() > 0) {
            tapTrace[1] = g_get_monotonic_time();
        } else if (tapTracing && tapTrace[1] != 0 && tapTrace[2] == 0 && model.waiting() == 0) {
            tapTrace[2] = g_get_monotonic_time();
        }
        if (traceAnswer && model.waiting() == 0) {
            traced[2] = g_get_monotonic_time();
            traceAnswer = false;
            tracing = true;
        }
        changed();
    }

    // What is shown may have changed: draw it, and sleep until the next moment.
    void changed() {
        window->redraw();
        timer.arm(model.nextWake());
    }

    void presented() {
        if (trace && !originTraced) {
            if (const std::optional<host::Point> origin = window->widgetOrigin(0)) {
                originTraced = true;
                std::fprintf(trace, "board-trace-widget x=%g y=%g\n", origin->x, origin->y);
                std::fflush(trace);
            }
        }
        if (trace && tapTracing && tapTrace[2] != 0) {
            tapTracing = false;
            std::fprintf(trace,
                         "board-tap-trace release=%lld perform=%lld extension=%lld drawn=%lld "
                         "present=%lld\n",
                         static_cast<long long>(tapTrace[0]), static_cast<long long>(tapTrace[1]),
                         static_cast<long long>(tapTrace[2]),
                         static_cast<long long>(window->lastDrawn()),
                         static_cast<long long>(g_get_monotonic_time()));
            std::fflush(trace);
        }
        if (!trace || !tracing) {
            return;
        }
        tracing = false;
        std::fprintf(trace,
                     "board-trace notice=%lld quiet=%lld extension=%lld drawn=%lld "
                     "present=%lld\n",
                     static_cast<long long>(traced[0]), static_cast<long long>(traced[1]),
                     static_cast<long long>(traced[2]), static_cast<long long>(window->lastDrawn()),
                     static_cast<long long>(g_get_monotonic_time()));
        std::fflush(trace);
    }

    // The person's board keeps the window's size, saved once the resizing has stopped; a
    // board of --widget leaves the file alone.
    void resized(WindowSize size) {
        if (!fromFile || size == windowSize) {
            return;
        }
        windowSize = size;
        if (sizeSave) {
            g_source_remove(sizeSave);
        }
        sizeSave = g_timeout_add(
            kSizeSaveDelayMs,
            +[](gpointer self) -> gboolean {
                static_cast<Board*>(self)->sizeSave = 0;
                static_cast<Board*>(self)->saveSize();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    void saveSize() {
        if (!saving) {
            return;
        }
        if (auto saved = saveBoard(boardFilePath(), model.config(), windowSize); !saved) {
            logLine(saved.error());
        }
    }

    void choose(BoardConfig next) {
        if (saving) {
            if (auto saved = saveBoard(boardFilePath(), next, windowSize); !saved) {
                logLine(saved.error());
            }
        }
        model.setConfig(std::move(next));
        window->rebuild();
        timer.arm(model.nextWake());
    }

    // Taken off the board at once; the toast's Undo puts it back where it was (or at the end,
    // should the board have shrunk meanwhile).
    void remove(std::size_t index) {
        BoardConfig next = model.config();
        if (index >= next.widgets.size()) {
            return;
        }
        const PlacedWidget gone = next.widgets[index];
        next.widgets.erase(next.widgets.begin() + static_cast<std::ptrdiff_t>(index));
        choose(std::move(next));
        std::string name = gone.kind;
        if (kinds) {
            for (const WidgetKindInfo& kind : *kinds) {
                if (kind.kind == gone.kind) {
                    name = kind.displayName;
                }
            }
        }
        removal = Removal{gone, index, ++removals};
        g_simple_action_set_enabled(undoRemove, TRUE);
        removalToast = window->toast("“" + name + "” removed", "Undo", "app.undo-remove",
                                     [this, ticket = removals] {
                                         // Gone unused; a later removal has a toast of its own.
                                         if (removal && removal->ticket == ticket) {
                                             removal.reset();
                                             removalToast = nullptr;
                                             g_simple_action_set_enabled(undoRemove, FALSE);
                                         }
                                     });
    }

    void undoRemoval() {
        if (!removal) {
            return;
        }
        BoardConfig back = model.config();
        const std::size_t at = std::min(removal->index, back.widgets.size());
        back.widgets.insert(back.widgets.begin() + static_cast<std::ptrdiff_t>(at),
                            removal->widget);
        removal.reset();
        g_simple_action_set_enabled(undoRemove, FALSE);
        // Undone from elsewhere than its button: the toast has nothing left to offer.
        if (AdwToast* toast = std::exchange(removalToast, nullptr)) {
            adw_toast_dismiss(toast);
        }
        choose(std::move(back));
    }

    // What the menu offers to add: nothing while the extension is being asked, an empty
    // list when it did not say.
    std::optional<std::vector<WidgetKindInfo>> widgetKinds() const {
        if (kinds) {
            return kinds;
        }
        if (kindsAsking) {
            return std::nullopt;
        }
        return std::vector<WidgetKindInfo>{};
    }

    void openMenu(std::optional<std::size_t> widget, GtkWidget* relativeTo, double x, double y) {
        // Not known yet, or the extension did not say last time: asked now, and the open
        // menu shows them once it has answered.
        if (!kinds && !kindsAsking) {
            askKinds(/*quiet=*/false);
        }
        menu->popup(widget, relativeTo, x, y);
    }

    std::string widgetName(const std::string& kind) const {
        if (kinds) {
            for (const WidgetKindInfo& info : *kinds) {
                if (info.kind == kind) {
                    return info.displayName;
                }
            }
        }
        return {};
    }

    void askKinds(bool quiet) {
        kindsAsking = true;
        const std::uint64_t ticket = ++kindsTicket;
        TimelineSource& from = source;
        runner.submit(
            "bundle", RequestRunner::Queue::newest,
            [this, &from, quiet, ticket]() -> RequestRunner::Finish {
                auto answer =
                    std::make_shared<platform::Result<std::vector<WidgetKindInfo>, std::string>>(
                        from.widgets());
                return [this, answer, quiet, ticket] {
                    if (ticket != kindsTicket) {
                        return;
                    }
                    kindsAsking = false;
                    if (*answer) {
                        kinds = std::move(*answer).value();
                    } else if (!quiet) {
                        logLine("the widgets on offer are not known: " + answer->error());
                    }
                    menu->refresh();
                    window->relabel();
                };
            });
    }

    GtkApplication* app;
    const BoardOptions& options;
    TimelineSource& source;
    // Every request to the extension runs here, off the window's thread.
    WorkerRunner runner;
    BoardModel model;
    WallClockTimer timer;
    std::unique_ptr<BoardWindow> window;
    std::unique_ptr<BoardMenu> menu;
    std::optional<std::string> containerFolder;
    std::unique_ptr<FileWatch> containerWatch;
    std::unique_ptr<FileWatch> programWatch;
    std::unique_ptr<FileWatch> zoneWatch;
    std::optional<std::vector<WidgetKindInfo>> kinds;
    // The widget last removed, while its toast offers to put it back (app.undo-remove).
    struct Removal {
        PlacedWidget widget;
        std::size_t index = 0;
        std::uint64_t ticket = 0;
    };
    std::optional<Removal> removal;
    AdwToast* removalToast = nullptr; // the overlay's, while `removal` is set
    std::uint64_t removals = 0;
    GSimpleAction* undoRemove = nullptr;
    bool kindsAsking = false;
    std::uint64_t kindsTicket = 0;
    // Read from the board file, then the window's as the person resized it.
    std::optional<WindowSize> windowSize;
    bool fromFile = false;
    // False when the board file is not one to replace (a FIFO, a device, unreadable).
    bool saving = true;
    unsigned sizeSave = 0;
    std::FILE* trace = nullptr;
    bool traceAnswer = false;
    bool tracing = false;
    std::array<std::int64_t, 3> traced = {0, 0, 0};
    bool tapTracing = false;
    bool originTraced = false;
    std::array<std::int64_t, 3> tapTrace = {0, 0, 0};
};

struct RunState {
    const BoardOptions* options;
    TimelineSource* source;
    std::unique_ptr<Board> board;
};

void activate(GtkApplication* app, RunState* state) {
    if (state->board) {
        gtk_window_present(state->board->window->window());
        return;
    }
    state->board = std::make_unique<Board>(app, *state->options, *state->source);
}

} // namespace

platform::Result<BoardOptions, std::string> parseBoardArguments(std::span<const std::string> args) {
    BoardOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--widget") {
            if (i + 1 >= args.size()) {
                return platform::Err{std::string("board: --widget needs KIND:FAMILY")};
            }
            value = args[++i];
        } else if (arg.starts_with("--widget=")) {
            value = arg.substr(9);
        } else {
            return platform::Err{"board: unknown argument " + arg};
        }
        const std::optional<PlacedWidget> widget = parsePlacedWidget(value);
        if (!widget) {
            return platform::Err{"board: --widget " + value +
                                 " is not KIND:FAMILY (small, medium or large)"};
        }
        options.widgets.push_back(*widget);
    }
    return options;
}

std::optional<std::string> unofferedWidget(std::span<const PlacedWidget> asked,
                                           std::span<const WidgetKindInfo> offered) {
    for (const PlacedWidget& widget : asked) {
        const auto kind =
            std::find_if(offered.begin(), offered.end(),
                         [&](const WidgetKindInfo& k) { return k.kind == widget.kind; });
        if (kind != offered.end() && std::find(kind->families.begin(), kind->families.end(),
                                               widget.family) != kind->families.end()) {
            continue;
        }
        std::string known;
        for (const WidgetKindInfo& k : offered) {
            known += known.empty() ? "" : ", ";
            known += k.kind + " (";
            for (std::size_t i = 0; i < k.families.size(); ++i) {
                known += (i ? ", " : "") + std::string(familyName(k.families[i]));
            }
            known += ")";
        }
        const std::string what = kind == offered.end()
                                     ? "the extension offers no such widget"
                                     : "the extension does not offer it in that family";
        return "board: --widget " + placedWidgetText(widget) + ": " + what + "; it offers " +
               (known.empty() ? std::string("none") : known);
    }
    return std::nullopt;
}

std::string noDisplayMessage(const std::function<const char*(const char*)>& variable) {
    auto value = [&](const char* name) -> std::string {
        const char* v = variable(name);
        return v ? v : "";
    };
    const std::string backend = value("GDK_BACKEND");
    const bool wayland = backend.empty() || backend.find("wayland") != std::string::npos ||
                         backend.find('*') != std::string::npos;
    const bool x11 = backend.empty() || backend.find("x11") != std::string::npos ||
                     backend.find('*') != std::string::npos;
    std::vector<std::string> tried;
    if (wayland) {
        // Without WAYLAND_DISPLAY, Wayland's library tries "wayland-0".
        const std::string name = value("WAYLAND_DISPLAY");
        tried.push_back("the Wayland display " + (name.empty() ? "wayland-0" : name) +
                        (name.empty() ? " (WAYLAND_DISPLAY is not set)" : ""));
    }
    if (x11) {
        const std::string name = value("DISPLAY");
        tried.push_back(name.empty() ? "no X display (DISPLAY is not set)"
                                     : "the X display " + name);
    }
    std::string message = "board: no display to open the window on: tried ";
    if (tried.empty()) {
        return message + "none, as GDK_BACKEND=" + backend + " names no backend GTK has";
    }
    for (std::size_t i = 0; i < tried.size(); ++i) {
        message += (i ? " and " : "") + tried[i];
    }
    if (!backend.empty()) {
        message += " (GDK_BACKEND=" + backend + ")";
    }
    return message;
}

platform::Result<void, std::string> runBoard(const BoardOptions& options, TimelineSource& source) {
    if (!gtk_init_check()) {
        return platform::Err{noDisplayMessage([](const char* name) { return std::getenv(name); })};
    }
    AdwApplication* app =
        adw_application_new("app.tavlin.WidgetBoard", G_APPLICATION_DEFAULT_FLAGS);
    RunState state{&options, &source, nullptr};
    g_signal_connect(app, "activate", G_CALLBACK(activate), &state);
    // Ended by the session (SIGTERM) or from a terminal (SIGINT): closed as the menu would.
    for (int signal : {SIGTERM, SIGINT}) {
        g_unix_signal_add(
            signal,
            +[](gpointer application) -> gboolean {
                g_application_quit(G_APPLICATION(application));
                return G_SOURCE_CONTINUE;
            },
            app);
    }
    char name[] = "tavlin-widget-host";
    char* argv[] = {name, nullptr};
    const int status = g_application_run(G_APPLICATION(app), 1, argv);
    state.board.reset();
    g_object_unref(app);
    if (status != 0) {
        return platform::Err{"board: the window ended with status " + std::to_string(status)};
    }
    return {};
}

} // namespace board
