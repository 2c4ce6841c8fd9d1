/*
 * Converts a widget snapshot to and from its JSON text. Decoding hands the bytes to the shared
 * decoder with a callback that builds a snapshot from the parsed root, by the fast or the traced
 * reader depending on the mode it is given. Encoding walks the snapshot depth first and passes one
 * writer down through the helpers. An instant that has no text form makes its helper give false,
 * and each caller returns at once, so the failure reaches the top.
 */
#include "widgets/model/snapshot_codec.h"

#include "platform/json_writer.h"
#include "widgets/model/json_decoder.h"
#include "widgets/model/json_read.h"
#include "widgets/model/rfc3339.h"
#include "widgets/model/snapshot_codec_reading.h"

namespace model {

namespace {

using simdjson::dom::element;

// Writing. Keys go out in code-point order, which is not the order of the fields.

bool writeInstant(JsonWriter& w, platform::Instant t) {
    // Nothing is written for an instant that cannot be formatted, but the caller has already
    // written its key. The document is then broken after that key, so callers must stop on false.
    auto text = formatInstant(t);
    if (!text) {
        return false;
    }
    w.string(*text);
    return true;
}

bool writeTodo(JsonWriter& w, const WidgetSnapshot::Todo& todo) {
    w.beginObject();
    if (todo.due) {
        w.key("due");
        if (!writeInstant(w, *todo.due)) {
            return false;
        }
    }
    w.key("from").string(todo.from).key("id").string(todo.id);
    if (todo.project) {
        w.key("project").string(*todo.project);
    }
    w.key("timed").boolean(todo.timed).key("title").string(todo.title).endObject();
    return true;
}

bool writeMeeting(JsonWriter& w, const WidgetSnapshot::Meeting& meeting) {
    w.beginObject().key("allDay").boolean(meeting.allDay);
    if (meeting.end) {
        w.key("end");
        if (!writeInstant(w, *meeting.end)) {
            return false;
        }
    }
    w.key("id").string(meeting.id);
    if (meeting.project) {
        w.key("project").string(*meeting.project);
    }
    // A new key must be slotted in by code point: "project" comes before "proposed" because 'j'
    // sorts before 'p'.
    w.key("proposed").boolean(meeting.proposed).key("start");
    if (!writeInstant(w, meeting.start)) {
        return false;
    }
    w.key("sub").string(meeting.sub).key("title").string(meeting.title).endObject();
    return true;
}

// Gives no result, unlike its siblings, because a row holds no instant and so has nothing that can
// fail to format.
void writeRow(JsonWriter& w, const WidgetSnapshot::Sort::Row& row) {
    w.beginObject().key("key").string(row.key).key("label").string(row.label).key("place").string(
        row.place);
    if (row.suggest) {
        w.key("suggest")
            .beginObject()
            .key("id")
            .string(row.suggest->id)
            .key("name")
            .string(row.suggest->name)
            .endObject();
    }
    w.endObject();
}

} // namespace

SnapshotDecodeResult decodeSnapshot(JsonBytes bytes) {
    return sharedJsonDecoder().decode(
        bytes, [](element root, auto mode) -> std::optional<WidgetSnapshot> {
            // The mode's type alone picks the branch, at compile time.
            if constexpr (json_read::kTraced<decltype(mode)>) {
                return snapshot_reading::readTraced(root);
            } else {
                WidgetSnapshot snapshot;
                // A refused reading may leave the snapshot partly filled, so it is dropped here.
                if (!snapshot_reading::readSnapshot<json_read::Fast>(root, snapshot)) {
                    return std::nullopt;
                }
                return snapshot;
            }
        });
}

bool writeSnapshotJson(JsonWriter& w, const WidgetSnapshot& snapshot) {
    w.beginObject().key("at");
    if (!writeInstant(w, snapshot.at)) {
        return false;
    }
    w.key("meetings").beginArray();
    for (const auto& meeting : snapshot.meetings) {
        if (!writeMeeting(w, meeting)) {
            return false;
        }
    }
    w.endArray().key("names").boolean(snapshot.names);
    w.key("sort").beginObject().key("rows").beginArray();
    for (const auto& row : snapshot.sort.rows) {
        writeRow(w, row);
    }
    w.endArray().key("total").integer(snapshot.sort.total).endObject();
    w.key("todos").beginArray();
    for (const auto& todo : snapshot.todos) {
        if (!writeTodo(w, todo)) {
            return false;
        }
    }
    w.endArray().key("todosOpen").integer(snapshot.todosOpen).endObject();
    return true;
}

std::optional<std::string> encodeSnapshot(const WidgetSnapshot& snapshot) {
    JsonWriter w;
    // Roughly what a record of this size takes, so the output grows in few steps.
    w.reserve(256 +
              160 * (snapshot.todos.size() + snapshot.meetings.size() + snapshot.sort.rows.size()));
    if (!writeSnapshotJson(w, snapshot)) {
        return std::nullopt;
    }
    return w.take();
}

} // namespace model
