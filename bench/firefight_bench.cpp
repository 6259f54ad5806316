// "Garrison" in a firefight at 30 frames a second with its 60 Hz physics and the modules a
// headless run installs: 24 soldiers hold the sandbags' front slots and fire bursts from them
// (so they are in the override list), the other 24 were sent after the player and fight in the
// open; the player does not die. Three measures:
// - the whole frame (crowd, animators, physics, the rig, the soldiers): budget 0.55 ms;
// - the game's share of it, the manager's cycle with its tick pass (timed by hand around the
//   same calls the manager's routine makes once a frame), plus the shots: budget 25 us
//   ("cpu_us": the cycle's thread CPU time, without a loaded machine's waits);
// - one soldier's shot resolution (its ray through everything within 50 and the hits), which
//   times the "shots_per_frame" counter of the cycle benchmark to give the shots' share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench/PoseHash.h"
#include "combat/FPSPlayer.h"
#include "content/soldiers/Garrison.h"
#include "content/testing/GameWorld.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverBase.h"
#include "enemies/CoverPosition.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

using namespace engine;
using content::soldiers::kGarrisonSoldiers;

constexpr float kSettle = 1;  ///< s before the fight is set up: the rig stands, soldiers land
constexpr float kWarmUp = 6;  ///< s of fighting before measuring: the chasers have arrived
constexpr float kAlertLevel = 100;

/// This thread's CPU time: on a loaded machine it leaves out the time the thread waited.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string soldierName(int i) {
    return (i < 10 ? "G0" : "G") + std::to_string(i);
}

struct Firefight : content::testing::GameWorld {
    std::vector<game::EnemyAI*> soldiers;
    std::vector<game::AttackBehavior*> attacks;
    std::vector<int> lastShot;
    game::CharacterStats* player = nullptr;
    long shots = 0;  ///< counted by countShots()

    Firefight() {
        scene([](Scene& s) { content::soldiers::buildGarrison(s); });
        seconds(kSettle);
        if (game::FPSPlayer::Instance) game::FPSPlayer::Instance->invulnerable = true;
        player = game::PlayerSide::rig(engine);
        std::vector<game::CoverBase*> slots;
        engine.forEachObject([&](GameObject& g) {
            if (auto* cp = g.getComponent<game::CoverPosition>())
                for (auto& slot : cp->FrontPositions)
                    if (slot) slots.push_back(slot.get());
        });
        for (int i = 0; i < kGarrisonSoldiers; ++i) {
            GameObject* g = engine.find(soldierName(i));
            auto* ai = g ? g->getComponent<game::EnemyAI>() : nullptr;
            if (!ai) continue;
            soldiers.push_back(ai);
            attacks.push_back(g->getComponent<game::AttackBehavior>());
        }
        lastShot.assign(soldiers.size(), 0);
        for (size_t i = 0; i < soldiers.size(); ++i)
            engage(*soldiers[i], *attacks[i], i < slots.size() ? slots[i] : nullptr);
        seconds(kWarmUp);
    }

    /// Sends a soldier after the player: into `slot`, firing from it, or to chase him.
    void engage(game::EnemyAI& ai, game::AttackBehavior& attack, game::CoverBase* slot) {
        game::CharacterStats& stats = *ai.charStats;
        stats.alert = true;
        stats.alertLevel = kAlertLevel;
        ai.target = player;
        ai.lastKnownPosition = player->transform().position();
        if (!slot) {
            ai.AI_State_Chase();
            return;
        }
        if (auto* agent = ai.getComponent<NavMeshAgent>())
            agent->warp(slot->position().transform().position());
        slot->occupied = true;
        attack.currentCoverPosition = slot;
        attack.findCoverPositions = true;
        stats.hasCover = true;
        ai.AI_State_Attack();
    }

    game::EnemiesManager& manager() { return *game::EnemiesManager::instance.get(); }

    /// Adds the shots fired since the last call.
    void countShots() {
        for (size_t i = 0; i < attacks.size(); ++i) {
            const int now = attacks[i] ? attacks[i]->timesShot : 0;
            if (now > lastShot[i]) shots += now - lastShot[i];
            lastShot[i] = now;
        }
    }

    void report(benchmark::State& state, long frames) {
        const auto& m = manager();
        state.counters["override_list"] = double(m.overrideUpdateOrder.size());
        state.counters["shots_per_frame"] = double(shots) / double(frames);
        int inCover = 0;
        for (const auto* ai : soldiers)
            if (ai && ai->charStats && ai->charStats->hasCover) ++inCover;
        state.counters["in_cover"] = inCover;
    }
};

void BM_GarrisonFirefightFrame(benchmark::State& state) {
    Firefight f;
    long frames = 0;
    for (auto _ : state) {
        f.engine.frame(f.frameTime);
        f.countShots();
        ++frames;
    }
    f.report(state, frames);
}

void BM_GarrisonFirefightCycleAndTicks(benchmark::State& state) {
    Firefight f;
    game::EnemiesManager& m = f.manager();
    m.stopAllRoutines();  // the bench makes the routine's calls, one cycle a frame
    long frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = threadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        m.Select();
        m.TickPass();
        const auto t1 = std::chrono::steady_clock::now();
        cpu += threadCpuSeconds() - c0;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        f.engine.frame(f.frameTime);
        f.countShots();
        ++frames;
    }
    f.report(state, frames);
    state.counters["cpu_us"] = cpu / double(frames) * 1e6;
    state.counters["pose_hash"] = bench::poseHashCounter(f.engine);
}

/// The manager's cycle where the game makes it: its routine runs after the frame's physics
/// steps, which have already brought the body parts' poses up to date. `spent` gathers the
/// cycle's time.
engine::Routine cycleAfterPhysics(game::EnemiesManager& m, double& spent) {
    for (;;) {
        co_await NextFrame{};
        const auto t0 = std::chrono::steady_clock::now();
        m.Select();
        m.TickPass();
        spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
}

/// As BM_GarrisonFirefightCycleAndTicks, with the cycle made in the routine pass of each frame.
void BM_GarrisonFirefightCycleInTheManagersPlace(benchmark::State& state) {
    Firefight f;
    game::EnemiesManager& m = f.manager();
    m.stopAllRoutines();
    double spent = 0, total = 0;
    f.engine.startEngineRoutine(cycleAfterPhysics(m, spent));
    long frames = 0;
    for (auto _ : state) {
        spent = 0;
        f.engine.frame(f.frameTime);
        total += spent;
        state.SetIterationTime(spent);
        f.countShots();
        ++frames;
    }
    f.report(state, frames);
    state.counters["cycle_us"] = total / double(frames) * 1e6;
}

void BM_GarrisonSoldierShot(benchmark::State& state) {
    Firefight f;
    game::AttackBehavior* shooter = f.attacks.front();
    for (auto _ : state)
        shooter->BulletHit();
}

BENCHMARK(BM_GarrisonFirefightFrame)->Unit(benchmark::kMicrosecond);
// Fixed runs: their difference gives the instructions of 599 frames without the set-up.
BENCHMARK(BM_GarrisonFirefightFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GarrisonFirefightFrame)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GarrisonFirefightCycleAndTicks)->UseManualTime()->Unit(benchmark::kMicrosecond);
// A fixed run, so that instruction counts compare: the fight changes as it goes on, and with
// it what a cycle costs.
BENCHMARK(BM_GarrisonFirefightCycleAndTicks)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GarrisonFirefightCycleInTheManagersPlace)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GarrisonFirefightCycleInTheManagersPlace)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GarrisonSoldierShot)->Unit(benchmark::kMicrosecond);

}  // namespace
