// Hit resolution on the rig of the game test world. A surface hit: the impact effect, its
// particle burst, the sound and a pooled mark (ImpactEffects then BulletMarks on a wood wall),
// with the heap allocations counted after the first hit; budget 4 us median, no allocation. A
// body-part kill: a chest hit on a fresh soldier (points and their count-up, both damage
// stages, the kill steps); budget 15 us median.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/CountingNew.h"
#include "combat/CombatNames.h"
#include "combat/Hit_Body.h"
#include "combat/WeaponEffects.h"
#include "content/rig/RigPool.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/ScorePoints.h"

namespace {

using namespace engine;

constexpr int kSettleFrames = 10;  ///< frames before measuring
constexpr int kHitsPerFrame = 8;   ///< surface hits between frames (a burst of fire)
constexpr int kSoldiers = 200;     ///< soldiers per run of the kill benchmark

struct Range : content::testing::GameWorld {
    Collider* wall = nullptr;
    std::vector<Collider*> chests;
    game::WeaponEffects* fx = nullptr;

    explicit Range(int soldiers) {
        level = [this, soldiers](Scene& s) {
            content::rig::addObjectPool(s);
            GameObject& w = floorBox(s, "Wall", {0, 1.5f, 12}, {8, 3, 0.4f}, "Wood");
            wall = w.getComponent<Collider>();
            mission(s, soldiers);
            for (int i = 0; i < soldiers; ++i)
                chests.push_back(&soldier(s, i));
        };
        load();
        fx = rig.weapons->getComponent<game::WeaponEffects>();
        frames(kSettleFrames);
        // A counter without a waves' set-up starts at its children with the boss rule; this
        // range counts every soldier.
        game::EnemyCount::Instance->Counter = soldiers + 1;
        game::EnemyCount::Instance->BossLevel = false;
    }

    static void mission(Scene& s, int soldiers) {
        s.create("End").addComponent<game::GameOverAndCompleteHandler>();
        auto& score = s.create("Score").addComponent<game::ScorePoints>();
        score.ChestShootPoints = 15;
        score.PointsText = &s.create("PointsText").addComponent<Text>();
        GameObject& popup = s.create("TextForPointsSpawning");
        popup.addComponent<Text>();
        score.TextForPointsSpawning = &popup;
        auto& count = s.create("Count").addComponent<game::EnemyCount>();
        count.KillAllEnemies = true;
        count.Counter = soldiers + 1;
        count.EnemyLeft = &s.create("EnemyLeft").addComponent<Text>();
    }

    /// A soldier root with a head and a chest; the chest's collider is returned.
    static Collider& soldier(Scene& s, int i) {
        GameObject& root = s.create("Soldier " + std::to_string(i));
        root.setLayer(game::layer::kSoldier);
        root.transform().setPosition({float(i % 20) * 2 - 20, 0, 20 + float(i / 20) * 2});
        root.addComponent<CapsuleCollider>();
        auto& stats = root.addComponent<game::CharacterStats>();
        auto& ai = root.addComponent<game::EnemyAI>();
        Collider* chestCol = nullptr;
        for (const char* name : {"Head", "Chest"}) {
            GameObject& part = s.create(name, &root);
            part.setTag(std::string(game::tag::kFlesh));
            chestCol = &part.addComponent<CapsuleCollider>();
            auto& hit = part.addComponent<game::Hit_Body>();
            hit.RootObject = &root;
            hit.Chest = std::string_view(name) == "Chest";
            stats.GameObjectsWhichScriptsYouWantToDeactive.emplace_back(&part);
            if (!hit.Chest) ai.Head = &part;
        }
        return *chestCol;
    }
};

void BM_SurfaceHitEffectBurstMarkAndSound(benchmark::State& state) {
    Range r(0);
    RaycastHit hit;
    hit.collider = r.wall;
    hit.gameObject = &r.wall->gameObject();
    hit.point = {0, 1.5f, 11.8f};
    hit.normal = {0, 0, -1};
    hit.tag = hit.gameObject->tag();
    r.fx->ImpactEffects(hit.collider, hit.point, false, false, hit.normal);  // the first
    r.fx->BulletMarks(hit, false);
    long allocated = 0;
    int n = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        r.fx->ImpactEffects(hit.collider, hit.point, false, false, hit.normal);
        r.fx->BulletMarks(hit, false);
        allocated += gAllocations.load(std::memory_order_relaxed) - before;
        if (++n % kHitsPerFrame == 0) {
            state.PauseTiming();
            r.frames(1);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_hit"] = double(allocated) / double(n);
}

void BM_BodyPartKillPointsStagesAndKillSteps(benchmark::State& state) {
    Range r(kSoldiers);
    size_t next = 0;
    for (auto _ : state) {
        r.fx->ImpactEffects(r.chests[next], r.chests[next]->gameObject().transform().position(),
                            false, false, {0, 0, -1});
        ++next;
    }
}

BENCHMARK(BM_SurfaceHitEffectBurstMarkAndSound)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BodyPartKillPointsStagesAndKillSteps)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSoldiers)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
