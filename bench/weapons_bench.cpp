// The weapons' per-frame costs in the firing range at 30 frames a second with its 60 Hz
// physics: the frame with "LUGER" held and idle (the baseline), the frame while "MP 40" fires
// 10 rounds a second (its shells, marks, flash, tracers and sounds included; budget: 8 us over
// the baseline), one 8-pellet shotgun shot resolved (budget 25 us), and the frame with 100
// marks fading and 20 shells live (budget: 10 us over the baseline).
#include <benchmark/benchmark.h>

#include "combat/FadeOutDecals.h"
#include "combat/PlayerWeapons.h"
#include "combat/ShellEjection.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "content/range/FiringRange.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 75;  ///< frames: past the level's first 2 s and the start's switch

struct Range : content::testing::GameWorld {
    Range() {
        scene(content::range::build);
        frames(kWarmUp);
    }
    game::PlayerWeapons& inventory() { return *game::PlayerWeapons::Instance.get(); }
    game::WeaponBehavior& held() { return *inventory().CurrentWeaponBehaviorComponent; }
    /// Selects `slot` and waits out its switch and ready delay.
    void select(int slot) {
        game::PlayerWeapons& inv = inventory();
        inv.startRoutine(inv.SelectWeapon(slot));
        seconds(2);
    }
    /// Endless ammunition for a long benchmark.
    void refill() {
        game::WeaponBehavior& w = held();
        w.ammo = w.maxAmmo;
        if (w.bulletsLeft < 2) w.bulletsLeft = w.bulletsPerClip;
    }
};

/// One measured frame, kept out of line so that a profiler can count the measured frames
/// alone, apart from the set-up's.
[[gnu::noinline]] void measuredFrame(Range& r) {
    r.engine.frame(r.frameTime);
}

void BM_RangeFrameLugerIdle(benchmark::State& state) {
    Range r;
    for (auto _ : state)
        measuredFrame(r);
}

void BM_RangeFrameMp40Firing(benchmark::State& state) {
    Range r;
    r.select(content::rig::kSmgSlot);
    r.input.each = [](Input& in) { in.setButton("Fire", true); };
    // The shells still simulated (awake bodies), sampled once a second: each costs the
    // physics step far more than the rest of the weapon's frame.
    game::YoltObjectPool& pool = *game::YoltObjectPool::instance.get();
    auto simulatedShells = [&] {
        int awake = 0;
        for (const auto& copy : pool.objRegistry[size_t(r.held().shellRBPoolIndex)].pooledObjs)
            if (copy && copy->activeInHierarchy())
                if (auto* body = copy->getComponent<Rigidbody>(); body && !body->isSleeping())
                    ++awake;
        return awake;
    };
    int n = 0, samples = 0, awake = 0;
    for (auto _ : state) {
        measuredFrame(r);
        if (++n % 30 == 0) {
            r.refill();  // never empty: the reload would stop the fire
            awake += simulatedShells();
            ++samples;
        }
    }
    state.counters["weapon"] = r.held().weaponNumber;
    state.counters["shells_simulated"] = samples ? double(awake) / samples : 0;
}

void BM_ShotgunShotOf8Pellets(benchmark::State& state) {
    Range r;
    r.select(24);
    game::WeaponBehavior& w = r.held();
    for (auto _ : state) {
        w.bulletsLeft = w.bulletsPerClip;
        w.startRoutine(w.FireOneShot());
    }
    state.counters["pellets"] = w.projectileCount;
}

void BM_RangeFrame100MarksFading20ShellsLive(benchmark::State& state) {
    Range r;
    game::YoltObjectPool& pool = *game::YoltObjectPool::instance.get();
    auto place = [&](bool shells) {
        const float now = r.engine.time().time();
        for (int i = 0; i < 100; ++i) {
            GameObject* m = pool.SpawnPooledObj(content::rig::kPoolMark,
                                                {float(i % 10) - 5, 0.5f + float(i / 10) * 0.3f,
                                                 content::range::kWallAhead - 0.03f},
                                                Quat::identity());
            auto* fade = m->child(0)->getComponent<game::FadeOutDecals>();
            fade->InitializeDecal();
            fade->startTime = now;  // fading from now on
        }
        for (int i = 0; shells && i < 20; ++i) {
            GameObject* s = pool.SpawnPooledObj(
                content::rig::kPoolRifleShell,
                {float(i % 5) * 0.5f - 1, 1, 2 + float(i / 5) * 0.5f}, Quat::identity());
            auto* shell = s->getComponent<game::ShellEjection>();
            shell->WeaponBehaviorComponent = &r.held();
            shell->InitializeShell();
        }
    };
    place(true);
    int n = 0;
    for (auto _ : state) {
        measuredFrame(r);
        // The marks start fading again within the fade's second; the shells, ejected a few
        // a second when firing, are dropped again once their 5 s are up.
        if (++n % 25 == 0) {
            state.PauseTiming();
            place(n % 150 == 0);
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_RangeFrameLugerIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeFrameMp40Firing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotgunShotOf8Pellets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeFrame100MarksFading20ShellsLive)->Unit(benchmark::kMicrosecond);
// The same frames a fixed number of times, for instruction counts that compare run to run
// (the frames' work grows with the spent shells lying about, so it depends on their count).
constexpr int kCountedFrames = 600;
BENCHMARK(BM_RangeFrameLugerIdle)->Unit(benchmark::kMicrosecond)->Iterations(kCountedFrames);
BENCHMARK(BM_RangeFrameMp40Firing)->Unit(benchmark::kMicrosecond)->Iterations(kCountedFrames);
BENCHMARK(BM_RangeFrame100MarksFading20ShellsLive)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kCountedFrames);

}  // namespace
