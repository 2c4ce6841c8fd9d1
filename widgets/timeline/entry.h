#pragma once

#include "platform/instant.h"
#include "widgets/model/widget_snapshot.h"

#include <memory>
#include <optional>
#include <utility>

namespace timeline {

// A snapshot that may be absent, shared rather than copied: every entry of one timeline
// points at the one decoded value. Reads like std::optional<model::WidgetSnapshot>; two are equal
// when both are absent or both hold equal snapshots.
class SharedSnapshot {
public:
    SharedSnapshot() = default;
    SharedSnapshot(std::nullopt_t) {}
    SharedSnapshot(model::WidgetSnapshot snapshot)
        : value_(std::make_shared<const model::WidgetSnapshot>(std::move(snapshot))) {}
    SharedSnapshot(std::optional<model::WidgetSnapshot> snapshot) {
        if (snapshot) {
            value_ = std::make_shared<const model::WidgetSnapshot>(std::move(*snapshot));
        }
    }

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const model::WidgetSnapshot& operator*() const { return *value_; }
    const model::WidgetSnapshot* operator->() const { return value_.get(); }

    bool operator==(const SharedSnapshot& other) const {
        if (!value_ || !other.value_) {
            return !value_ && !other.value_;
        }
        return value_ == other.value_ || *value_ == *other.value_;
    }

private:
    std::shared_ptr<const model::WidgetSnapshot> value_;
};

// One timeline entry: the moment from which it is shown and what to show then. `snap` is
// absent when there is no snapshot to show; every view shows its not-yet state then.
struct Entry {
    platform::Instant date;
    SharedSnapshot snap;
    bool operator==(const Entry&) const = default;
};

} // namespace timeline
