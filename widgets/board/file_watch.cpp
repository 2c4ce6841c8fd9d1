#include "widgets/board/file_watch.h"

#include <gio/gio.h>

namespace board {

FileWatch::FileWatch(std::string path, std::function<void()> changed)
    : path_(std::move(path)), changed_(std::move(changed)) {
    watch();
}

FileWatch::~FileWatch() {
    unwatch();
    if (now_) {
        g_source_remove(now_);
    }
    if (pending_) {
        g_source_remove(pending_);
    }
}

void FileWatch::unwatch() {
    if (!monitor_) {
        return;
    }
    g_signal_handlers_disconnect_by_data(monitor_, this);
    g_file_monitor_cancel(monitor_);
    g_object_unref(monitor_);
    monitor_ = nullptr;
}

void FileWatch::watch() {
    // A folder on the way made between finding the nearest one and watching it would go
    // unseen: look again once the monitor is in place.
    do {
        watchNearest();
    } while (folder_ + "/" + next_ != path_ &&
             g_file_test((folder_ + "/" + next_).c_str(), G_FILE_TEST_IS_DIR));
}

void FileWatch::watchNearest() {
    unwatch();
    // The nearest existing folder on the way to the path, and the name below it.
    gchar* child = g_path_get_basename(path_.c_str());
    gchar* folder = g_path_get_dirname(path_.c_str());
    while (!g_file_test(folder, G_FILE_TEST_IS_DIR)) {
        gchar* up = g_path_get_dirname(folder);
        const bool top = g_strcmp0(up, folder) == 0;
        g_free(child);
        child = g_path_get_basename(folder);
        g_free(folder);
        folder = up;
        if (top) {
            break;
        }
    }
    folder_ = folder;
    next_ = child;
    g_free(folder);
    g_free(child);

    GFile* file = g_file_new_for_path(folder_.c_str());
    monitor_ = g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
    g_object_unref(file);
    if (monitor_) {
        g_signal_connect(monitor_, "changed", G_CALLBACK(onEvent), this);
    }
}

void FileWatch::schedule() {
    if (now_) {
        return; // about to be told
    }
    if (pending_) {
        // Within the spell after a telling: gathered, and the spell starts again.
        gathered_ = true;
        g_source_remove(pending_);
        pending_ = g_timeout_add(kCoalesceMilliseconds, onQuiet, this);
        return;
    }
    burstStart_ = g_get_monotonic_time();
    // Told as soon as the monitor's signal is over (the watch may move then, which it cannot
    // from inside it), ahead of what else is waiting.
    now_ = g_idle_add_full(G_PRIORITY_HIGH, onNow, this, nullptr);
}

void FileWatch::tell() {
    if (rewatch_) {
        rewatch_ = false;
        watch();
    }
    changed_();
}

int FileWatch::onNow(void* data) {
    auto* self = static_cast<FileWatch*>(data);
    self->now_ = 0;
    self->gathered_ = false;
    self->pending_ = g_timeout_add(kCoalesceMilliseconds, onQuiet, self);
    self->tell();
    return G_SOURCE_REMOVE;
}

int FileWatch::onQuiet(void* data) {
    auto* self = static_cast<FileWatch*>(data);
    self->pending_ = 0;
    if (self->gathered_) {
        self->gathered_ = false;
        // Told again for what the spell gathered; the next event starts afresh.
        self->burstStart_ = g_get_monotonic_time();
        self->tell();
    }
    return G_SOURCE_REMOVE;
}

void FileWatch::onEvent(GFileMonitor*, GFile* file, GFile* other, int event, void* data) {
    auto* self = static_cast<FileWatch*>(data);
    auto named = [&](GFile* f) {
        if (!f) {
            return false;
        }
        gchar* name = g_file_get_basename(f);
        const bool match = self->next_ == name;
        g_free(name);
        return match;
    };
    auto isFolder = [&](GFile* f) {
        if (!f) {
            return false;
        }
        gchar* path = g_file_get_path(f);
        const bool match = path && self->folder_ == path;
        g_free(path);
        return match;
    };
    bool relevant = false;
    switch (event) {
    case G_FILE_MONITOR_EVENT_CREATED:
    case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
    case G_FILE_MONITOR_EVENT_DELETED:
    case G_FILE_MONITOR_EVENT_MOVED_IN:
    case G_FILE_MONITOR_EVENT_MOVED_OUT:
        relevant = named(file) || isFolder(file);
        break;
    case G_FILE_MONITOR_EVENT_RENAMED:
        relevant = named(file) || named(other);
        break;
    default:
        break;
    }
    if (!relevant) {
        return;
    }
    // The watched folder went away, or the next folder down appeared: the watch moves once
    // the burst is over (not from inside the monitor's own signal).
    const bool onTheWay = self->folder_ + "/" + self->next_ != self->path_;
    if (isFolder(file) || onTheWay) {
        self->rewatch_ = true;
    }
    self->schedule();
}

} // namespace board
