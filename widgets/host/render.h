#pragma once

#include "platform/result.h"
#include "widgets/elements/element.h"
#include "widgets/elements/widget_family.h"
#include "widgets/host/colours.h"
#include "widgets/host/layout.h"
#include "widgets/host/paint_commands.h"
#include "widgets/host/text_shaper.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// From an element tree to a picture: layout, painting, and the player, in one call.
namespace host {

enum class ImageFormat { png, svg };

// By the file name's extension (".png" or ".svg", in any case); nothing for any other.
std::optional<ImageFormat> imageFormatForPath(std::string_view path);

struct RenderSettings {
    Appearance appearance = Appearance::light;
    int scale = 2; // PNG only: 1, 2 or 3 pixels per point
    LayoutOptions layout;
};

// The drawing commands of `tree` for `family`.
PaintList paintTree(const views::WidgetTree& tree, WidgetFamily family,
                    const RenderSettings& settings, TextShaper& shaper);

// Draws `tree` into `path`, a PNG or an SVG file by its extension.
[[nodiscard]] platform::Result<void, std::string>
renderToFile(const views::WidgetTree& tree, WidgetFamily family, const RenderSettings& settings,
             std::string_view path, TextShaper& shaper);

} // namespace host
