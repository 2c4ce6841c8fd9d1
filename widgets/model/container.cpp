#include "widgets/model/container.h"

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/group_container.h"
#include "platform/notification.h"
#include "platform/paths.h"
#include "platform/property_list.h"
#include "widgets/model/action_codec.h"
#include "widgets/model/snapshot_codec.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

constexpr std::size_t kQueueLimit = 50;
constexpr const char* kSnapshotFile = "widgets.json";
constexpr const char* kActionsFile = "widget-actions.json";
constexpr const char* kLockFile = ".widgets.lock";
constexpr const char* kTappedNotification = "app.tavlin.widgets.tapped";
// How long a tap waits for another writer's lock before it goes on without it.
std::atomic<std::chrono::milliseconds::rep> lockWaitMs{5000};

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<std::string>& infoPlistOverride() {
    static std::optional<std::string> path;
    return path;
}

// Held around every read-modify-write of the container files by this process; the file lock
// keeps other processes (and the application) out.
std::mutex& writerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string> infoPlistPath() {
    {
        std::lock_guard lock(overrideMutex());
        if (infoPlistOverride()) {
            return infoPlistOverride();
        }
    }
    // The executable is <bundle>/Contents/MacOS/TavlinWidgets.
    auto executable = platform::executablePath();
    if (!executable) {
        return std::nullopt;
    }
    auto contents = platform::deletingLastComponent(platform::deletingLastComponent(*executable));
    return platform::appendingComponent(contents, "Info.plist");
}

std::optional<std::string> containerPath() {
    auto group = appGroupIdentifier();
    if (!group) {
        return std::nullopt;
    }
    return platform::groupContainerPath(*group);
}

std::optional<WidgetSnapshot> loadSnapshotFrom(const std::string& path) {
    auto bytes = platform::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeSnapshot(*bytes);
}

void writeSnapshotTo(const std::string& path, const WidgetSnapshot& snapshot) {
    auto bytes = encodeSnapshot(snapshot);
    if (!bytes || !platform::makeDirectories(platform::deletingLastComponent(path))) {
        return;
    }
    (void)platform::replaceFileAtomically(path, *bytes); // a failed write leaves the old file
}

void writeActionsTo(const std::string& path, const std::vector<WidgetAction>& actions) {
    std::optional<std::string> bytes;
    if (actions.size() > kQueueLimit) {
        bytes =
            encodeActions(std::vector<WidgetAction>(actions.end() - kQueueLimit, actions.end()));
    } else {
        bytes = encodeActions(actions);
    }
    if (!bytes || !platform::makeDirectories(platform::deletingLastComponent(path))) {
        return;
    }
    (void)platform::replaceFileAtomically(path, *bytes);
}

} // namespace

void setContainerLockWait(std::chrono::milliseconds wait) {
    lockWaitMs.store(wait.count());
}

void overrideInfoPlistPath(std::optional<std::string> path) {
    std::lock_guard lock(overrideMutex());
    infoPlistOverride() = std::move(path);
}

std::optional<std::string> appGroupIdentifier() {
    auto path = infoPlistPath();
    if (!path) {
        return std::nullopt;
    }
    auto plist = platform::readPropertyListDictionary(*path);
    if (!plist) {
        return std::nullopt;
    }
    auto found = plist->find("TavlinAppGroup");
    if (found == plist->end() || found->second.string() == nullptr) {
        return std::nullopt;
    }
    return *found->second.string();
}

std::optional<std::string> snapshotURL() {
    auto container = containerPath();
    if (!container) {
        return std::nullopt;
    }
    return platform::appendingComponent(*container, kSnapshotFile);
}

std::optional<std::string> actionsURL() {
    auto container = containerPath();
    if (!container) {
        return std::nullopt;
    }
    return platform::appendingComponent(*container, kActionsFile);
}

std::optional<WidgetSnapshot> loadSnapshot() {
    auto path = snapshotURL();
    if (!path) {
        return std::nullopt;
    }
    return loadSnapshotFrom(*path);
}

void writeSnapshot(const WidgetSnapshot& snapshot) {
    if (auto path = snapshotURL()) {
        writeSnapshotTo(*path, snapshot);
    }
}

void writeActions(const std::vector<WidgetAction>& actions) {
    if (auto path = actionsURL()) {
        writeActionsTo(*path, actions);
    }
}

void recordAction(const WidgetAction& action, const std::function<void(WidgetSnapshot&)>& update) {
    // The container is looked up once, so both files and the lock belong to the same folder.
    if (auto container = containerPath()) {
        std::string actionsPath = platform::appendingComponent(*container, kActionsFile);
        std::string snapshotPath = platform::appendingComponent(*container, kSnapshotFile);

        std::lock_guard processLock(writerMutex());
        // When another writer keeps the lock past the wait we go on without it rather than
        // drop the tap: both replaces stay atomic, so readers still see whole files, and the
        // worst case is that one of two overlapping updates is overwritten.
        auto fileLock =
            platform::FileLock::acquire(platform::appendingComponent(*container, kLockFile),
                                        std::chrono::milliseconds{lockWaitMs.load()});

        std::vector<WidgetAction> actions;
        if (auto bytes = platform::readFile(actionsPath)) {
            if (auto read = decodeActions(*bytes)) {
                actions = std::move(*read);
            }
        }
        actions.push_back(action);
        writeActionsTo(actionsPath, actions);

        if (auto snapshot = loadSnapshotFrom(snapshotPath)) {
            if (update) {
                update(*snapshot);
            }
            writeSnapshotTo(snapshotPath, *snapshot);
        }
    }
    (void)platform::postNotification(kTappedNotification);
}
