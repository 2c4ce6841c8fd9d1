#include "widgets/model/container.h"

#include "platform/atomic_file.h"
#include "platform/bundle_layout.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/group_container.h"
#include "platform/notification.h"
#include "platform/paths.h"
#include "platform/property_list.h"
#include "widgets/model/action_codec.h"
#include "widgets/model/snapshot_codec.h"

#include <cerrno>
#include <mutex>

namespace model {

namespace {

using WriteFailure = SharedContainer::WriteFailure;
using WriteResult = SharedContainer::WriteResult;

constexpr std::size_t kQueueLimit = 50;
constexpr const char* kSnapshotFile = "widgets.json";
constexpr const char* kActionsFile = "widget-actions.json";
constexpr const char* kLockFile = ".widgets.lock";
constexpr const char* kTappedNotification = "app.tavlin.widgets.tapped";

// Held around every read-modify-write of the container files by this process; the file lock
// keeps other processes (and the application) out.
std::mutex& writerMutex() {
    static std::mutex mutex;
    return mutex;
}

// The container's folder, made when missing: where a writer takes the lock.
std::optional<std::string> containerPath(const SharedContainer& container) {
    auto group = container.appGroupIdentifier();
    if (!group) {
        return std::nullopt;
    }
    return platform::groupContainerPath(*group);
}

// Where the container's folder is, without making it: a reader (a render, a tap that runs
// nothing, the board) leaves no folder behind; a write makes the folders it needs.
std::optional<std::string> containerLocation(const SharedContainer& container) {
    auto group = container.appGroupIdentifier();
    if (!group) {
        return std::nullopt;
    }
    return platform::groupContainerLocation(*group);
}

// The bytes of one of the container's files, which only the application and the extension
// write, always as plain files. Anything else in a file's place is not read: a pipe would
// block the reader until some writer came, with the container's lock held during a tap, a
// device such as /dev/zero would never end, and a link may lead anywhere. The file is opened
// once and the opened file is what is checked, so nothing can be swapped in between. The
// failure says why in a few words.
platform::Result<std::string, std::string> readContainerFile(const std::string& path) {
    auto bytes = platform::readRegularFile(path, kJsonReadAhead);
    if (!bytes) {
        switch (bytes.error().number) {
        case EINVAL:
            return platform::Err{std::string("not a plain file")};
        case ELOOP:
            return platform::Err{std::string("a symbolic link, which is not followed")};
        default:
            return platform::Err{platform::describe(bytes.error())};
        }
    }
    return std::move(bytes).value();
}

std::optional<WidgetSnapshot> loadSnapshotFrom(const std::string& path) {
    auto bytes = readContainerFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    auto decoded = decodeSnapshot(*bytes);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded).value();
}

// Writes `bytes` over the file at `path`; a failed write leaves the old file.
WriteResult replaceWith(const std::string& path, const std::optional<std::string>& bytes) {
    if (!bytes) {
        return platform::Err{WriteFailure{WriteFailure::Reason::notEncodable, {}, path}};
    }
    if (auto made = platform::makeDirectories(platform::deletingLastComponent(path)); !made) {
        return platform::Err{
            WriteFailure{WriteFailure::Reason::cannotMakeFolder, made.error(), path}};
    }
    if (auto replaced = platform::replaceFileAtomically(path, *bytes); !replaced) {
        return platform::Err{
            WriteFailure{WriteFailure::Reason::cannotReplace, replaced.error(), path}};
    }
    return {};
}

WriteResult writeSnapshotTo(const std::string& path, const WidgetSnapshot& snapshot) {
    return replaceWith(path, encodeSnapshot(snapshot));
}

WriteResult writeActionsTo(const std::string& path, const std::vector<WidgetAction>& actions) {
    if (actions.size() > kQueueLimit) {
        return replaceWith(path, encodeActions(std::vector<WidgetAction>(
                                     actions.end() - kQueueLimit, actions.end())));
    }
    return replaceWith(path, encodeActions(actions));
}

const WriteResult noContainer =
    platform::Err{WriteFailure{WriteFailure::Reason::noContainer, {}, {}}};

} // namespace

SharedContainer SharedContainer::ofExtension(std::string_view program) {
    return SharedContainer{
        .infoPlist = platform::appendingComponent(platform::bundle::contentsFolderOf(program),
                                                  platform::bundle::infoPlist)};
}

SharedContainer SharedContainer::ofRunningExtension() {
    // The executable is <bundle>/Contents/MacOS/TavlinWidgets; without it there is no bundle,
    // and so no group.
    auto executable = platform::executablePath();
    return executable ? ofExtension(*executable) : SharedContainer{};
}

std::optional<std::string> SharedContainer::appGroupIdentifier() const {
    if (infoPlist.empty()) {
        return std::nullopt;
    }
    auto plist = platform::readPropertyListDictionary(infoPlist);
    if (!plist) {
        return std::nullopt;
    }
    auto found = plist->find("TavlinAppGroup");
    if (found == plist->end() || found->second.string() == nullptr) {
        return std::nullopt;
    }
    return *found->second.string();
}

std::optional<std::string> SharedContainer::snapshotURL() const {
    auto container = containerLocation(*this);
    if (!container) {
        return std::nullopt;
    }
    return platform::appendingComponent(*container, kSnapshotFile);
}

std::optional<std::string> SharedContainer::actionsURL() const {
    auto container = containerLocation(*this);
    if (!container) {
        return std::nullopt;
    }
    return platform::appendingComponent(*container, kActionsFile);
}

std::optional<WidgetSnapshot> SharedContainer::loadSnapshot() const {
    auto path = snapshotURL();
    if (!path) {
        return std::nullopt;
    }
    return loadSnapshotFrom(*path);
}

std::optional<std::string> SharedContainer::snapshotProblem() const {
    auto path = snapshotURL();
    if (!path) {
        return "no shared container: the extension's Info.plist names no usable app group";
    }
    auto bytes = readContainerFile(*path);
    if (!bytes) {
        return *path + ": " + bytes.error();
    }
    auto decoded = decodeSnapshot(*bytes);
    if (!decoded) {
        return *path + ": " + describe(decoded.error());
    }
    return std::nullopt;
}

WriteResult SharedContainer::writeSnapshot(const WidgetSnapshot& snapshot) const {
    auto container = containerPath(*this);
    return container
               ? writeSnapshotTo(platform::appendingComponent(*container, kSnapshotFile), snapshot)
               : noContainer;
}

WriteResult SharedContainer::writeActions(const std::vector<WidgetAction>& actions) const {
    auto container = containerPath(*this);
    return container
               ? writeActionsTo(platform::appendingComponent(*container, kActionsFile), actions)
               : noContainer;
}

WriteResult
SharedContainer::recordAction(const WidgetAction& action,
                              const std::function<void(WidgetSnapshot&)>& update) const {
    WriteResult result = noContainer;
    // The container is looked up once, so both files and the lock belong to the same folder.
    if (auto container = containerPath(*this)) {
        std::string actionsPath = platform::appendingComponent(*container, kActionsFile);
        std::string snapshotPath = platform::appendingComponent(*container, kSnapshotFile);

        std::lock_guard processLock(writerMutex());
        // When another writer keeps the lock past the wait we go on without it rather than
        // drop the tap: both replaces stay atomic, so readers still see whole files, and the
        // worst case is that one of two overlapping updates is overwritten.
        auto fileLock = platform::FileLock::acquire(
            platform::appendingComponent(*container, kLockFile), lockWait);

        std::vector<WidgetAction> actions;
        if (auto bytes = readContainerFile(actionsPath)) {
            if (auto read = decodeActions(*bytes)) {
                actions = std::move(*read);
            }
        }
        actions.push_back(action);
        result = writeActionsTo(actionsPath, actions);

        if (auto snapshot = loadSnapshotFrom(snapshotPath)) {
            if (update) {
                update(*snapshot);
            }
            WriteResult written = writeSnapshotTo(snapshotPath, *snapshot);
            if (result.ok()) {
                result = written;
            }
        }
    }
    (void)platform::postNotification(kTappedNotification);
    return result;
}

std::string describe(const SharedContainer::WriteFailure& failure) {
    using Reason = SharedContainer::WriteFailure::Reason;
    switch (failure.reason) {
    case Reason::noContainer:
        break;
    case Reason::notEncodable:
        return failure.path + ": it cannot be written as JSON";
    case Reason::cannotMakeFolder:
        return platform::deletingLastComponent(failure.path) +
               ": the folder cannot be made: " + platform::describe(failure.file);
    case Reason::cannotReplace:
        return failure.path + ": " + platform::describe(failure.file);
    }
    return "there is no shared container (no application group in the Info.plist, or no folder "
           "for it)";
}

} // namespace model
