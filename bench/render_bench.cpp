// Layout plus drawing of each widget at scale 2, against the floor of shaping the same texts
// with Pango alone.

#include "widgets/host/cairo_player.h"
#include "widgets/host/layout.h"
#include "widgets/host/painter.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/widget_bundle.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const platform::Instant kNow = platform::instantFromSeconds(1798711200); // 2026-12-31T10:00Z

struct Case {
    std::string_view kind;
    WidgetFamily family;
};

const Case kCases[] = {
    {"app.tavlin.todos", WidgetFamily::systemSmall},
    {"app.tavlin.todos", WidgetFamily::systemMedium},
    {"app.tavlin.todos", WidgetFamily::systemLarge},
    {"app.tavlin.meetings", WidgetFamily::systemSmall},
    {"app.tavlin.meetings", WidgetFamily::systemMedium},
    {"app.tavlin.sort", WidgetFamily::systemSmall},
    {"app.tavlin.sort", WidgetFamily::systemMedium},
};

views::WidgetTree treeFor(const Case& c) {
    ::setenv("TZ", "UTC", 1);
    const timeline::Entry entry{kNow, timeline::sampleSnapshot(kNow)};
    return views::widgetOfKind(c.kind)->view(entry, c.family);
}

// A fresh shaper per render, as one run of the program has: no measurement is remembered
// from the previous iteration.
void BM_LayoutAndDraw(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    for (auto _ : state) {
        host::TextShaper shaper;
        const host::LayoutTree layout = host::layoutWidget(tree, c.family, shaper);
        const host::PaintList list = host::paintWidget(layout, host::Appearance::light);
        host::Raster raster = host::rasterize(list, 2, shaper);
        benchmark::DoNotOptimize(raster.surface());
    }
    state.SetLabel(std::string(c.kind) + " " + std::string(familyName(c.family)));
}

// The floor: every text the widget draws, set once by Pango at the width it is drawn at,
// and nothing else.
void BM_PangoShapingFloor(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    std::vector<host::DrawText> texts;
    {
        host::TextShaper shaper;
        const host::LayoutTree layout = host::layoutWidget(tree, c.family, shaper);
        for (const host::PaintCommand& command :
             host::paintWidget(layout, host::Appearance::light).commands)
            if (const auto* text = std::get_if<host::DrawText>(&command))
                texts.push_back(*text);
    }
    for (auto _ : state) {
        // Set up as the renderer's shaper is, and as fresh: one context per render.
        PangoContext* context = host::createShapingContext();
        for (const host::DrawText& text : texts) {
            PangoLayout* layout = pango_layout_new(context);
            host::configureLayout(layout, text.style, text.wrapWidth);
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            benchmark::DoNotOptimize(logical);
            g_object_unref(layout);
        }
        g_object_unref(context);
    }
    state.SetLabel(std::string(c.kind) + " " + std::string(familyName(c.family)) + ", " +
                   std::to_string(texts.size()) + " texts");
}

BENCHMARK(BM_LayoutAndDraw)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoShapingFloor)
    ->DenseRange(0, std::size(kCases) - 1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The two halves of BM_LayoutAndDraw, apart: layout with a fresh shaper, and drawing an
// already laid-out widget whose texts are already shaped.
void BM_LayoutOnly(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    for (auto _ : state) {
        host::TextShaper shaper;
        const host::LayoutTree layout = host::layoutWidget(tree, c.family, shaper);
        benchmark::DoNotOptimize(layout.root.frame);
    }
}
void BM_DrawOnly(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    host::TextShaper shaper;
    const host::LayoutTree layout = host::layoutWidget(tree, c.family, shaper);
    const host::PaintList list = host::paintWidget(layout, host::Appearance::light);
    for (auto _ : state) {
        host::Raster raster = host::rasterize(list, 2, shaper);
        benchmark::DoNotOptimize(raster.surface());
    }
}
// The cost of a title that needs fallback fonts: the small and medium to-dos widgets with
// the first title in Latin (the sample's), then the same length of text in Japanese with an
// emoji, and in Arabic.
void BM_FallbackTitle(benchmark::State& state) {
    static const char* const kTitles[] = {"Send the launch checklist", "会議の準備をする 🎉",
                                          "مراجعة العقد مع محمد"};
    const WidgetFamily family =
        state.range(1) == 0 ? WidgetFamily::systemSmall : WidgetFamily::systemMedium;
    ::setenv("TZ", "UTC", 1);
    model::WidgetSnapshot snap = timeline::sampleSnapshot(kNow);
    snap.todos.front().title = kTitles[state.range(0)];
    const views::WidgetTree tree =
        views::widgetOfKind("app.tavlin.todos")->view(timeline::Entry{kNow, snap}, family);
    for (auto _ : state) {
        host::TextShaper shaper;
        const host::LayoutTree layout = host::layoutWidget(tree, family, shaper);
        const host::PaintList list = host::paintWidget(layout, host::Appearance::light);
        host::Raster raster = host::rasterize(list, 2, shaper);
        benchmark::DoNotOptimize(raster.surface());
    }
    state.SetLabel(std::string(kTitles[state.range(0)]) + " " + std::string(familyName(family)));
}
BENCHMARK(BM_FallbackTitle)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_LayoutOnly)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnly)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);
} // namespace
