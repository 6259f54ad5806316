// The second NPC kind's cost. A yard with 40 NPCs of two factions in two lines 14 m apart, at
// 30 frames a second with 60 Hz physics: once fighting (polls, sight rays, target search,
// bursts; hit points too high to die) and once with their AI, gun and receivers off, so the
// difference is the AI beside the crowd step that both pay. Budget: 0.15 ms a frame. And one
// target search over a registry of 100 NPCs. Budget: 2 us.
#include <benchmark/benchmark.h>

#include <string>

#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/NPCAttack.h"
#include "content/testing/GameWorld.h"
#include "enemies/AIR.h"
#include "enemies/NPCRegistry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 60;  ///< frames: past the spawn routines and the first polls

struct Yard : content::testing::GameWorld {
    std::vector<game::AIR*> npcs;

    Yard(int perSide, bool fighting, float gap = 14) {
        level = [this, perSide, gap](Scene& s) {
            floorBox(s, "Walkable", {0, -0.5f, 0}, {160, 1, 160}).addComponent<NavStatic>();
            s.create(std::string(game::NPCRegistry::kObjectName)).addComponent<game::NPCRegistry>();
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < perSide; ++i) {
                    GameObject& g = s.create("Npc");
                    g.setLayer(game::layer::kNpc);
                    g.transform().setPosition(
                        {float(i) * 2 - float(perSide), 0, 40 + (side ? gap : 0)});
                    g.transform().setRotation(Quat::euler(0, side ? 180.f : 0.f, 0));
                    auto& cap = g.addComponent<CapsuleCollider>();
                    cap.setCenter({0, 0.9f, 0});
                    cap.setHeight(1.8f);
                    g.addComponent<Rigidbody>().setIsKinematic(true);
                    g.addComponent<NavMeshAgent>();
                    auto& ai = g.addComponent<game::AIR>();
                    ai.factionNum = 2 + side;
                    ai.eyeHeight = 1.6f;
                    ai.standWatch = true;
                    g.addComponent<game::CharacterDamage>().hitPoints = 1e9f;
                    g.addComponent<game::NPCAttack>().damage = 0;
                    npcs.push_back(&ai);
                }
        };
        load();
        if (!fighting)
            for (game::AIR* ai : npcs) {
                ai->stopAllRoutines();
                ai->setEnabled(false);
                ai->getComponent<game::NPCAttack>()->setEnabled(false);
            }
        frames(kWarmUp);
    }
};

void frames(benchmark::State& state, bool fighting) {
    Yard y(20, fighting);
    for (auto _ : state)
        y.engine.frame(y.frameTime);
}

void BM_FortyNpcsFighting(benchmark::State& state) {
    frames(state, true);
}
void BM_FortyNpcsIdle(benchmark::State& state) {
    frames(state, false);
}

void BM_FindClosestTargetOver100(benchmark::State& state) {
    Yard y(50, false, 6);
    auto* reg = y.engine.find(game::NPCRegistry::kObjectName)->getComponent<game::NPCRegistry>();
    game::AIR& seeker = *y.npcs.front();
    seeker.factionNum = 2;
    reg->Npcs.clear();
    for (game::AIR* ai : y.npcs)
        reg->Npcs.emplace_back(ai);
    const Vec3 at = seeker.transform().position();
    for (auto _ : state) {
        reg->FindClosestTarget(seeker.gameObject(), seeker, at, 30, 2);
        benchmark::DoNotOptimize(seeker.target.get());
    }
}

BENCHMARK(BM_FortyNpcsFighting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyNpcsIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindClosestTargetOver100)->Unit(benchmark::kMicrosecond);

}  // namespace
