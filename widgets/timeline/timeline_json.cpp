/*
 * Timelines and entries are streamed into a JsonWriter, with writeEntryJson as the shared step. It
 * can stop halfway through an object, so after false the writer's content is incomplete; both
 * encode functions then drop their writer and return nothing.
 */
#include "widgets/timeline/timeline_json.h"

#include "platform/json_writer.h"
#include "widgets/model/rfc3339.h"
#include "widgets/model/snapshot_codec.h"

namespace timeline {

bool writeEntryJson(JsonWriter& writer, const Entry& entry, const EntryView& view) {
    // Formatting comes before the object is opened, so a bad date writes nothing.
    std::optional<std::string> date = model::formatInstant(entry.date);
    if (!date) {
        return false;
    }
    writer.beginObject().key("date").string(*date);
    if (entry.snap) {
        writer.key("snap");
        if (!model::writeSnapshotJson(writer, *entry.snap)) {
            return false;
        }
    }
    // An empty std::function tests false, which leaves the key out.
    if (view) {
        writer.key("view").raw(view(entry));
    }
    writer.endObject();
    return true;
}

std::optional<std::string> encodeEntry(const Entry& entry) {
    JsonWriter writer;
    if (!writeEntryJson(writer, entry)) {
        return std::nullopt;
    }
    return writer.take();
}

std::optional<std::string> encodeTimeline(const Timeline& timeline, const EntryView& view) {
    JsonWriter writer;
    writer.beginObject().key("entries").beginArray();
    for (const Entry& entry : timeline.entries) {
        // One entry that cannot be written discards the whole timeline.
        if (!writeEntryJson(writer, entry, view)) {
            return std::nullopt;
        }
    }
    writer.endArray().key("policy").string(policyName(timeline.policy)).endObject();
    return writer.take();
}

} // namespace timeline
