/* A keyboard for the window tests under a headless Weston, which has no input device of its
 * own: a Weston module (weston --modules=PATH) that adds a seat with a keyboard and types
 * the keys written to the FIFO named by TAVLIN_WESTON_KEYS, one line at a time. A line is
 * key names separated by spaces, each pressed and released in turn, a modifier joined by
 * '+' held around its key: "Tab shift+Tab space Return Menu shift+F10".
 *
 * The desktop shell gives the seat's keyboard focus to the window it activates, as for any
 * seat. Weston's headers do not declare the input entry points backends use (they live in
 * its private backend header); they are exported by libweston-10 and declared here. */

#include <libweston/libweston.h>
#include <weston/weston.h>

#include <linux/input-event-codes.h>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
                      const char *seat_name);
void weston_seat_release(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct test_keyboard {
    struct weston_compositor *compositor;
    struct weston_seat seat;
    struct wl_event_source *source;
    struct wl_listener destroy;
    int fd;
    char line[4096];
    size_t used;
};

static const struct {
    const char *name;
    uint32_t code;
} key_names[] = {
    {"Tab", KEY_TAB},       {"space", KEY_SPACE}, {"Return", KEY_ENTER}, {"Escape", KEY_ESC},
    {"Menu", KEY_COMPOSE},  {"F10", KEY_F10},     {"Down", KEY_DOWN},    {"Up", KEY_UP},
    {"shift", KEY_LEFTSHIFT}, {"ctrl", KEY_LEFTCTRL},
};

static int key_code(const char *name, size_t length, uint32_t *code) {
    for (size_t i = 0; i < sizeof key_names / sizeof key_names[0]; ++i) {
        if (strlen(key_names[i].name) == length && strncmp(key_names[i].name, name, length) == 0) {
            *code = key_names[i].code;
            return 1;
        }
    }
    return 0;
}

static void send_key(struct test_keyboard *keyboard, uint32_t code,
                     enum wl_keyboard_key_state state) {
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_key(&keyboard->seat, &now, code, state, STATE_UPDATE_AUTOMATIC);
}

/* One word: "Tab", "shift+Tab". Unknown names are skipped. */
static void type_word(struct test_keyboard *keyboard, const char *word, size_t length) {
    uint32_t held[4];
    size_t holding = 0;
    const char *part = word;
    const char *end = word + length;
    while (part < end) {
        const char *plus = memchr(part, '+', (size_t)(end - part));
        const char *stop = plus ? plus : end;
        uint32_t code = 0;
        if (!key_code(part, (size_t)(stop - part), &code)) {
            weston_log("test keyboard: no key %.*s\n", (int)(stop - part), part);
        } else if (plus && holding < sizeof held / sizeof held[0]) {
            send_key(keyboard, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            held[holding++] = code;
        } else {
            send_key(keyboard, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            send_key(keyboard, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        part = stop + 1;
    }
    while (holding > 0) {
        send_key(keyboard, held[--holding], WL_KEYBOARD_KEY_STATE_RELEASED);
    }
}

static void type_line(struct test_keyboard *keyboard, const char *line, size_t length) {
    size_t at = 0;
    while (at < length) {
        while (at < length && line[at] == ' ') {
            ++at;
        }
        size_t stop = at;
        while (stop < length && line[stop] != ' ') {
            ++stop;
        }
        if (stop > at) {
            type_word(keyboard, line + at, stop - at);
        }
        at = stop;
    }
}

static int readable(int fd, uint32_t mask, void *data) {
    struct test_keyboard *keyboard = data;
    (void)mask;
    for (;;) {
        if (keyboard->used == sizeof keyboard->line) {
            keyboard->used = 0; /* a line too long for any test: dropped */
        }
        ssize_t got = read(fd, keyboard->line + keyboard->used, sizeof keyboard->line - keyboard->used);
        if (got <= 0) {
            break;
        }
        keyboard->used += (size_t)got;
        char *newline;
        while ((newline = memchr(keyboard->line, '\n', keyboard->used)) != NULL) {
            const size_t length = (size_t)(newline - keyboard->line);
            type_line(keyboard, keyboard->line, length);
            memmove(keyboard->line, newline + 1, keyboard->used - length - 1);
            keyboard->used -= length + 1;
        }
    }
    return 0;
}

static void compositor_destroyed(struct wl_listener *listener, void *data) {
    struct test_keyboard *keyboard = wl_container_of(listener, keyboard, destroy);
    (void)data;
    wl_event_source_remove(keyboard->source);
    close(keyboard->fd);
    weston_seat_release(&keyboard->seat);
    free(keyboard);
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
    (void)argc;
    (void)argv;
    const char *path = getenv("TAVLIN_WESTON_KEYS");
    if (!path || !*path) {
        weston_log("test keyboard: TAVLIN_WESTON_KEYS names no FIFO\n");
        return -1;
    }
    /* Opened for writing too, so that the FIFO never reads as closed between writers. */
    const int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        weston_log("test keyboard: %s: %s\n", path, strerror(errno));
        return -1;
    }
    struct test_keyboard *keyboard = calloc(1, sizeof *keyboard);
    if (!keyboard) {
        close(fd);
        return -1;
    }
    keyboard->compositor = compositor;
    keyboard->fd = fd;
    weston_seat_init(&keyboard->seat, compositor, "tavlin-test");
    if (weston_seat_init_keyboard(&keyboard->seat, NULL) < 0) {
        weston_seat_release(&keyboard->seat);
        close(fd);
        free(keyboard);
        return -1;
    }
    keyboard->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), fd,
                                            WL_EVENT_READABLE, readable, keyboard);
    keyboard->destroy.notify = compositor_destroyed;
    wl_signal_add(&compositor->destroy_signal, &keyboard->destroy);
    return 0;
}
