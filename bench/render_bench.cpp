// CPU cost of one rendered frame: cull, sort and record 2,000 primitives (with the shadow map
// of a soft-shadowed sun) into the command list, handed to a recording back end, so the GL
// driver plays no part.
#include <benchmark/benchmark.h>

#include "bench/HudFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int kPrimitives = 2000;
constexpr float kField = 120;  ///< scene units per side of the square they stand on

struct Scene2000 {
    Engine engine;
    Renderer* renderer = nullptr;
    std::vector<GameObject*> objects;

    Scene2000() {
        engine.log().setEcho(false);
        renderer = &engine.addSystem<Renderer>(engine, nullptr);
        renderer->setBackend(std::make_unique<RecordingBackend>());
        renderer->quality().setLevel(QualitySettings::levelCount() - 1);
        GameObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>().farClipPlane = 300;
        cam.transform().setPosition({0, 25, -kField * 0.6f});
        cam.transform().lookAt(Vec3::zero());
        GameObject& sun = engine.createObject("Sun");
        sun.addComponent<Light>().shadows = ShadowQuality::Soft;
        sun.transform().setEulerAngles({50, 30, 0});

        Random rng(7);
        const PrimitiveType types[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                       PrimitiveType::Cylinder, PrimitiveType::Capsule};
        std::vector<std::shared_ptr<Material>> materials;
        for (int i = 0; i < 8; ++i)
            materials.push_back(
                std::make_shared<Material>(Color{rng.value(), rng.value(), rng.value(), 1}));
        materials[7]->texture = std::make_shared<Texture>(8, 8);
        for (int i = 0; i < kPrimitives; ++i) {
            GameObject& g = engine.createObject("Prop");
            auto& r = g.addComponent<MeshRenderer>(types[i % 4]);
            r.sharedMaterial = materials[size_t(rng.range(0, 8))];
            g.transform().setPosition(
                {rng.range(-kField / 2, kField / 2), 0.5f, rng.range(-kField / 2, kField / 2)});
            g.transform().setEulerAngles({0, rng.range(0.0f, 360.0f), 0});
            objects.push_back(&g);
        }
    }
};

// Nothing moved since the last frame: matrices and boxes come from the caches.
void BM_Frame2000StillPrimitives(benchmark::State& state) {
    Scene2000 s;
    s.renderer->renderFrame();
    for (auto _ : state)
        s.renderer->renderFrame();
    const RenderCommandList& f = s.renderer->lastFrame();
    state.counters["instances"] = double(f.instances.size());
    state.counters["batches"] = double(f.meshBatches.size());
}
BENCHMARK(BM_Frame2000StillPrimitives)->Unit(benchmark::kMicrosecond);

// Every primitive moved: each one's matrix and box are computed afresh.
void BM_Frame2000MovingPrimitives(benchmark::State& state) {
    Scene2000 s;
    float t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t += 0.01f;
        for (GameObject* g : s.objects)
            g->transform().translate({0, 0, t > 1 ? -0.01f : 0.01f}, Space::World);
        state.ResumeTiming();
        s.renderer->renderFrame();
    }
}
BENCHMARK(BM_Frame2000MovingPrimitives)->Unit(benchmark::kMicrosecond);

// The still frame with a 60-widget HUD over it: the UI's input step and its overlay pass
// (layout and draw list) on top of the 3D recording. Goal: under 2 ms in all.
void BM_Frame2000PrimitivesWithHud(benchmark::State& state) {
    Scene2000 s;
    auto& ui = s.engine.addSystem<UiSystem>(s.engine);  // joins the renderer's overlay pass
    bench::buildHud60(s.engine);
    s.renderer->renderFrame();
    for (auto _ : state) {
        ui.frameStart();
        s.renderer->renderFrame();
    }
    state.counters["overlayVertices"] = double(s.renderer->lastFrame().overlay.vertices().size());
}
BENCHMARK(BM_Frame2000PrimitivesWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace
