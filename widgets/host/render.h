#pragma once

#include "platform/result.h"
#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/paint/painter.h"
#include "widgets/paint/raster/render_caches.h"

#include <optional>
#include <string>
#include <string_view>

// From an element tree to a picture file: layout, painting, and the player, in one call.
namespace host {

enum class ImageFormat { png, svg };

// By the file name's extension (".png" or ".svg", in any case); nothing for any other.
std::optional<ImageFormat> imageFormatForPath(std::string_view path);

// Draws `tree` into `path`, a PNG or an SVG file by its extension.
[[nodiscard]] platform::Result<void, std::string>
renderToFile(const views::WidgetTree& tree, WidgetFamily family, const RenderSettings& settings,
             std::string_view path, RenderCaches& caches);

} // namespace host
