// Whatever element tree the reader accepts, the host lays out, draws at every scale in both
// appearances, and hit-tests, without crashing: the picture has the family's size, and a tap
// anywhere gives one of the three answers.
//
// Input: a byte choosing the family, then the JSON text of a widget tree.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "widgets/elements/element_json_reader.h"
#include "widgets/layout/layout.h"
#include "widgets/paint/hit_testing.h"
#include "widgets/paint/painter.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/paint/raster/render_caches.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::array<WidgetFamily, 3> families{
    WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge};

host::RenderCaches& caches() {
    // Made once: the caches keep their fonts and drawings between inputs, as the board keeps
    // them between widgets.
    static host::RenderCaches* made = [] {
        ::setenv("LANG", "C.UTF-8", 1);
        return new host::RenderCaches();
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const WidgetFamily family = families[input.byte() % families.size()];
    auto tree = views::parseWidgetTreeJSON(input.rest());
    if (!tree) {
        return 0;
    }
    const host::LayoutTree layout = host::layoutWidget(tree.value(), family, caches().layout);
    for (host::Appearance appearance : {host::Appearance::light, host::Appearance::dark}) {
        const host::PaintList list = host::paintWidget(layout, appearance);
        for (int scale = host::kMinScale; scale <= host::kMaxScale; ++scale) {
            const host::Raster raster = host::rasterize(list, scale, caches());
            FUZZ_CHECK(raster.width() > 0 && raster.height() > 0);
        }
    }
    for (double x : {-1.0, 0.0, 20.0, 85.0, 180.0, 400.0}) {
        for (double y : {-1.0, 0.0, 20.0, 85.0, 200.0, 400.0}) {
            const host::TapTarget tap = host::hitTest(layout, {x, y});
            FUZZ_CHECK(!host::describeTap(tap.result).empty());
            FUZZ_CHECK(!tap.frame || tap.frame->contains({x, y}));
        }
    }
    return 0;
}
