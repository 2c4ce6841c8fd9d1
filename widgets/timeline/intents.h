#pragma once

#include "platform/instant.h"
#include "widgets/model/container.h"
#include "widgets/model/widget_snapshot.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace timeline {

// The two app intents behind the widgets' in-place buttons: the tick beside a to-do and the
// project button beside a chat waiting to be filed. Each run queues one action for the
// application, applies the intent's own change to the stored snapshot and announces the tap,
// all through recordAction. A run keeps nothing and never fails: perform reports nothing. A
// binding that can tell a person (the extension's perform command on Linux) runs the same
// through record, which gives what recordAction did.

// What the intent framework shows and uses for one parameter: every parameter is a required
// text value with a title and nothing else.
struct IntentParameter {
    std::string_view name;
    std::string_view title;
    bool operator==(const IntentParameter&) const = default;
};

// Marks a to-do done.
struct DoneIntent {
    static constexpr std::string_view title = "Mark to-do done";
    static constexpr bool openAppWhenRun = false;
    static constexpr bool isDiscoverable = false;
    static constexpr std::array<IntentParameter, 1> parameters{{{"id", "To-do"}}};

    // The to-do's id; absent until the button that runs the intent sets it.
    std::optional<std::string> id;

    DoneIntent() = default;
    explicit DoneIntent(std::string_view todoId) : id(std::string(todoId)) {}

    // Queues a "done" action stamped with `clock()` and takes the to-do out of the stored
    // snapshot, in `container` (the running extension's unless told). Without a value for
    // `id` there is nothing to mark and nothing is recorded.
    void perform(const platform::Clock& clock = platform::systemNow) const;
    void perform(const model::SharedContainer& container,
                 const platform::Clock& clock = platform::systemNow) const;
    // What perform does, with what recordAction said (success when there was nothing to
    // record).
    model::SharedContainer::WriteResult record(const model::SharedContainer& container,
                                               const platform::Clock& clock) const;

    bool operator==(const DoneIntent&) const = default;
};

// Files a chat into a project.
struct FileIntent {
    static constexpr std::string_view title = "File chat into project";
    static constexpr bool openAppWhenRun = false;
    static constexpr bool isDiscoverable = false;
    static constexpr std::array<IntentParameter, 2> parameters{
        {{"key", "Row"}, {"project", "Project"}}};

    // The chat row's key and the id of the project it goes to.
    std::optional<std::string> key;
    std::optional<std::string> project;

    FileIntent() = default;
    FileIntent(std::string_view rowKey, std::string_view projectId)
        : key(std::string(rowKey)), project(std::string(projectId)) {}

    // Queues a "file" action stamped with `clock()` and takes the row out of the stored
    // snapshot, in `container` (the running extension's unless told). Without values for
    // both parameters nothing is recorded.
    void perform(const platform::Clock& clock = platform::systemNow) const;
    void perform(const model::SharedContainer& container,
                 const platform::Clock& clock = platform::systemNow) const;
    // What perform does, with what recordAction said (success when there was nothing to
    // record).
    model::SharedContainer::WriteResult record(const model::SharedContainer& container,
                                               const platform::Clock& clock) const;

    bool operator==(const FileIntent&) const = default;
};

// The intents' changes to a snapshot, exposed for the views' tests and benchmarks. Ids and
// keys match up to canonical equivalence; every match goes, the others keep their order, and
// the count drops by one per call whether or not anything matched, never below 0.
void markDone(model::WidgetSnapshot& snapshot, std::string_view id);
void fileRow(model::WidgetSnapshot& snapshot, std::string_view key);

} // namespace timeline
