// The environment kit's village street, "VillageYard", with the modules a headless run
// installs: building it (houses, cover, trees, the rig and two soldiers), baking its
// navigation mesh and waking it; and the frame recorded from a camera high over the street,
// with the renderer's draw calls and the triangles of that view and of the shadow map.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FrameTriangles.h"
#include "content/env/VillageYard.h"
#include "content/testing/GameWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

void BM_BuildVillageYard(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<content::testing::GameWorld>();
        w->engine.log().setEcho(false);
        auto* nav = w->engine.system<NavWorld>();
        if (nav) nav->clearCache();
        state.ResumeTiming();
        w->scene(content::env::buildVillageYard);
        w->frames(1);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildVillageYard)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VillageHighView(benchmark::State& state) {
    content::testing::GameWorld w;
    w.engine.log().setEcho(false);
    w.scene(content::env::buildVillageYard);
    w.seconds(1);
    auto* renderer = w.engine.system<Renderer>();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer->setBackend(std::make_unique<RecordingBackend>());
    GameObject& high = w.engine.createObject("High Camera");
    auto& cam = high.addComponent<Camera>();
    cam.depth = 50;  // drawn last, over the rig's view
    cam.farClipPlane = 300;
    high.transform().setPosition({-38, 34, -40});
    high.transform().lookAt({4, 0, 0});
    w.frames(1);
    for (auto _ : state)
        renderer->renderFrame();
    const RenderCommandList& f = renderer->lastFrame();
    state.counters["draw_calls"] = double(f.drawCallCount());
    if (!f.passes.empty()) {
        const CameraPass& p = f.passes.back();
        state.counters["view_batches"] = double(p.opaque.count);
        state.counters["view_triangles"] = bench::triangles(f, p.opaque);
    }
    state.counters["shadow_triangles"] = bench::triangles(f, f.shadow.batches);
}
BENCHMARK(BM_VillageHighView)->Unit(benchmark::kMicrosecond);

}  // namespace
