/*
 * Picks the picture format from the file name, lays out and paints the tree once, then hands the
 * same kind of paint list to the SVG or the PNG writer.
 */
#include "widgets/host/render.h"

#include "widgets/paint/cairo_player.h"
#include "widgets/paint/raster/raster_player.h"

#include <algorithm>
#include <cctype>

namespace host {

std::optional<ImageFormat> imageFormatForPath(std::string_view path) {
    auto endsWith = [&](std::string_view suffix) {
        // The name must be longer than the suffix, so a path of just ".png" has no format. The
        // suffix itself must be in lower case, since the comparison lowers the path's characters
        // alone.
        if (path.size() <= suffix.size()) {
            return false;
        }
        return std::equal(
            suffix.begin(), suffix.end(), path.end() - suffix.size(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (endsWith(".png")) {
        return ImageFormat::png;
    }
    if (endsWith(".svg")) {
        return ImageFormat::svg;
    }
    return std::nullopt;
}

platform::Result<void, std::string> renderToFile(const views::WidgetTree& tree, WidgetFamily family,
                                                 const RenderSettings& settings,
                                                 std::string_view path, RenderCaches& caches) {
    // Checked before painting, so an unknown extension fails without any layout or file.
    const std::optional<ImageFormat> format = imageFormatForPath(path);
    if (!format) {
        return platform::Err{std::string("the picture must be a .png or .svg file: ") +
                             std::string(path)};
    }
    const PaintList list = paintTree(tree, family, settings, caches.layout);
    if (*format == ImageFormat::svg) {
        return writeSvg(list, path, caches.layout.shaper);
    }
    return writePng(list, settings.scale, path, caches);
}

} // namespace host
