/*
 * Plain value types for one state of the widgets. The lists own their rows, and optional fields
 * tell an absent value from an empty one. Each struct compares field by field, so two snapshots
 * are equal only when their rows also stand in the same order.
 */
#pragma once

#include "platform/instant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {

// What the application shows in the widgets: open to-dos, meetings to come and chats that
// wait to be filed into a project. The application writes it as widgets.json.
struct WidgetSnapshot {
    struct Todo {
        std::string id;
        std::string title;
        std::optional<std::string> project;
        std::string from;
        std::optional<platform::Instant> due;
        bool timed = false;
        bool operator==(const Todo&) const = default;
    };

    struct Meeting {
        std::string id;
        std::string title;
        platform::Instant start;
        std::optional<platform::Instant> end;
        std::optional<std::string> project;
        bool allDay = false;
        bool proposed = false;
        std::string sub;
        bool operator==(const Meeting&) const = default;
    };

    struct Sort {
        struct Project {
            std::string id;
            std::string name;
            bool operator==(const Project&) const = default;
        };
        struct Row {
            std::string key;
            std::string label;
            std::string place;
            std::optional<Project> suggest;
            bool operator==(const Row&) const = default;
        };
        // A count of its own: nothing here ties it to rows.size(), so set both.
        std::int64_t total = 0;
        std::vector<Row> rows;
        bool operator==(const Sort&) const = default;
    };

    // Takes part in the comparison, so the same rows at another instant make an unequal snapshot.
    platform::Instant at;
    bool names = false;
    std::vector<Todo> todos;
    std::int64_t todosOpen = 0;
    std::vector<Meeting> meetings;
    Sort sort;
    bool operator==(const WidgetSnapshot&) const = default;
};

} // namespace model
