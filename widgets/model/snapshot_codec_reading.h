#pragma once

#include "widgets/model/json_read.h"
#include "widgets/model/widget_snapshot.h"

#include <simdjson.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The snapshot's readers, in either mode of json_read.h: snapshot_codec.cpp reads every
// document with the fast ones, and snapshot_codec_traced.cpp reads a refused one again with
// the traced ones. The two files are kept apart, and the readers are each file's own (an
// unnamed namespace), so that the compiler inlines the fast readers as it would a file's own
// functions, whatever the traced copies add.
namespace model::snapshot_reading {

// The traced reading of a refused document (snapshot_codec_traced.cpp).
std::optional<WidgetSnapshot> readTraced(simdjson::dom::element root);

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
namespace rd = json_read;
using rd::kRead;
using rd::optional;
using rd::readObject;
using rd::required;

// Each record's required keys by their places, as `required` numbers them below.
constexpr std::string_view kProjectKeys[] = {"id", "name"};
constexpr std::string_view kRowKeys[] = {"key", "label", "place"};
constexpr std::string_view kSortKeys[] = {"total", "rows"};
constexpr std::string_view kTodoKeys[] = {"id", "title", "from", "timed"};
constexpr std::string_view kMeetingKeys[] = {"id", "title", "start", "allDay", "proposed", "sub"};
constexpr std::string_view kSnapshotKeys[] = {"at",        "names",    "todos",
                                              "todosOpen", "meetings", "sort"};

template <typename Mode> bool readProject(element value, WidgetSnapshot::Sort::Project& out) {
    return readObject<Mode>(value, kProjectKeys, [&](std::string_view key, element v) {
        if (key == "id") {
            return required(rd::text<Mode>(v, out.id), 0);
        }
        if (key == "name") {
            return required(rd::text<Mode>(v, out.name), 1);
        }
        return kRead;
    });
}

template <typename Mode> bool readRow(element value, WidgetSnapshot::Sort::Row& out) {
    return readObject<Mode>(value, kRowKeys, [&](std::string_view key, element v) {
        if (key == "key") {
            return required(rd::text<Mode>(v, out.key), 0);
        }
        if (key == "label") {
            return required(rd::text<Mode>(v, out.label), 1);
        }
        if (key == "place") {
            return required(rd::text<Mode>(v, out.place), 2);
        }
        if (key == "suggest") {
            return optional(rd::optional(v, out.suggest, readProject<Mode>));
        }
        return kRead;
    });
}

// Appends a record made from `members`, one value for each of its members in order. Where the
// compiler initialises an aggregate from parentheses, the record is made in place from them;
// emplace_back() with no arguments would value-initialise it, filling the whole record with
// zeros (a block fill per record, which costs more than reading most of them) before
// constructing its members. Both give the same record.
template <typename T, typename... Members> T& append(std::vector<T>& list, Members&&... members) {
#if defined(__cpp_aggregate_paren_init) && __cpp_aggregate_paren_init >= 201902L
    return list.emplace_back(std::forward<Members>(members)...);
#else
    ((void)members, ...);
    return list.emplace_back();
#endif
}

// A new record at the end of `list` with every member empty.
WidgetSnapshot::Todo& appendRecord(std::vector<WidgetSnapshot::Todo>& list) {
    return append(list, "", "", std::nullopt, "", std::nullopt, false);
}

WidgetSnapshot::Meeting& appendRecord(std::vector<WidgetSnapshot::Meeting>& list) {
    return append(list, "", "", platform::Instant(), std::nullopt, std::nullopt, false, false, "");
}

WidgetSnapshot::Sort::Row& appendRecord(std::vector<WidgetSnapshot::Sort::Row>& list) {
    return append(list, "", "", "", std::nullopt);
}

template <typename Mode, typename T, typename Read>
bool readList(element value, std::vector<T>& out, Read read) {
    array items;
    if (value.get_array().get(items) != simdjson::SUCCESS) {
        return rd::refused<Mode>(rd::refuseValue, value, rd::Wanted::array);
    }
    out.clear();
    out.reserve(items.size());
    for (element item : items) {
        if (!read(item, appendRecord(out))) {
            // The item just appended.
            return rd::refused<Mode, std::size_t>(rd::stepOut, out.size() - 1);
        }
    }
    return true;
}

template <typename Mode> bool readSort(element value, WidgetSnapshot::Sort& out) {
    return readObject<Mode>(value, kSortKeys, [&](std::string_view key, element v) {
        if (key == "total") {
            return required(rd::integer<Mode>(v, out.total), 0);
        }
        if (key == "rows") {
            return required(readList<Mode>(v, out.rows, readRow<Mode>), 1);
        }
        return kRead;
    });
}

template <typename Mode> bool readTodo(element value, WidgetSnapshot::Todo& out) {
    return readObject<Mode>(value, kTodoKeys, [&](std::string_view key, element v) {
        if (key == "id") {
            return required(rd::text<Mode>(v, out.id), 0);
        }
        if (key == "title") {
            return required(rd::text<Mode>(v, out.title), 1);
        }
        if (key == "from") {
            return required(rd::text<Mode>(v, out.from), 2);
        }
        if (key == "timed") {
            return required(rd::flag<Mode>(v, out.timed), 3);
        }
        if (key == "project") {
            return optional(rd::optional(v, out.project, rd::text<Mode>));
        }
        if (key == "due") {
            return optional(rd::optional(v, out.due, rd::instant<Mode>));
        }
        return kRead;
    });
}

template <typename Mode> bool readMeeting(element value, WidgetSnapshot::Meeting& out) {
    return readObject<Mode>(value, kMeetingKeys, [&](std::string_view key, element v) {
        if (key == "id") {
            return required(rd::text<Mode>(v, out.id), 0);
        }
        if (key == "title") {
            return required(rd::text<Mode>(v, out.title), 1);
        }
        if (key == "start") {
            return required(rd::instant<Mode>(v, out.start), 2);
        }
        if (key == "allDay") {
            return required(rd::flag<Mode>(v, out.allDay), 3);
        }
        if (key == "proposed") {
            return required(rd::flag<Mode>(v, out.proposed), 4);
        }
        if (key == "sub") {
            return required(rd::text<Mode>(v, out.sub), 5);
        }
        if (key == "end") {
            return optional(rd::optional(v, out.end, rd::instant<Mode>));
        }
        if (key == "project") {
            return optional(rd::optional(v, out.project, rd::text<Mode>));
        }
        return kRead;
    });
}

template <typename Mode> bool readSnapshot(element value, WidgetSnapshot& out) {
    return readObject<Mode>(value, kSnapshotKeys, [&](std::string_view key, element v) {
        if (key == "at") {
            return required(rd::instant<Mode>(v, out.at), 0);
        }
        if (key == "names") {
            return required(rd::flag<Mode>(v, out.names), 1);
        }
        if (key == "todos") {
            return required(readList<Mode>(v, out.todos, readTodo<Mode>), 2);
        }
        if (key == "todosOpen") {
            return required(rd::integer<Mode>(v, out.todosOpen), 3);
        }
        if (key == "meetings") {
            return required(readList<Mode>(v, out.meetings, readMeeting<Mode>), 4);
        }
        if (key == "sort") {
            return required(readSort<Mode>(v, out.sort), 5);
        }
        return kRead;
    });
}

} // namespace

} // namespace model::snapshot_reading
