// The kill-all mission's own work. A mission frame with 40 soldiers listed: the controller's
// next-wave check and active range, and the timer's outcome test and display (the counters
// have no per-frame step), with the heap allocations counted while the time shown stays;
// budget 2 us median, no allocation. One wave step: the soldier template of the soldiers'
// content cloned at its point and turned as it, the HUD marker cloned under it, its target,
// chase and alert; budget 250 us median. The clone's removal and its routine's end between
// steps are outside the timing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/CountingNew.h"
#include "content/soldiers/Soldier.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Scene.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TimerClass.h"

namespace {

using namespace engine;
using Mission = game::KillAllEnemies_EnemiesInstantiatingMission;

constexpr int kListed = 40;

struct MissionWorld : content::testing::GameWorld {
    Mission* mission = nullptr;
    game::TimerClass* timer = nullptr;
    game::CharacterStats* player = nullptr;

    explicit MissionWorld(int soldiers) {
        scene([this, soldiers](Scene& s) {
            s.create("End").addComponent<game::GameOverAndCompleteHandler>();
            player = &s.create("Player").addComponent<game::CharacterStats>();
            GameObject& root = s.create("Mission");
            mission = &root.addComponent<Mission>();
            mission->setEnabled(false);  // driven by hand
            GameObject& point = s.create("Point");
            point.transform().setPosition({2, 0, 30});
            point.transform().setLocalEulerAngles({0, 180, 0});
            game::EnemiesInstantiation wave;
            wave.PositionsOfInstantiation.emplace_back(&point);
            mission->enemiesInstantiation = {wave, wave};
            mission->InstantiateEnemyObj.emplace_back(
                &content::soldiers::buildSoldierTemplate(s, content::soldiers::Side::Enemy));
            GameObject& marker = s.createTemplate("SimpleEnemyHUD");
            marker.addComponent<Marker>();
            mission->SimpleEnemyHUD = &marker;
            auto& count = root.addComponent<game::EnemyCount>();
            count.KillAllEnemies = true;
            count.EnemyLeftTextEnableOrDisable = true;
            count.EnemyLeft = &s.create("EnemyLeft", &s.create("Label")).addComponent<Text>();
            timer = &s.create("Timer").addComponent<game::TimerClass>();
            timer->time = 100.5f;
            timer->PointForEnemies2 = true;
            timer->txt = &s.create("txt").addComponent<Text>();
            for (int i = 0; i < soldiers; ++i) {
                GameObject& g = s.create("Soldier " + std::to_string(i));
                g.transform().setPosition({float(i % 8) * 3, 0, 40 + float(i / 8) * 3});
                g.addComponent<game::CharacterStats>();
                g.addComponent<game::EnemyAI>();
            }
        });
        game::PlayerSide::of(engine)->rigStats = [p = player] { return p; };
        frames(2);
        timer->cancelInvoke();  // the shown time stays
    }
};

void BM_MissionFrameWithFortyListed(benchmark::State& state) {
    MissionWorld w(kListed);
    w.mission->Index = 1;  // the next-wave check looks at the list
    w.mission->update();
    w.timer->update();
    long allocated = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        w.mission->update();
        w.timer->update();
        allocated += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["listed"] = double(game::EnemiesManager::instance->AllEnemies.size());
    state.counters["allocs_per_frame"] = double(allocated) / double(frames);
}

void BM_OneWaveStep(benchmark::State& state) {
    MissionWorld w(0);
    long spawned = 0, steps = 0;
    for (auto _ : state) {
        w.mission->Index = 0;
        w.mission->KillAllEnemiesInstantiateFunc();  // spawns at once, then waits
        state.PauseTiming();
        ++steps;
        if (GameObject* soldier = w.mission->enemyObj()) {
            if (soldier->getComponentInChildren<Marker>(true)) ++spawned;
            w.engine.destroy(*soldier);
        }
        w.frames(1);  // the wait ends and the clone goes
        state.ResumeTiming();
    }
    state.counters["spawned_with_marker"] = double(spawned) / double(steps);
}

}  // namespace

BENCHMARK(BM_MissionFrameWithFortyListed)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_OneWaveStep)->Unit(benchmark::kMicrosecond);
