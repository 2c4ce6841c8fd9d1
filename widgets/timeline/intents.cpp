/*
 * Two widget actions each become one queued action plus one edit of the stored snapshot. The short
 * perform finds the running extension's container and passes it to the longer one, which calls
 * record and drops its result. record checks its parameters, stamps the action with the clock and
 * gives recordAction a callback that calls markDone or fileRow. Those two free functions hold the
 * edits, so they also work on a snapshot with no container.
 */
#include "widgets/timeline/intents.h"

#include "platform/text.h"
#include "widgets/model/container.h"

#include <algorithm>
#include <cstdint>

namespace timeline {

namespace {

// Testing before subtracting keeps the lowest 64-bit value from overflowing: 3 gives 2, while 0
// and -4 both give 0.
std::int64_t loweredCount(std::int64_t count) {
    return count > 0 ? count - 1 : 0;
}

// Removes every element whose identity is canonically equivalent to `wanted`.
template <typename T, typename Identity>
void removeMatching(std::vector<T>& list, std::string_view wanted, Identity identity) {
    // Erasing moves later elements forward, so `wanted` must not view a string inside `list`;
    // record passes the intent's own string.
    std::erase_if(list, [&](const T& item) {
        return platform::canonicallyEquivalent(identity(item), wanted);
    });
}

} // namespace

void markDone(model::WidgetSnapshot& snapshot, std::string_view id) {
    removeMatching(snapshot.todos, id,
                   [](const model::WidgetSnapshot::Todo& t) -> std::string_view { return t.id; });
    // The count is not taken from the list size, since it may exceed the to-dos listed: the sample
    // snapshot has 4 open and lists three.
    snapshot.todosOpen = loweredCount(snapshot.todosOpen);
}

void fileRow(model::WidgetSnapshot& snapshot, std::string_view key) {
    removeMatching(
        snapshot.sort.rows, key,
        [](const model::WidgetSnapshot::Sort::Row& r) -> std::string_view { return r.key; });
    snapshot.sort.total = loweredCount(snapshot.sort.total);
}

void DoneIntent::perform(const platform::Clock& clock) const {
    perform(model::SharedContainer::ofRunningExtension(), clock);
}

void DoneIntent::perform(const model::SharedContainer& container,
                         const platform::Clock& clock) const {
    // An intent never fails: what could not be written is left as it was.
    (void)record(container, clock);
}

model::SharedContainer::WriteResult DoneIntent::record(const model::SharedContainer& container,
                                                       const platform::Clock& clock) const {
    // The dereferences of `id` below rely on this return, which also comes before the clock is
    // read.
    if (!id) {
        return {};
    }
    const model::WidgetAction action{
        .kind = "done", .id = *id, .project = std::nullopt, .at = clock()};
    return container.recordAction(
        action, [this](model::WidgetSnapshot& snapshot) { markDone(snapshot, *id); });
}

void FileIntent::perform(const platform::Clock& clock) const {
    perform(model::SharedContainer::ofRunningExtension(), clock);
}

void FileIntent::perform(const model::SharedContainer& container,
                         const platform::Clock& clock) const {
    (void)record(container, clock);
}

model::SharedContainer::WriteResult FileIntent::record(const model::SharedContainer& container,
                                                       const platform::Clock& clock) const {
    // Only presence is tested, so an empty string counts as a value.
    if (!key || !project) {
        return {};
    }
    // The row's key travels in the action's `id` field.
    const model::WidgetAction action{
        .kind = "file", .id = *key, .project = *project, .at = clock()};
    return container.recordAction(
        action, [this](model::WidgetSnapshot& snapshot) { fileRow(snapshot, *key); });
}

} // namespace timeline
