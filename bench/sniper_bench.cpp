// The sniper rig's per-frame cost: a field at 30 frames a second with 60 Hz physics and the
// modules a headless run installs, once with the rig (its look turning, the rifle firing,
// cycling its bolt and reloading, the motor under gravity, an enemy shot's damage now and then)
// and once without it. The difference is the rig. Budget: 10 us a frame.
#include <benchmark/benchmark.h>

#include "combat/DamageManager.h"
#include "content/sniper/SniperHud.h"
#include "content/sniper/SniperRig.h"
#include "content/testing/GameWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 90;       ///< frames before measuring
constexpr int kShotEvery = 40;    ///< frames between two presses of Fire
constexpr int kDamageEvery = 15;  ///< frames between two enemy shots on the rig

struct Field : content::testing::GameWorld {
    game::DamageManager* damage = nullptr;
    int frame = 0;

    explicit Field(bool withRig) {
        input.each = [this](Input& in) {
            in.setAxis("Mouse X", 0.02f);
            in.setButton("Fire", ++frame % kShotEvery == 0);
        };
        scene([&](Scene& s) {
            floorBox(s, "Ground", {0, -0.5f, 0}, {200, 1, 200});
            const content::sniper::SniperHud hud = content::sniper::buildSniperHud(s);
            if (!withRig) return;
            const content::sniper::SniperRig rig = content::sniper::buildSniperRig(s, hud, {});
            content::sniper::wireSniperHud(hud, *rig.set);
            damage = rig.damage;
            damage->hp = 1 << 30;
        });
        frames(kWarmUp);
    }
    void step() {
        if (damage && frame % kDamageEvery == 0) damage->ApplyDamage(1);
        engine.frame(frameTime);
    }
};

void frames(benchmark::State& state, bool withRig) {
    Field f(withRig);
    for (auto _ : state)
        f.step();
}

void BM_SniperFieldFrameWithRig(benchmark::State& state) {
    frames(state, true);
}
void BM_SniperFieldFrameWithoutRig(benchmark::State& state) {
    frames(state, false);
}

BENCHMARK(BM_SniperFieldFrameWithRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SniperFieldFrameWithoutRig)->Unit(benchmark::kMicrosecond);

}  // namespace
