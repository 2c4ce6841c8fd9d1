// Layout plus drawing of each widget at scale 2, against the floor of shaping the same texts
// with Pango alone; and re-renders that keep the caller's shaper, as a live board does.
//
// The timed work of each benchmark runs through one function that is never inlined
// (coldRender, shapingFloor, warmRender), so that scripts/bench-render-instructions can count
// under callgrind the instructions of exactly that work, per call. A first pass outside it
// warms the process's fonts and glyphs, as any earlier render in the process would.

#include "widgets/layout/layout.h"
#include "widgets/layout/layout_answers.h"
#include "widgets/paint/painter.h"
#include "widgets/paint/raster/raster_player.h"
#include "widgets/paint/raster/render_caches.h"
#include "widgets/timeline/intents.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/widget_bundle.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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
// The first three cases are the to-dos widgets, which a tick changes.
constexpr int kTodosCases = 3;

std::string label(const Case& c) {
    return std::string(c.kind) + " " + std::string(familyName(c.family));
}

// The sample's tree; `ticked`: after its first to-do was ticked done.
views::WidgetTree treeFor(const Case& c, bool ticked = false) {
    ::setenv("TZ", "UTC", 1);
    model::WidgetSnapshot snapshot = timeline::sampleSnapshot(kNow);
    if (ticked) {
        timeline::markDone(snapshot, snapshot.todos.front().id);
    }
    const timeline::Entry entry{kNow, std::move(snapshot)};
    return views::widgetOfKind(c.kind)->view(entry, c.family);
}

host::Raster draw(const views::WidgetTree& tree, WidgetFamily family, host::RenderCaches& caches) {
    const host::LayoutTree layout = host::layoutWidget(tree, family, caches.layout);
    const host::PaintList list = host::paintWidget(layout, host::Appearance::light);
    return host::rasterize(list, 2, caches);
}

// The shapes, masks, glyph coverage and corners drawn so far, kept across the renders of the
// whole run (warmUp makes them); the texts are kept only where a benchmark says so.
host::RenderCaches& drawnShapes() {
    static host::RenderCaches caches;
    return caches;
}

// Nothing of the texts remembered from an earlier render: a new shaper, no layout answers,
// no text sprites.
void forgetTexts(host::RenderCaches& caches) {
    caches.layout.shaper = host::TextShaper();
    caches.layout.answers.clear();
    caches.lineSprites.clear();
}

// Texts set afresh for each render: no measurement is remembered from the previous one.
[[gnu::noinline]] void coldRender(const views::WidgetTree& tree, WidgetFamily family) {
    host::RenderCaches& caches = drawnShapes();
    forgetTexts(caches);
    host::Raster raster = draw(tree, family, caches);
    benchmark::DoNotOptimize(raster.surface());
}

// The caller's caches kept from earlier renders.
[[gnu::noinline]] void warmRender(const views::WidgetTree& tree, WidgetFamily family,
                                  host::RenderCaches& caches) {
    host::Raster raster = draw(tree, family, caches);
    benchmark::DoNotOptimize(raster.surface());
}

// Twice: what is kept of a drawing seen twice (shape_sprites.h) is made on the second time.
void warmUp(const views::WidgetTree& tree, WidgetFamily family) {
    for (int i = 0; i < 2; ++i) {
        forgetTexts(drawnShapes());
        benchmark::DoNotOptimize(draw(tree, family, drawnShapes()).surface());
    }
}

void BM_LayoutAndDraw(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    warmUp(tree, c.family);
    for (auto _ : state) {
        coldRender(tree, c.family);
    }
    state.SetLabel(label(c));
}

// Set up as the renderer's shaper is, and as fresh: one context per render.
[[gnu::noinline]] void shapingFloor(const std::vector<host::DrawText>& texts) {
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

// Every text the widget draws, with the width it is drawn at.
std::vector<host::DrawText> drawnTexts(const views::WidgetTree& tree, WidgetFamily family) {
    std::vector<host::DrawText> texts;
    host::LayoutCaches caches;
    const host::LayoutTree layout = host::layoutWidget(tree, family, caches);
    for (const host::PaintCommand& command :
         host::paintWidget(layout, host::Appearance::light).commands) {
        if (const auto* text = std::get_if<host::DrawText>(&command)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

// The floor: every text the widget draws, set once by Pango at the width it is drawn at,
// and nothing else.
void BM_PangoShapingFloor(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const std::vector<host::DrawText> texts = drawnTexts(treeFor(c), c.family);
    for (auto _ : state) {
        shapingFloor(texts);
    }
    state.SetLabel(label(c) + ", " + std::to_string(texts.size()) + " texts");
}

// The floor of a re-render after a tick: the texts the ticked widget draws that the widget
// before did not draw at any width (the text or its style new), set once by Pango as above.
// No re-render can set them for less. (A text drawn before at another width may need setting
// again too; leaving those out keeps this a floor.)
void BM_PangoShapingFloorAfterTick(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const std::vector<host::DrawText> before = drawnTexts(treeFor(c), c.family);
    std::vector<host::DrawText> fresh;
    for (const host::DrawText& text : drawnTexts(treeFor(c, /*ticked=*/true), c.family)) {
        const bool drawnBefore = std::any_of(
            before.begin(), before.end(), [&](const auto& old) { return old.style == text.style; });
        if (!drawnBefore) {
            fresh.push_back(text);
        }
    }
    for (auto _ : state) {
        shapingFloor(fresh);
    }
    state.SetLabel(label(c) + ", " + std::to_string(fresh.size()) + " new texts");
}

BENCHMARK(BM_LayoutAndDraw)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);

// A diagnostic: the cold render with the glyph coverage made afresh as well, for every glyph
// and phase the widget meets, as a one-shot render (a fresh process) makes it; Cairo's own
// glyph outlines stay warm in the process.
void BM_LayoutAndDrawFreshCoverage(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    warmUp(tree, c.family);
    for (auto _ : state) {
        drawnShapes().glyphs.clear();
        coldRender(tree, c.family);
    }
    state.SetLabel(label(c));
}
BENCHMARK(BM_LayoutAndDrawFreshCoverage)
    ->DenseRange(0, std::size(kCases) - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoShapingFloor)
    ->DenseRange(0, std::size(kCases) - 1)
    ->Unit(benchmark::kMicrosecond);

// The same widget drawn again with the shaper of its last render.
void BM_RerenderUnchanged(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    warmUp(tree, c.family);
    host::RenderCaches& caches = drawnShapes();
    forgetTexts(caches);
    for (int i = 0; i < 2; ++i) {
        benchmark::DoNotOptimize(draw(tree, c.family, caches).surface());
    }
    for (auto _ : state) {
        warmRender(tree, c.family, caches);
    }
    state.SetLabel(label(c));
}

// The to-dos widget drawn after its first to-do was ticked, with the shaper that drew it
// before: every render is the first of the changed widget. With the timer stopped, each time,
// the process forgets the shapes it has drawn and a fresh shaper draws the widget before the
// tick as often as makes it keep what it keeps of a widget drawn again and again.
void BM_RerenderAfterTick(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree before = treeFor(c);
    const views::WidgetTree after = treeFor(c, /*ticked=*/true);
    warmUp(after, c.family);
    host::RenderCaches& caches = drawnShapes();
    for (auto _ : state) {
        state.PauseTiming();
        caches.shapeSprites.clear();
        forgetTexts(caches);
        for (int i = 0; i < 2; ++i) {
            benchmark::DoNotOptimize(draw(before, c.family, caches).surface());
        }
        state.ResumeTiming();
        warmRender(after, c.family, caches);
    }
    state.SetLabel(label(c));
}

// The like-for-like cold render for BM_RerenderAfterTick: the ticked widget, a fresh shaper.
void BM_LayoutAndDrawAfterTick(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c, /*ticked=*/true);
    warmUp(tree, c.family);
    for (auto _ : state) {
        coldRender(tree, c.family);
    }
    state.SetLabel(label(c));
}

BENCHMARK(BM_RerenderUnchanged)
    ->DenseRange(0, std::size(kCases) - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RerenderAfterTick)->DenseRange(0, kTodosCases - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoShapingFloorAfterTick)
    ->DenseRange(0, kTodosCases - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndDrawAfterTick)->DenseRange(0, kTodosCases - 1)->Unit(benchmark::kMicrosecond);

// The two halves of BM_LayoutAndDraw, apart: layout with a fresh shaper, and drawing an
// already laid-out widget whose texts are already shaped.
void BM_LayoutOnly(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    warmUp(tree, c.family);
    for (auto _ : state) {
        host::LayoutCaches caches;
        const host::LayoutTree layout = host::layoutWidget(tree, c.family, caches);
        benchmark::DoNotOptimize(layout.root.frame);
    }
}
void BM_DrawOnly(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    host::RenderCaches& caches = drawnShapes();
    forgetTexts(caches);
    const host::LayoutTree layout = host::layoutWidget(tree, c.family, caches.layout);
    const host::PaintList list = host::paintWidget(layout, host::Appearance::light);
    for (auto _ : state) {
        host::Raster raster = host::rasterize(list, 2, caches);
        benchmark::DoNotOptimize(raster.surface());
    }
}
// A diagnostic: the layout engine's own work, apart from Pango's. Every text is already set
// by the shaper, and the engine's kept answers are dropped before each layout, so the
// engine, with a new answers table as in a cold render, asks every question again but no
// text is shaped.
void BM_LayoutEngineAlone(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const views::WidgetTree tree = treeFor(c);
    host::LayoutCaches caches;
    benchmark::DoNotOptimize(host::layoutWidget(tree, c.family, caches).root.frame);
    for (auto _ : state) {
        caches.answers = host::detail::LayoutAnswers();
        const host::LayoutTree layout = host::layoutWidget(tree, c.family, caches);
        benchmark::DoNotOptimize(layout.root.frame);
    }
    state.counters["set texts"] = static_cast<double>(caches.shaper.shapedTexts());
    state.counters["answers"] = static_cast<double>(caches.answers.size());
}
BENCHMARK(BM_LayoutEngineAlone)
    ->DenseRange(0, std::size(kCases) - 1)
    ->Unit(benchmark::kMicrosecond);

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
        host::RenderCaches& caches = drawnShapes();
        forgetTexts(caches);
        const host::LayoutTree layout = host::layoutWidget(tree, family, caches.layout);
        const host::PaintList list = host::paintWidget(layout, host::Appearance::light);
        host::Raster raster = host::rasterize(list, 2, caches);
        benchmark::DoNotOptimize(raster.surface());
    }
    state.SetLabel(std::string(kTitles[state.range(0)]) + " " + std::string(familyName(family)));
}
BENCHMARK(BM_FallbackTitle)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The cost of a title far longer than a widget shows: the small and medium to-dos widgets
// drawn from scratch with the first title of a hundred characters, of 100,000 line breaks,
// and of a megabyte of words on one line. The shaper sets only what the title's two lines
// (one in the medium widget) can show, so all three cost about the same.
void BM_LongTitle(benchmark::State& state) {
    static const std::vector<std::string> kTitles = [] {
        std::string breaks = "Call the printer";
        for (int i = 0; i < 100000; ++i) {
            breaks += "\nagain";
        }
        std::string megabyte;
        while (megabyte.size() < (1 << 20)) {
            megabyte += "Send the launch checklist to everyone on the team ";
        }
        const std::string hundred = megabyte.substr(0, 100);
        return std::vector<std::string>{hundred, breaks, megabyte};
    }();
    static const char* const kNames[] = {"100 characters", "100,000 line breaks", "1 MB"};
    const WidgetFamily family =
        state.range(1) == 0 ? WidgetFamily::systemSmall : WidgetFamily::systemMedium;
    ::setenv("TZ", "UTC", 1);
    model::WidgetSnapshot snap = timeline::sampleSnapshot(kNow);
    snap.todos.front().title = kTitles[static_cast<std::size_t>(state.range(0))];
    const views::WidgetTree tree =
        views::widgetOfKind("app.tavlin.todos")->view(timeline::Entry{kNow, snap}, family);
    warmUp(tree, family);
    for (auto _ : state) {
        coldRender(tree, family);
    }
    state.SetLabel(std::string(kNames[state.range(0)]) + " " + std::string(familyName(family)));
}
BENCHMARK(BM_LongTitle)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_LayoutOnly)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnly)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);

} // namespace
