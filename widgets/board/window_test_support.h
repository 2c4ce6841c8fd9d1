#pragma once

#include "widgets/board/board_test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A real board window for the tests: a private X server (Xvfb) and session bus, scratch XDG
// folders, the board program started in them, xdotool to click and ImageMagick's import to
// photograph the window. Or the same under a headless Weston (Wayland), with a keyboard of
// our own; under either, the accessibility tree read through AT-SPI.
namespace window_test {

using namespace std::chrono_literals;

// Sends WM_DELETE_WINDOW to the X window `window` (decimal) on `display`, as a window
// manager's close button does; whether it was sent.
bool askWindowToClose(const std::string& display, const std::string& window);

struct Process {
    pid_t pid = -1;
    // Still running (not reaped).
    bool running() {
        if (pid <= 0) {
            return false;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        return true;
    }
    void stop() {
        if (pid <= 0) {
            return;
        }
        kill(pid, SIGTERM);
        for (int i = 0; i < 100 && running(); ++i) {
            std::this_thread::sleep_for(20ms);
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    ~Process() { stop(); }
};

using Environment = std::map<std::string, std::string>;

inline Environment currentEnvironment() {
    Environment env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        const std::size_t eq = entry.find('=');
        if (eq != std::string_view::npos) {
            env[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
        }
    }
    return env;
}

// Starts `argv` with `env` and `actions` (which it destroys); 0 or the error of posix_spawnp.
inline int spawnWith(const std::vector<std::string>& argv, const Environment& env,
                     posix_spawn_file_actions_t& actions, pid_t& pid) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> entries;
    for (const auto& [key, value] : env) {
        entries.push_back(key + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& e : entries) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed;
}

// Starts `argv` with `env`; standard input from /dev/null, standard output and error to
// `log` (appended) when given. -1 when it could not be started.
inline pid_t spawn(const std::vector<std::string>& argv, const Environment& env,
                   const std::string& log = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!log.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    const int failed = spawnWith(argv, env, actions, pid);
    return failed ? -1 : pid;
}

// Runs `argv` to the end; its standard output, or nothing when it failed.
inline std::optional<std::string> capture(const std::vector<std::string>& argv,
                                          const Environment& env) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    const int failed = spawnWith(argv, env, actions, pid);
    close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t got = 0;
    while (!failed && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, std::size_t(got));
    }
    close(pipeFds[0]);
    if (failed) {
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return out;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Picture = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

inline Picture loadPng(const std::string& path) {
    Picture picture(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return picture;
}

// Where `part` (a widget picture, transparent outside its corners) sits inside `whole`
// with every one of its opaque pixels within one step of the window's; nothing when
// nowhere.
struct Match {
    int x = 0;
    int y = 0;
};
inline std::optional<Match> findExactly(cairo_surface_t* whole, cairo_surface_t* part,
                                        int maxOffset = 96) {
    cairo_surface_flush(whole);
    cairo_surface_flush(part);
    const int ww = cairo_image_surface_get_width(whole), wh = cairo_image_surface_get_height(whole);
    const int pw = cairo_image_surface_get_width(part), ph = cairo_image_surface_get_height(part);
    const int ws = cairo_image_surface_get_stride(whole), ps = cairo_image_surface_get_stride(part);
    const unsigned char* w = cairo_image_surface_get_data(whole);
    const unsigned char* p = cairo_image_surface_get_data(part);
    auto pixel = [](const unsigned char* data, int stride, int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    };
    auto close = [](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
            if (d > 1 || d < -1) {
                return false;
            }
        }
        return true;
    };
    auto matchesAt = [&](int ox, int oy, int step) {
        for (int y = 0; y < ph; y += step) {
            for (int x = 0; x < pw; x += step) {
                const std::uint32_t q = pixel(p, ps, x, y);
                if ((q >> 24) != 0xff) {
                    continue;
                }
                if (!close(q, pixel(w, ws, ox + x, oy + y))) {
                    return false;
                }
            }
        }
        return true;
    };
    for (int oy = 0; oy <= maxOffset && oy + ph <= wh; ++oy) {
        for (int ox = 0; ox <= maxOffset && ox + pw <= ww; ++ox) {
            if (matchesAt(ox, oy, 9) && matchesAt(ox, oy, 1)) {
                return Match{ox, oy};
            }
        }
    }
    return std::nullopt;
}

// A display, a bus and scratch folders for one test, and the board started in them.
class BoardWindowTest : public ::testing::Test {
protected:
    static constexpr int kScale = 2;
    static constexpr const char* kGroup = "TAVLINTEAM.app.tavlin";

    void SetUp() override {
        root = board_test::scratchFolder();
        for (const char* folder : {"data", "config", "cache", "runtime", "home"}) {
            std::filesystem::create_directories(root / folder);
        }
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        container = root / "data/group-containers" / kGroup;
        // A copy of the extension bundle of the build, which a test may take away.
        const std::filesystem::path appex = root / "appex/TavlinWidgets.appex";
        std::filesystem::create_directories(appex / "Contents/MacOS");
        std::filesystem::copy_file(TAVLIN_APPEX_DIR "/Contents/Info.plist",
                                   appex / "Contents/Info.plist");
        extension = appex / "Contents/MacOS/TavlinWidgets";
        std::filesystem::copy_file(TAVLIN_APPEX_DIR "/Contents/MacOS/TavlinWidgets", extension);
        env = currentEnvironment();
        env["XDG_DATA_HOME"] = (root / "data").string();
        env["XDG_CONFIG_HOME"] = (root / "config").string();
        env["XDG_CACHE_HOME"] = (root / "cache").string();
        env["XDG_RUNTIME_DIR"] = (root / "runtime").string();
        env["HOME"] = (root / "home").string();
        env["TZ"] = "UTC";
        env["LANG"] = "C.UTF-8";
        env.erase("LC_ALL");
        env.erase("LC_TIME");
        if (wayland) {
            startCompositor();
        } else {
            startDisplay();
        }
        startBus();
        if (!wayland) {
            env["GDK_BACKEND"] = "x11";
        }
        env["GSK_RENDERER"] = "cairo";
        // No OpenGL: Mesa's software driver keeps an allocation to the end that the leak
        // check would report when a test waits for the board's own exit status.
        env["GDK_DEBUG"] = "gl-disable";
        if (!accessible) {
            env["GTK_A11Y"] = "none";
        }
        env["GDK_SCALE"] = std::to_string(kScale);
        env["GSETTINGS_BACKEND"] = "memory";
    }

    void TearDown() override {
        board.stop();
        bus.stop();
        display.stop();
        for (const auto& folder : {busFolder, runtimeFolder}) {
            if (!folder.empty()) {
                std::filesystem::remove_all(folder);
            }
        }
        if (HasFailure()) {
            std::fprintf(stderr, "board log:\n%s\n",
                         board_test::readText(root / "board.log").c_str());
        }
    }

    void startDisplay() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (root / "xvfb.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        const std::string fd = "3";
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1600x1200x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        pid_t pid = -1;
        const int failed =
            posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        ASSERT_EQ(failed, 0) << "Xvfb could not be started";
        display.pid = pid;
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
        env["DISPLAY"] = ":" + number;
    }

    // A headless Weston in place of the X server, with the keyboard module reading `keys`. GTK
    // finds no X display, only the Wayland one, and picks its Wayland backend.
    void startCompositor() {
        // The compositor's socket (and the accessibility bus's) sit in the runtime folder,
        // whose path has to be short.
        char folder[] = "/tmp/tavlin-rt-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        runtimeFolder = folder;
        env["XDG_RUNTIME_DIR"] = runtimeFolder.string();
        keys = runtimeFolder / "keys";
        ASSERT_EQ(mkfifo(keys.c_str(), 0600), 0);
        env.erase("DISPLAY");
        Environment westonEnv = env;
        westonEnv["TAVLIN_WESTON_KEYS"] = keys.string();
        display.pid = spawn({"weston", "--backend=headless-backend.so", "--socket=wayland-tavlin",
                             "--idle-time=0", "--width=1600", "--height=1200",
                             "--modules=" TAVLIN_WESTON_KEYBOARD},
                            westonEnv, (root / "weston.log").string());
        ASSERT_GT(display.pid, 0);
        const auto socket = runtimeFolder / "wayland-tavlin";
        for (int i = 0; i < 250 && !std::filesystem::exists(socket) && display.running(); ++i) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(std::filesystem::exists(socket)) << "Weston did not start:\n"
                                                     << board_test::readText(root / "weston.log");
        env["WAYLAND_DISPLAY"] = "wayland-tavlin";
    }

    // Types the keys of `line` ("Tab shift+Tab space Menu") into the board's window.
    void typeKeys(const std::string& line) {
        if (wayland) {
            const int fd = open(keys.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            const std::string text = line + "\n";
            const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
            close(fd);
            ASSERT_TRUE(written);
            return;
        }
        std::vector<std::string> argv = {"xdotool", "key", "--window", windowId()};
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            if (end > at) {
                argv.push_back(line.substr(at, end - at));
            }
            at = end + 1;
        }
        ASSERT_TRUE(capture(argv, env));
    }

    // What accessibility_probe.py answers (its usage says what `args` may be); nothing when
    // it failed, with its reason on standard error.
    std::optional<std::string> probe(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/usr/bin/python3", TAVLIN_ACCESSIBILITY_PROBE};
        argv.insert(argv.end(), args.begin(), args.end());
        return capture(argv, env);
    }

    void startBus() {
        // A socket's path has to be short: its own folder below /tmp.
        char folder[] = "/tmp/tavlin-bus-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        busFolder = folder;
        const auto socket = busFolder / "bus";
        bus.pid = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                         "--address=unix:path=" + socket.string()},
                        env, (root / "bus.log").string());
        ASSERT_GT(bus.pid, 0);
        for (int i = 0; i < 250 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(std::filesystem::exists(socket)) << "the session bus did not start";
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket.string();
    }

    void startBoard(const std::vector<std::string>& args = {}) {
        std::vector<std::string> argv = {TAVLIN_WIDGET_HOST_EXE, "board", "--extension",
                                         extension.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        board.pid = spawn(argv, env, (root / "board.log").string());
        ASSERT_GT(board.pid, 0);
    }

    std::string boardLog() const { return board_test::readText(root / "board.log"); }

    // The board's window, once it is mapped.
    std::string windowId() {
        if (!window.empty()) {
            return window;
        }
        for (int i = 0; i < 250 && window.empty(); ++i) {
            if (auto out = capture(
                    {"xdotool", "search", "--onlyvisible", "--name", "^Tavlin Widgets$"}, env)) {
                window = out->substr(0, out->find('\n'));
            }
            if (window.empty()) {
                std::this_thread::sleep_for(40ms);
            }
        }
        return window;
    }

    Picture screenshot() {
        const auto file = root / "window.png";
        std::filesystem::remove(file);
        // Without a window import would wait for a person to pick one.
        const std::string id = windowId();
        if (id.empty()) {
            return nullptr;
        }
        if (!capture({"import", "-window", id, "png32:" + file.string()}, env)) {
            return nullptr;
        }
        return loadPng(file.string());
    }

    // The renderer's own picture of the widget for the snapshot in `snapshot` (empty: the
    // container's, as the board reads it) at `now`.
    Picture rendered(const std::string& kind, const std::string& family,
                     const std::filesystem::path& snapshot, const std::string& now) {
        const auto file = root / "rendered.png";
        std::vector<std::string> argv = {TAVLIN_WIDGET_HOST_EXE,
                                         "render",
                                         "--extension",
                                         TAVLIN_APPEX_DIR "/Contents/MacOS/TavlinWidgets",
                                         "--kind",
                                         kind,
                                         "--family",
                                         family,
                                         "--now",
                                         now,
                                         "--scale",
                                         std::to_string(kScale),
                                         "--out",
                                         file.string()};
        if (!snapshot.empty()) {
            argv.push_back("--snapshot");
            argv.push_back(snapshot.string());
        }
        if (!capture(argv, env)) {
            return nullptr;
        }
        return loadPng(file.string());
    }

    // Photographs the window until the widget picture shows in it, no further than
    // `maxOffset` pixels from its top left corner either way; where it shows.
    std::optional<Match> waitForPicture(cairo_surface_t* picture,
                                        std::chrono::milliseconds limit = 10s, int maxOffset = 96) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (Picture shot = screenshot()) {
                if (auto match = findExactly(shot.get(), picture, maxOffset)) {
                    return match;
                }
            }
            std::this_thread::sleep_for(60ms);
        }
        return std::nullopt;
    }

    void clickAt(int x, int y) {
        ASSERT_TRUE(capture({"xdotool", "mousemove", "--window", windowId(), std::to_string(x),
                             std::to_string(y), "click", "1"},
                            env));
    }

    // As the application writes the snapshot: a temporary file beside it, renamed over.
    void writeSnapshot(std::string_view json) {
        std::filesystem::create_directories(container);
        board_test::writeText(container / ".widgets.json.tmp", json);
        std::filesystem::rename(container / ".widgets.json.tmp", container / "widgets.json");
    }

    std::filesystem::path root;
    std::filesystem::path container;
    std::filesystem::path busFolder;
    std::filesystem::path runtimeFolder;
    std::filesystem::path keys;
    // Set before SetUp: a headless Weston in place of Xvfb; the accessibility tree kept on.
    bool wayland = false;
    bool accessible = false;
    std::filesystem::path extension;
    Environment env;
    Process display;
    Process bus;
    Process board;
    std::string window;
};

} // namespace window_test
