#pragma once

#include "widgets/model/container.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The action queue's JSON form: one array of actions, oldest first. Each object holds `at`
// (an RFC 3339 instant), `id`, `kind` and, for a filed chat, `project`.

// Nothing when the bytes are not such an array: bad JSON, an element that is not an object,
// `kind`, `id` or `at` missing, `null` or of another kind, a malformed `at`, a `project` that
// is neither text nor `null`. Unknown keys are ignored.
std::optional<std::vector<WidgetAction>> decodeActions(std::string_view bytes);

// Compact, keys in the order `at`, `id`, `kind`, `project`, `project` left out when absent,
// `at` in UTC to whole seconds. Nothing when an instant cannot be written.
std::optional<std::string> encodeActions(const std::vector<WidgetAction>& actions);

} // namespace model
