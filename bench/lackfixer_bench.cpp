// The props' distance culling: one LackFixer step over 2,000 listed mesh renderers on a 45 x 45
// grid of parents 4 units apart, some under a parent named "Static", the player walking
// back and forth across the grid so that renderers switch on and off, with the heap
// allocations counted. Budget: 20 us a frame, no allocation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/CountingNew.h"
#include "content/testing/GameWorld.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "missions/LackFixer.h"

namespace {

using namespace engine;

constexpr int kListed = 2000;
constexpr int kGrid = 45;           ///< parents a row
constexpr float kSpacing = 4;       ///< units between parents
constexpr int kStaticEvery = 10;    ///< one parent in ten is named "Static"
constexpr float kWalk = 0.5f;       ///< units a frame
constexpr float kWalkLength = 120;  ///< units, then back

struct Yard : content::testing::GameWorld {
    game::LackFixer* fixer = nullptr;
    GameObject* player = nullptr;

    Yard() {
        scene([this](Scene& s) {
            player = &s.create("Player");
            fixer = &s.create("LackFixer").addComponent<game::LackFixer>();
            fixer->Player = player;
            fixer->RunLackFixer = true;
            fixer->setEnabled(false);  // stepped by hand
            for (int i = 0; i < kListed; ++i) {
                const bool held = i % kStaticEvery == 0;
                GameObject& parent = s.create(held ? "Static" : "Props " + std::to_string(i));
                parent.transform().setPosition(
                    {float(i % kGrid) * kSpacing, 0, float(i / kGrid) * kSpacing});
                GameObject& prop = s.create("Prop", &parent);
                prop.addComponent<MeshRenderer>();
                fixer->CombineObjs.emplace_back(&prop);
            }
        });
        frames(1);
    }
};

void BM_LackFixerOverTwoThousandRenderers(benchmark::State& state) {
    Yard y;
    y.fixer->update();  // the first step looks the renderers up
    long allocated = 0, frames = 0;
    float x = 0, dir = 1;
    for (auto _ : state) {
        x += dir * kWalk;
        if (x > kWalkLength || x < 0) dir = -dir;
        y.player->transform().setPosition({x, 0, x});
        const long before = gAllocations.load(std::memory_order_relaxed);
        y.fixer->update();
        allocated += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["listed"] = double(y.fixer->CombineObjs.size());
    state.counters["allocs_per_frame"] = double(allocated) / double(frames);
}

BENCHMARK(BM_LackFixerOverTwoThousandRenderers)->Unit(benchmark::kMicrosecond);

}  // namespace
