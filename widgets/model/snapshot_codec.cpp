#include "widgets/model/snapshot_codec.h"

#include "widgets/model/json_decoder.h"
#include "widgets/model/json_read.h"
#include "widgets/model/json_writer.h"
#include "widgets/model/rfc3339.h"

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;
namespace rd = json_read;

// Each reader below walks the fields of one object once, marks the required keys it met with
// a non-null value, and fails at the first value of the wrong kind.

bool readProject(element value, WidgetSnapshot::Sort::Project& out) {
    object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto field : fields) {
        std::string_view key = field.key;
        if (key == "id") {
            if (!rd::text(field.value, out.id))
                return false;
            seen |= 1;
        } else if (key == "name") {
            if (!rd::text(field.value, out.name))
                return false;
            seen |= 2;
        }
    }
    return seen == 3;
}

bool readRow(element value, WidgetSnapshot::Sort::Row& out) {
    object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto field : fields) {
        std::string_view key = field.key;
        if (key == "key") {
            if (!rd::text(field.value, out.key))
                return false;
            seen |= 1;
        } else if (key == "label") {
            if (!rd::text(field.value, out.label))
                return false;
            seen |= 2;
        } else if (key == "place") {
            if (!rd::text(field.value, out.place))
                return false;
            seen |= 4;
        } else if (key == "suggest") {
            if (!rd::optional(field.value, out.suggest, readProject))
                return false;
        }
    }
    return seen == 7;
}

template <typename T, typename Read> bool readList(element value, std::vector<T>& out, Read read) {
    array items;
    if (value.get_array().get(items) != simdjson::SUCCESS) {
        return false;
    }
    out.clear();
    out.reserve(items.size());
    for (element item : items) {
        if (!read(item, out.emplace_back())) {
            return false;
        }
    }
    return true;
}

bool readSort(element value, WidgetSnapshot::Sort& out) {
    object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto field : fields) {
        std::string_view key = field.key;
        if (key == "total") {
            if (!rd::integer(field.value, out.total))
                return false;
            seen |= 1;
        } else if (key == "rows") {
            if (!readList(field.value, out.rows, readRow))
                return false;
            seen |= 2;
        }
    }
    return seen == 3;
}

bool readTodo(element value, WidgetSnapshot::Todo& out) {
    object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto field : fields) {
        std::string_view key = field.key;
        if (key == "id") {
            if (!rd::text(field.value, out.id))
                return false;
            seen |= 1;
        } else if (key == "title") {
            if (!rd::text(field.value, out.title))
                return false;
            seen |= 2;
        } else if (key == "from") {
            if (!rd::text(field.value, out.from))
                return false;
            seen |= 4;
        } else if (key == "timed") {
            if (!rd::flag(field.value, out.timed))
                return false;
            seen |= 8;
        } else if (key == "project") {
            if (!rd::optional(field.value, out.project, rd::text))
                return false;
        } else if (key == "due") {
            if (!rd::optional(field.value, out.due, rd::instant))
                return false;
        }
    }
    return seen == 15;
}

bool readMeeting(element value, WidgetSnapshot::Meeting& out) {
    object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto field : fields) {
        std::string_view key = field.key;
        if (key == "id") {
            if (!rd::text(field.value, out.id))
                return false;
            seen |= 1;
        } else if (key == "title") {
            if (!rd::text(field.value, out.title))
                return false;
            seen |= 2;
        } else if (key == "start") {
            if (!rd::instant(field.value, out.start))
                return false;
            seen |= 4;
        } else if (key == "allDay") {
            if (!rd::flag(field.value, out.allDay))
                return false;
            seen |= 8;
        } else if (key == "proposed") {
            if (!rd::flag(field.value, out.proposed))
                return false;
            seen |= 16;
        } else if (key == "sub") {
            if (!rd::text(field.value, out.sub))
                return false;
            seen |= 32;
        } else if (key == "end") {
            if (!rd::optional(field.value, out.end, rd::instant))
                return false;
        } else if (key == "project") {
            if (!rd::optional(field.value, out.project, rd::text))
                return false;
        }
    }
    return seen == 63;
}

bool readSnapshot(element value, WidgetSnapshot& out) {
    object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto field : fields) {
        std::string_view key = field.key;
        if (key == "at") {
            if (!rd::instant(field.value, out.at))
                return false;
            seen |= 1;
        } else if (key == "names") {
            if (!rd::flag(field.value, out.names))
                return false;
            seen |= 2;
        } else if (key == "todos") {
            if (!readList(field.value, out.todos, readTodo))
                return false;
            seen |= 4;
        } else if (key == "todosOpen") {
            if (!rd::integer(field.value, out.todosOpen))
                return false;
            seen |= 8;
        } else if (key == "meetings") {
            if (!readList(field.value, out.meetings, readMeeting))
                return false;
            seen |= 16;
        } else if (key == "sort") {
            if (!readSort(field.value, out.sort))
                return false;
            seen |= 32;
        }
    }
    return seen == 63;
}

// Writing. Keys go out in code-point order, which is not the order of the fields.

bool writeInstant(JsonWriter& w, platform::Instant t) {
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
        if (!writeInstant(w, *todo.due))
            return false;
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
        if (!writeInstant(w, *meeting.end))
            return false;
    }
    w.key("id").string(meeting.id);
    if (meeting.project) {
        w.key("project").string(*meeting.project);
    }
    w.key("proposed").boolean(meeting.proposed).key("start");
    if (!writeInstant(w, meeting.start))
        return false;
    w.key("sub").string(meeting.sub).key("title").string(meeting.title).endObject();
    return true;
}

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

std::optional<WidgetSnapshot> decodeSnapshot(std::string_view bytes) {
    return sharedJsonDecoder().decode(bytes, [](element root) -> std::optional<WidgetSnapshot> {
        WidgetSnapshot snapshot;
        if (!readSnapshot(root, snapshot)) {
            return std::nullopt;
        }
        return snapshot;
    });
}

bool writeSnapshotJson(JsonWriter& w, const WidgetSnapshot& snapshot) {
    w.beginObject().key("at");
    if (!writeInstant(w, snapshot.at))
        return false;
    w.key("meetings").beginArray();
    for (const auto& meeting : snapshot.meetings) {
        if (!writeMeeting(w, meeting))
            return false;
    }
    w.endArray().key("names").boolean(snapshot.names);
    w.key("sort").beginObject().key("rows").beginArray();
    for (const auto& row : snapshot.sort.rows) {
        writeRow(w, row);
    }
    w.endArray().key("total").integer(snapshot.sort.total).endObject();
    w.key("todos").beginArray();
    for (const auto& todo : snapshot.todos) {
        if (!writeTodo(w, todo))
            return false;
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
