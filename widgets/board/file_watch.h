#pragma once

#include <cstdint>
#include <functional>
#include <string>

typedef struct _GFileMonitor GFileMonitor;
typedef struct _GFile GFile;

// Watches one path for being created, replaced (a rename over it), written, moved away or
// removed, through GIO's file monitor on the folder that holds it. When that folder, or any
// folder above it, does not exist yet, the nearest one that does is watched instead, and the
// watch moves down as the folders appear. The first event is told at once; events that
// follow it within a short spell are gathered and told once more when the spell has been
// quiet, so a burst is told at most twice. No polling: the process sleeps between events.
namespace board {

class FileWatch {
public:
    // How long the events after a told one are gathered before `changed` runs once for them
    // all (the spell starts again with each of them).
    static constexpr unsigned kCoalesceMilliseconds = 8;

    FileWatch(std::string path, std::function<void()> changed);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // The folder being watched now: the path's own folder, or the nearest one above it that
    // exists.
    const std::string& watchedFolder() const { return folder_; }
    // When the first event of the burst being told arrived (GLib's monotonic clock, in
    // microseconds); for the board's trace.
    std::int64_t burstStart() const { return burstStart_; }

private:
    void watch();
    void watchNearest();
    void unwatch();
    void schedule();
    void tell();
    static void onEvent(GFileMonitor* monitor, GFile* file, GFile* other, int event, void* self);
    static int onNow(void* self);
    static int onQuiet(void* self);

    std::string path_;
    std::function<void()> changed_;
    std::string folder_;
    std::string next_; // the name inside folder_ on the way to path_
    GFileMonitor* monitor_ = nullptr;
    unsigned now_ = 0;      // the first event's telling, just after the monitor's signal
    unsigned pending_ = 0;  // the quiet spell after a telling
    bool gathered_ = false; // events came during the spell: told at its end
    bool rewatch_ = false;
    std::int64_t burstStart_ = 0;
};

} // namespace board
