// Costs of the environment scenes: each built, baked and woken in a fresh engine (cold) and
// again from the navigation module's bake cache; and the busiest mission frame of "Env-2" at
// 30 frames a second with its 60 Hz physics once the briefing is over: mission 20's first wave
// of forty soldiers in, the rig, the dog, the crowd, the animators with their IK,
// the recorded frame with the shadowed sun, the HUD and the markers. Budgets: a scene under
// 2 s cold and 0.25 s cached; the frame under 3 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/FrameTriangles.h"
#include "combat/FPSPlayer.h"
#include "content/testing/GameWorld.h"
#include "content/world/Worlds.h"
#include "enemies/EnemiesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Renderer.h"
#include "missions/DialogueHandling.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"

namespace {

using namespace engine;
using content::testing::GameWorld;

constexpr int kBusyMission = 20;  ///< Env-2's mission with the most going on
constexpr int kTicking = 40;      ///< soldiers in the first wave
constexpr float kWaves = 30;      ///< s after the briefing at most for them to come
constexpr float kSettle = 3;      ///< s more before measuring

struct SceneCase {
    const char* scene;
    int level;
};
constexpr SceneCase kScenes[] = {{"Env-1", 18}, {"Env-2", 20}, {"Env-3", 15}};

std::unique_ptr<GameWorld> world(int level) {
    auto w = std::make_unique<GameWorld>();
    w->engine.log().setEcho(false);
    w->engine.prefs().setInt(game::pref::kLevelSelected, level);
    w->engine.system<engine::NavWorld>()->useBakeStore({});  // the bakes are what is timed
    content::world::registerWorlds(w->engine.scenes());
    return w;
}

void BM_WorldCold(benchmark::State& state) {
    const SceneCase& c = kScenes[state.range(0)];
    double bakeMs = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = world(c.level);
        state.ResumeTiming();
        w->engine.loadSceneNow(c.scene);
        w->engine.frame(GameWorld::kFrame);  // the wake and the first starts
        state.PauseTiming();
        bakeMs += w->engine.system<NavWorld>()->timers().bake.totalMs;
        ++n;
        w.reset();
        state.ResumeTiming();
    }
    state.SetLabel(c.scene);
    state.counters["bake_ms"] = bakeMs / n;
}
BENCHMARK(BM_WorldCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_WorldFromBakeCache(benchmark::State& state) {
    const SceneCase& c = kScenes[state.range(0)];
    auto w = world(c.level);
    w->engine.loadSceneNow(c.scene);
    for (auto _ : state) {
        w->engine.loadSceneNow(c.scene);
        w->engine.frame(GameWorld::kFrame);
    }
    state.SetLabel(c.scene);
    state.counters["from_cache"] = w->engine.system<NavWorld>()->lastBakeFromCache() ? 1 : 0;
}
BENCHMARK(BM_WorldFromBakeCache)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

/// "Env-2" at mission 20 once its waves are in: two tanks, a gun post, forty and then ten
/// soldiers, three friendly NPCs, the rig and the dog.
struct BusyEnv2 : GameWorld {
    BusyEnv2() {
        engine.log().setEcho(false);
        engine.prefs().setInt(game::pref::kLevelSelected, kBusyMission);
        content::world::registerWorlds(engine.scenes());
        engine.loadSceneNow("Env-2");
        seconds(1.5f);
        endBriefing();
        if (game::FPSPlayer::Instance) game::FPSPlayer::Instance->invulnerable = true;
        until([this] { return ticking() >= size_t(kTicking); }, kWaves);
        // Every frame from here is recorded as a device's renderer would draw it.
        if (auto* r = engine.system<Renderer>())
            r->setBackend(std::make_unique<RecordingBackend>());
        seconds(kSettle);
    }
    void endBriefing() {
        for (int i = 0; i < 8 && !game::TempGameManager::CutsceneOver; ++i) {
            for (auto* d : engine.findObjectsOfType<game::DialogueHandling>())
                d->NextButton();
            seconds(1.2f);
        }
        game::TempGameManager::CutsceneOver = true;
    }
    size_t ticking() const {
        auto* m = game::EnemiesManager::instance.get();
        return m ? m->AllEnemies.size() : 0;
    }
};

void BM_Env2BusiestFrame(benchmark::State& state) {
    BusyEnv2 w;
    auto* renderer = w.engine.system<Renderer>();
    for (auto _ : state) {
        w.engine.frame(w.frameTime);
        if (renderer) renderer->renderFrame();  // what a device's frame draws, recorded
    }
    state.counters["soldiers"] = double(w.ticking());
    if (renderer) {
        const RenderCommandList& f = renderer->lastFrame();
        state.counters["draw_calls"] = double(f.drawCallCount());
        double batches = 0, tris = 0;
        for (const CameraPass& p : f.passes) {
            batches += p.opaque.count;
            tris += bench::triangles(f, p.opaque);
        }
        state.counters["view_batches"] = batches;
        state.counters["view_triangles"] = tris;
        state.counters["shadow_triangles"] = bench::triangles(f, f.shadow.batches);
    }
}
BENCHMARK(BM_Env2BusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
