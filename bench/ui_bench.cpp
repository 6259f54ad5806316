// UI costs: laying out 1,000 glyphs (goal: under 0.2 ms, warm glyph cache), and a 60-widget
// HUD laid out, hit-test ready and drawn into the overlay list, unchanged and with one widget
// moving every frame (the layout's worst case: a change found at the end of its walk).
#include <benchmark/benchmark.h>

#include "bench/HudFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

/// 1,000 characters of mixed text: words, digits and punctuation.
std::string thousandGlyphs() {
    const std::string words = "Enemy soldiers left: 12. Reload, aim and fire! Mission 7 ";
    std::string s;
    while (s.size() < 1000)
        s += words;
    s.resize(1000);
    return s;
}

void BM_LayoutThousandGlyphs(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    Font font(Font::defaultFiles(), log);
    TextLayout layout;
    TextLayoutResult out;
    TextStyle style;
    style.fontSize = 18;
    const std::string text = thousandGlyphs();
    const Rect rect{0, 0, 1280, 720};
    layout.layout(font, text, rect, style, out);  // fills the glyph cache
    for (auto _ : state) {
        layout.layout(font, text, rect, style, out);
        benchmark::DoNotOptimize(out.quads.data());
    }
    state.counters["quads"] = double(out.quads.size());
}
BENCHMARK(BM_LayoutThousandGlyphs)->Unit(benchmark::kMicrosecond);

void BM_LayoutThousandGlyphsBestFit(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    Font font(Font::defaultFiles(), log);
    TextLayout layout;
    TextLayoutResult out;
    TextStyle style;
    style.bestFit = true;
    style.minSize = 10;
    style.maxSize = 40;
    const std::string text = thousandGlyphs();
    const Rect rect{0, 0, 1280, 720};
    layout.layout(font, text, rect, style, out);
    for (auto _ : state) {
        layout.layout(font, text, rect, style, out);
        benchmark::DoNotOptimize(out.quads.data());
    }
}
BENCHMARK(BM_LayoutThousandGlyphsBestFit)->Unit(benchmark::kMicrosecond);

/// Frames of the 60-widget HUD; with `moving`, the last bar moves by a pixel every frame, so
/// that each layout finds a change at the end of its walk and lays everything out again.
void hudFrames(benchmark::State& state, bool moving) {
    engine::Engine e;
    e.log().setEcho(false);
    auto& ui = e.addSystem<engine::UiSystem>(e);
    bench::buildHud60(e);
    engine::RectTransform* last = e.find("Bar19")->getComponent<engine::RectTransform>();
    engine::DrawList2D out;
    ui.draw(out, engine::UiSystem::kHeadlessScreen);  // glyphs rendered once
    int n = 0;
    for (auto _ : state) {
        if (moving) last->anchoredPosition.x = float(20 + (++n & 1));
        out.clear();
        ui.frameStart();  // layout, pointers, touch controls into Input
        ui.draw(out, engine::UiSystem::kHeadlessScreen);
        benchmark::DoNotOptimize(out.vertices().data());
    }
    state.counters["vertices"] = double(out.vertices().size());
    state.counters["commands"] = double(out.commands().size());
}

void BM_Hud60Widgets(benchmark::State& state) {
    hudFrames(state, false);
}
BENCHMARK(BM_Hud60Widgets)->Unit(benchmark::kMicrosecond);

void BM_Hud60WidgetsOneMoving(benchmark::State& state) {
    hudFrames(state, true);
}
BENCHMARK(BM_Hud60WidgetsOneMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
