#pragma once

#include "platform/file_error.h"
#include "platform/instant.h"
#include "platform/result.h"
#include "widgets/model/widget_snapshot.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// One queued tap for the application to carry out.
struct WidgetAction {
    std::string kind; // "done" or "file"
    std::string id;   // the to-do's id, or the chat row's key
    std::optional<std::string> project;
    platform::Instant at;
    bool operator==(const WidgetAction&) const = default;
};

// The application group's shared container as the extension finds it: the Info.plist whose
// "TavlinAppGroup" text names the group (read afresh at every use), and how long a tap waits
// for another writer's lock. A plain value, handed to whatever reads or writes the container.
struct SharedContainer {
    // Why a write did not happen. The extension itself never reports one; the intents ignore
    // it, while a caller that can act on it may.
    struct WriteFailure {
        enum class Reason {
            noContainer,      // no group in the Info.plist, or no folder for it
            notEncodable,     // the value has no JSON form (an instant out of range, say)
            cannotMakeFolder, // the container's folder could not be made
            cannotReplace,    // the atomic replace of the file failed
        };
        Reason reason = Reason::noContainer;
        platform::FileError file; // for cannotMakeFolder and cannotReplace
        std::string path;         // the file written to (none for noContainer)
        bool operator==(const WriteFailure&) const = default;
    };
    using WriteResult = platform::Result<void, WriteFailure>;

    static constexpr std::chrono::milliseconds defaultLockWait{5000};

    std::string infoPlist;
    // How long recordAction waits for the container lock (<container>/.widgets.lock) held by
    // another writer. Past the wait the tap goes on without the lock, so it is never dropped.
    std::chrono::milliseconds lockWait = defaultLockWait;

    // The container of the extension program at `program`: its bundle's Contents/Info.plist
    // (the program lives in Contents/MacOS/).
    static SharedContainer ofExtension(std::string_view program);
    // The running extension's.
    static SharedContainer ofRunningExtension();

    std::optional<std::string> appGroupIdentifier() const;
    // Where the files are; reading them (and asking where they are) makes no folder, writing
    // them makes the container's folder when it is missing.
    std::optional<std::string> snapshotURL() const; // <container>/widgets.json
    std::optional<std::string> actionsURL() const;  // <container>/widget-actions.json

    // The snapshot file's record; nothing when there is no container, no plain file there,
    // or a file that does not decode. Never says why: the extension shows no snapshot.
    std::optional<WidgetSnapshot> loadSnapshot() const;
    // Why loadSnapshot gives nothing, as one line for a person ("<path>: todos[3].due: not an
    // RFC 3339 instant: \"14/03/2025\""); nothing when the snapshot loads. For the host's
    // board, which says what is wrong in the file; the extension never asks.
    std::optional<std::string> snapshotProblem() const;
    WriteResult writeSnapshot(const WidgetSnapshot& snapshot) const;
    WriteResult writeActions(const std::vector<WidgetAction>& actions) const; // the newest 50

    // Queues `action`, applies `update` to the snapshot file when it loads, and broadcasts
    // "app.tavlin.widgets.tapped" in every case. The first write that failed, if any (a
    // snapshot file that does not load is left alone and is no failure): the queue's when the
    // tap itself was not saved, else the snapshot's.
    WriteResult recordAction(const WidgetAction& action,
                             const std::function<void(WidgetSnapshot&)>& update) const;

    bool operator==(const SharedContainer&) const = default;
};

// How a program that can speak tells of a tap that was not queued (the extension's perform on
// Linux): this, then describe() of the failure. A host recognises the line by it.
inline constexpr std::string_view tapNotSavedMessage = "the tap could not be saved: ";

// "FILE: REASON", the reason as the end of a person's sentence ("no space left on the disk");
// for noContainer, that there is no shared container.
std::string describe(const SharedContainer::WriteFailure& failure);

} // namespace model
