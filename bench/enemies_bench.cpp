// The enemy manager and the kill bookkeeping among 48 soldiers (a kill-all mission's flags
// set, the player record among them). The manager's own work a cycle, the selection within
// its budget and the shout decision, without the ticks it hands out: budget 1 us. One kill
// by a player's body shot, its 40-unit alert reaching every other soldier and the eight kill
// steps: budget 20 us. Each kill's victim is put back into the lists and the counter first
// (inside the timing, a tenth of a microsecond; pausing the clock would cost more than that);
// its death sequence plays once, in its first kill.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "combat/Hit_Body.h"
#include "content/testing/GameWorld.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "missions/EnemyCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"

namespace {

using namespace engine;
using Kill = game::ReportSoldierKill;

constexpr int kSoldiers = 48;
constexpr int kColumns = 8;
constexpr float kSpacing = 4;  ///< units: the whole group lies within 40 of any soldier

struct Garrison : content::testing::GameWorld {
    std::vector<game::EnemyAI*> soldiers;
    game::CharacterStats* player = nullptr;
    game::EnemyCount* counter = nullptr;

    Garrison() {
        scene([this](Scene& s) {
            auto& mission = s.create("Mission");
            mission.addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>();
            counter = &mission.addComponent<game::EnemyCount>();
            counter->KillAllEnemies = true;
            counter->Counter = kSoldiers;
            player = &s.create("Player record").addComponent<game::CharacterStats>();
            for (int i = 0; i < kSoldiers; ++i) {
                GameObject& g = s.create("G" + std::to_string(i));
                g.setLayer(game::soldier::kLayer);
                g.transform().setPosition(
                    {float(i % kColumns) * kSpacing, 0, 10 + float(i / kColumns) * kSpacing});
                g.addComponent<game::CharacterStats>();
                auto& ai = g.addComponent<game::EnemyAI>();
                g.addComponent<game::AttackBehavior>();
                g.addComponent<game::AlliesBehavior>();
                GameObject& chest = s.create("Chest", &g);
                chest.transform().setLocalPosition({0, 1.2f, 0});
                chest.addComponent<CapsuleCollider>();
                chest.addComponent<game::Hit_Body>();
                soldiers.push_back(&ai);
            }
        });
        game::CharacterStats* p = player;
        game::PlayerSide::of(engine)->rigStats = [p] { return p; };
        frames(2);
        // A counter without a waves' set-up starts at its children with the boss rule; this
        // garrison counts every soldier.
        counter->Counter = kSoldiers;
        counter->BossLevel = false;
        game::TempGameManager::CutsceneOver = true;
        manager().stopAllRoutines();  // the cycle is driven by hand
    }
    game::EnemiesManager& manager() { return *game::EnemiesManager::instance.get(); }
};

void BM_ManagerCycleOwnWork(benchmark::State& state) {
    Garrison g;
    g.soldiers[3]->target = g.player;
    for (auto _ : state) {
        g.manager().Select();
        benchmark::DoNotOptimize(g.manager().toTick.data());
    }
}

void BM_BodyShotKillWithItsAlert(benchmark::State& state) {
    Garrison g;
    game::EnemiesManager& m = g.manager();
    size_t next = 0;
    for (auto _ : state) {
        game::EnemyAI* victim = g.soldiers[next++ % g.soldiers.size()];
        m.AllEnemies.assign(g.soldiers.begin(), g.soldiers.end());
        victim->charStats->EnemyNotDied = true;
        g.counter->Counter = kSoldiers;
        const Kill::Options row = Kill::playerBodyShot(g.player, nullptr);
        Kill::runStep(Kill::kAlert, victim->gameObject(), row);
        Kill::run(victim->gameObject(), row);
    }
}

BENCHMARK(BM_ManagerCycleOwnWork)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BodyShotKillWithItsAlert)->Unit(benchmark::kMicrosecond);

}  // namespace
