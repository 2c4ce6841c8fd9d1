#pragma once

#include "platform/instant.h"
#include "widgets/model/widget_snapshot.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One queued tap for the application to carry out.
struct WidgetAction {
    std::string kind; // "done" or "file"
    std::string id;   // the to-do's id, or the chat row's key
    std::optional<std::string> project;
    platform::Instant at;
    bool operator==(const WidgetAction&) const = default;
};

// The group identifier: the "TavlinAppGroup" text of the extension's Info.plist, read afresh
// at every call.
std::optional<std::string> appGroupIdentifier();
std::optional<std::string> snapshotURL(); // <container>/widgets.json
std::optional<std::string> actionsURL();  // <container>/widget-actions.json

std::optional<WidgetSnapshot> loadSnapshot();
void writeSnapshot(const WidgetSnapshot& snapshot);
void writeActions(const std::vector<WidgetAction>& actions); // keeps the newest 50

// Queues `action`, applies `update` to the snapshot file when it loads, and broadcasts
// "app.tavlin.widgets.tapped" in every case.
void recordAction(const WidgetAction& action, const std::function<void(WidgetSnapshot&)>& update);

// The Info.plist the group identifier is read from. By default the running bundle's
// Contents/Info.plist (the executable lives in Contents/MacOS/); tests point it elsewhere.
void overrideInfoPlistPath(std::optional<std::string> path);

// How long recordAction waits for the container lock (<container>/.widgets.lock) held by
// another writer, 5 seconds unless set. Past the wait the tap goes on without the lock, so
// it is never dropped; tests shorten the wait.
void setContainerLockWait(std::chrono::milliseconds wait);
