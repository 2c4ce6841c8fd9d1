#pragma once

#include "platform/file.h"
#include "widgets/layout/layout_test_support.h"
#include "widgets/model/snapshot_codec.h"
#include "widgets/paint/cairo_player.h"
#include "widgets/paint/painter.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Helpers for the tests of drawn pictures: where two bitmaps differ, and every widget drawn
// from the sample and every hard case.
namespace host::test {

// Where two bitmaps differ: how many pixels, the box around them and the first one's two
// values; empty when both hold the same bytes in every pixel.
inline std::string differences(cairo_surface_t* actual, cairo_surface_t* expected) {
    const int width = cairo_image_surface_get_width(expected);
    const int height = cairo_image_surface_get_height(expected);
    if (cairo_image_surface_get_width(actual) != width ||
        cairo_image_surface_get_height(actual) != height) {
        return "the sizes differ";
    }
    cairo_surface_flush(actual);
    cairo_surface_flush(expected);
    int count = 0, left = 0, right = 0, top = 0, bottom = 0;
    std::uint32_t firstActual = 0, firstExpected = 0;
    for (int y = 0; y < height; ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(actual) +
            std::ptrdiff_t(y) * cairo_image_surface_get_stride(actual));
        const auto* rowE = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(expected) +
            std::ptrdiff_t(y) * cairo_image_surface_get_stride(expected));
        for (int x = 0; x < width; ++x) {
            if (rowA[x] == rowE[x]) {
                continue;
            }
            if (count++ == 0) {
                left = right = x;
                top = y;
                firstActual = rowA[x];
                firstExpected = rowE[x];
            }
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = y;
        }
    }
    if (count == 0) {
        return {};
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d pixels differ within x %d..%d, y %d..%d; the first holds %08x for %08x",
                  count, left, right, top, bottom, firstActual, firstExpected);
    return text;
}

inline std::string differences(const Raster& actual, const Raster& expected) {
    return differences(actual.surface(), expected.surface());
}

// The plain player's drawing of `list` on an image surface of the bitmap's size: what the
// raster player must leave, byte for byte.
inline Raster drawnPlainly(const PaintList& list, int scale, TextShaper& shaper) {
    SurfacePtr surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(list.size.width * scale)),
        static_cast<int>(std::ceil(list.size.height * scale))));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    playPaintList(list, cr, shaper);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return Raster(std::move(surface));
}

// The snapshots a drawing is checked against: the sample, then every hard case in
// docs/pictures/hard-cases (every script, emoji, huge counts, line breaks, names off), by
// name. A hard case that cannot be read fails the test.
inline std::vector<std::pair<std::string, model::WidgetSnapshot>> widgetSnapshots() {
    std::vector<std::pair<std::string, model::WidgetSnapshot>> snapshots;
    snapshots.emplace_back("sample", timeline::sampleSnapshot(fixedNow()));
    std::vector<std::filesystem::path> files;
    for (const auto& file : std::filesystem::directory_iterator(TAVLIN_HARD_CASES_DIR)) {
        files.push_back(file.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        auto bytes = platform::readFile(file.string());
        if (!bytes) {
            ADD_FAILURE() << "cannot read the hard case " << file;
            continue;
        }
        auto snapshot = model::decodeSnapshot(*bytes);
        if (!snapshot) {
            ADD_FAILURE() << "the hard case " << file
                          << " does not decode: " << model::describe(snapshot.error());
            continue;
        }
        snapshots.emplace_back(file.filename().string(), std::move(snapshot).value());
    }
    return snapshots;
}

// Every widget of every kind and family drawn from each of widgetSnapshots(), at every
// scale: the sample in both appearances, the hard cases in the light one (the dark one
// moves nothing). `what` names the case for a failure.
inline void forEachWidgetDrawing(
    const std::function<void(const std::string& what, const views::WidgetTree& tree,
                             WidgetFamily family, const RenderSettings& settings, int scale)>&
        draw) {
    const std::string_view kinds[] = {"app.tavlin.todos", "app.tavlin.meetings", "app.tavlin.sort"};
    const WidgetFamily families[] = {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                     WidgetFamily::systemLarge};
    for (const auto& [name, snapshot] : widgetSnapshots()) {
        const timeline::Entry entry{fixedNow(), snapshot};
        for (std::string_view kind : kinds) {
            for (WidgetFamily family : families) {
                const views::WidgetTree tree = views::widgetOfKind(kind)->view(entry, family);
                for (Appearance appearance : {Appearance::light, Appearance::dark}) {
                    if (appearance == Appearance::dark && name != "sample") {
                        continue;
                    }
                    RenderSettings settings;
                    settings.appearance = appearance;
                    for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
                        draw(name + ", " + std::string(kind) + " " +
                                 std::string(familyName(family)) + " at scale " +
                                 std::to_string(scale),
                             tree, family, settings, scale);
                    }
                }
            }
        }
    }
}

} // namespace host::test
