#pragma once

#include "platform/result.h"
#include "widgets/elements/element_json_reader.h"
#include "widgets/host/extension_client.h"

#include <string>
#include <string_view>
#include <vector>

// Reading the extension's answers: the bundle that `widgets` prints and the timeline with
// views that `timeline --kind K --family F` prints. Nothing is taken on trust: an answer that
// is not one JSON document, lacks a part, holds a part of the wrong kind, or carries an
// element tree the element reader refuses, is refused whole with one line saying why.
namespace host {

[[nodiscard]] platform::Result<std::vector<WidgetInfo>, std::string>
decodeWidgetList(std::string_view json);

[[nodiscard]] platform::Result<ViewTimeline, std::string>
decodeViewTimeline(std::string_view json, const views::ElementReadLimits& limits = {});

} // namespace host
