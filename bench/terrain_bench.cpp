// Costs of the terrain: the height field and its chunks alone, and "TerrainYard" built and
// baked cold (a fresh engine: textures, meshes, colliders, the navigation bake, the soldiers
// and the rig) and again from the navigation module's bake cache.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/env/Terrain.h"
#include "content/env/TerrainYard.h"
#include "content/testing/GameWorld.h"
#include "engine/nav/NavWorld.h"

namespace {

using content::env::Terrain;
using content::testing::GameWorld;

std::unique_ptr<GameWorld> world() {
    auto w = std::make_unique<GameWorld>();
    w->engine.log().setEcho(false);
    content::env::registerTerrainYard(w->engine.scenes());
    w->engine.system<engine::NavWorld>()->useBakeStore({});  // the bakes are what is timed
    return w;
}

// The yard's 300 m height field alone: 151 x 151 points of hills, the valley and the pads.
void BM_TerrainSample(benchmark::State& state) {
    for (auto _ : state) {
        const Terrain t(content::env::terrainYardShape());
        benchmark::DoNotOptimize(t.heightAt(0, 0));
    }
}
BENCHMARK(BM_TerrainSample)->Unit(benchmark::kMillisecond);

// Building, baking and waking "TerrainYard" in a fresh engine, its generated textures too.
void BM_TerrainYardCold(benchmark::State& state) {
    double bakeMs = 0;
    int n = 0, polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = world();
        state.ResumeTiming();
        w->engine.loadSceneNow(content::env::kTerrainYard);
        state.PauseTiming();
        const auto& nav = *w->engine.system<engine::NavWorld>();
        bakeMs += nav.timers().bake.totalMs;
        polygons = nav.polygonCount();
        ++n;
        w.reset();
        state.ResumeTiming();
    }
    state.counters["bake_ms"] = bakeMs / n;
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_TerrainYardCold)->Unit(benchmark::kMillisecond);

// Loading "TerrainYard" again in the same engine: the bake comes from the cache (the
// textures from the resources).
void BM_TerrainYardFromBakeCache(benchmark::State& state) {
    auto w = world();
    w->engine.loadSceneNow(content::env::kTerrainYard);
    for (auto _ : state)
        w->engine.loadSceneNow(content::env::kTerrainYard);
    const auto& nav = *w->engine.system<engine::NavWorld>();
    state.counters["from_cache"] = nav.lastBakeFromCache() ? 1 : 0;
}
BENCHMARK(BM_TerrainYardFromBakeCache)->Unit(benchmark::kMillisecond);

}  // namespace
