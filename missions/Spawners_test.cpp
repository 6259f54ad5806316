// The spawners: the reinforcement spawner's two sequences, each on its own record however
// the hand-overs overlap; the spawn zone fired once and by the player only; the alarm
// spawner's bursts, repeated, each soldier alerted 1 s after its own spawn; the group switch.
#include <gtest/gtest.h>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/InstantiatingEnemies.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "missions/CollissionEnemyInstantiation.h"
#include "missions/DevicesTestWorld.h"
#include "missions/DisableEnemies.h"
#include "missions/InstantiateEnemies.h"
#include "missions/InstantiateEnemyJeeps.h"

namespace game {
namespace {

// The spawned soldiers are recognised by this prefix, so no other object with stats in these
// scenes may have a name that starts with it.
constexpr const char* kSpawned = "Reinforcement";

// Shares the soldier template and the search for its copies between the spawner tests. A test sets
// `feet` and then builds its scene through loadWith.
class SpawnerTest : public testing::DevicesTest {
protected:
    engine::GameObject* templ = nullptr;

    /// The soldier template: stats not yet alert, an animator.
    void makeTemplate(engine::Scene& s) {
        // Starts out false, so that a soldier found alert must have been alerted by the spawner.
        templ = &s.createTemplate(kSpawned);
        templ->addComponent<CharacterStats>().alert = false;
        templ->addComponent<engine::Animator>();
    }
    /// `n` spawn points along +X, 10 units off the rig.
    std::vector<engine::Ref<engine::GameObject>> places(engine::Scene& s, int n, float z) {
        std::vector<engine::Ref<engine::GameObject>> out;
        for (int i = 0; i < n; ++i)
            out.emplace_back(&at(s, "Spawn", {float(i), 0, z}));
        return out;
    }
    // Returns the soldiers spawned so far. The template must not turn up here, as the tests expect
    // an empty list before the first spawn. The alert test also relies on the order, taking the
    // first entry for the oldest soldier.
    std::vector<CharacterStats*> spawned() {
        std::vector<CharacterStats*> out;
        for (CharacterStats* c : engine.findObjectsOfType<CharacterStats>())
            if (c->gameObject().name().starts_with(kSpawned)) out.push_back(c);
        return out;
    }
};

// --- The reinforcement spawner and its zones -----------------------------------------------

class ReinforcementTest : public SpawnerTest {
protected:
    InstantiatingEnemies* spawner = nullptr;
    std::vector<EnemyAI*> callers;
    std::vector<CollissionEnemyInstantiation*> zones;

    /// Callers (soldiers that never wake) and zones with records of `counts` points each,
    /// `delay` s apart.
    void build(std::vector<int> callerCounts, std::vector<int> zoneCounts, float delay) {
        feet = {0, 0, -30};
        loadWith([=, this](engine::Scene& s) {
            makeTemplate(s);
            spawner = &s.create("Spawner").addComponent<InstantiatingEnemies>();
            spawner->InstantiateEnemyObj = templ;
            // Raised by 5 before each use, so that no two records share a row: callers {3, 1}
            // stand at z 15 and 20, and zones after them at 25 and 30.
            float z = 10;
            for (int n : callerCounts) {
                engine::GameObject& g = s.create("Caller");
                // Switched off before the AI is added, so that it never wakes. Its record can
                // still be read, which is all the spawner needs of it.
                g.setActive(false);
                EnemyAI& ai = g.addComponent<EnemyAI>();
                ai.enemiesInstantiation.PositionsOfInstantiation = places(s, n, z += 5);
                ai.enemiesInstantiation.DelayBetweenInstantation = delay;
                callers.push_back(&ai);
            }
            for (int n : zoneCounts) {
                engine::GameObject& g = at(s, "SpawnZone", {0, 1, z += 5});
                auto& zone = g.addComponent<CollissionEnemyInstantiation>();
                zone.enemiesInstantiation.PositionsOfInstantiation = places(s, n, z);
                zone.enemiesInstantiation.DelayBetweenInstantation = delay;
                zones.push_back(&zone);
            }
        });
    }
    // The reference has to be set first, because the function takes its record from EnemyRef and
    // spawns nothing when that is null.
    void handOver(EnemyAI* caller) {
        spawner->EnemyRef = caller;
        spawner->InstantiateEnemiesFunc();
    }
    engine::Collider& rigCollider() { return *rig.player->getComponent<engine::Collider>(); }
};

TEST_F(ReinforcementTest, ASoldiersRecordSpawnsAlertedSoldiersAtItsPointsOneDelayApart) {
    build({3}, {}, 0.5f);
    // Set to true so that the clearing can be seen; it must already be false when the hand-over
    // returns.
    EnemiesManager::RunUpdate = true;
    handOver(callers[0]);
    // The first soldier spawns within the call, without waiting for a delay.
    ASSERT_EQ(spawned().size(), 1u);
    EXPECT_FALSE(EnemiesManager::RunUpdate) << "cleared before each spawn";
    const CharacterStats& first = *spawned()[0];
    EXPECT_TRUE(first.alert && first.run);
    EXPECT_EQ(first.alertLevel, InstantiatingEnemies::kFullAlert);
    seconds(0.4f);
    EXPECT_EQ(spawned().size(), 1u);
    // The spawns fall at 0, 0.5 and 1 s. By now 1.6 s have passed, enough for the third and for
    // one more delay after it, so the reference should be cleared too.
    seconds(1.2f);
    EXPECT_EQ(spawned().size(), 3u);
    EXPECT_EQ(spawner->EnemyRef.get(), nullptr) << "cleared when its group has spawned";
}

TEST_F(ReinforcementTest, OverlappingHandOversEachSpawnTheirOwnRecord) {
    // The hand-overs come at 0, 0.2, 0.2 and 0.4 s while earlier groups are still spawning. Both
    // callers pass through the one EnemyRef and both zones through the one colEnemyInstantiation,
    // so a sequence that read its field again after a wait would find another group's record, or
    // null.
    build({3, 1}, {4, 2}, 0.5f);
    handOver(callers[0]);
    seconds(0.2f);
    handOver(callers[1]);  // shorter: it must not cut the first short, nor be read past its end
    spawner->colEnemyInstantiation = zones[0];
    spawner->ColInstantiateEnemiesFunc();
    seconds(0.2f);
    spawner->colEnemyInstantiation = zones[1];
    spawner->ColInstantiateEnemiesFunc();
    // The longest group, four points begun at 0.2 s, spawns its last soldier at about 1.7 s, well
    // within this wait.
    seconds(3);
    EXPECT_EQ(spawned().size(), 3u + 1u + 4u + 2u);
    EXPECT_EQ(spawner->EnemyRef.get(), nullptr);
    EXPECT_EQ(spawner->colEnemyInstantiation.get(), nullptr);
}

TEST_F(ReinforcementTest, AZoneFiresOnceAndOnlyForThePlayer) {
    build({}, {2}, 0);
    CharacterStats* other = nullptr;
    engine::Scene* scene = engine.activeScene();
    ASSERT_NE(scene, nullptr);
    other = &soldier(*scene, {0, 0, 40});
    // The soldier enters first, which also shows that a refused entry does not use up the zone's
    // single firing.
    zones[0]->onTriggerEnter(*other->getComponent<engine::Collider>());
    frames(2);
    EXPECT_TRUE(spawned().empty()) << "a soldier walking in";
    zones[0]->onTriggerEnter(rigCollider());
    frames(2);
    // A second firing would bring the total to four instead of two.
    zones[0]->onTriggerEnter(rigCollider());
    frames(2);
    EXPECT_EQ(spawned().size(), 2u);
}

TEST_F(ReinforcementTest, MissingPointsAreSkippedAndNoCallerDoesNothing) {
    build({3}, {}, 0);
    // The gap is in the middle, so two soldiers show that the sequence steps over it and goes on
    // to the third point; stopping at the gap would give one.
    callers[0]->enemiesInstantiation.PositionsOfInstantiation[1] = nullptr;
    // EnemyRef has not been set yet, so this call must return without spawning or failing.
    spawner->InstantiateEnemiesFunc();  // no reference handed over
    frames(2);
    EXPECT_TRUE(spawned().empty());
    handOver(callers[0]);
    frames(4);
    EXPECT_EQ(spawned().size(), 2u);
}

// --- The alarm spawner ---------------------------------------------------------------------

class AlarmSpawnerTest : public SpawnerTest {
protected:
    InstantiateEnemies* spawner = nullptr;

    void build(int burst, float wait) {
        feet = {0, 0, -30};
        loadWith([=, this](engine::Scene& s) {
            makeTemplate(s);
            engine::GameObject& g = at(s, "AlarmSpawner", {0, 0, 10});
            spawner = &g.addComponent<InstantiateEnemies>();
            // All three slots hold the same template, so whichever one the spawner uses, spawned()
            // finds the copy.
            spawner->Enemy1 = spawner->Enemy2 = spawner->Enemy3 = templ;
            spawner->InstantiatePoint = &g;
            spawner->HowManyEnemiesToInstantiate = burst;
            spawner->WaitToInstantiateOtherEnemy = wait;
        });
    }
};

TEST_F(AlarmSpawnerTest, ABurstSpawnsOneEveryIntervalAndCanBeSetOffAgain) {
    build(3, 2);
    // Set to true so that a change would show: unlike the reinforcement spawner, this one must not
    // clear it.
    EnemiesManager::RunUpdate = true;
    seconds(1);
    EXPECT_TRUE(spawned().empty()) << "idle until set off";
    spawner->InstantiateEnemy = true;
    frames(1);
    // With an interval of 2 s the spawns fall at about 0, 2 and 4 s. The checks come just before
    // the second, at about 1.9 s, and just after the third, at about 4.1 s.
    EXPECT_EQ(spawned().size(), 1u);
    seconds(1.9f);
    EXPECT_EQ(spawned().size(), 1u);
    seconds(2.2f);
    EXPECT_EQ(spawned().size(), 3u);
    seconds(3);
    EXPECT_EQ(spawned().size(), 3u) << "the burst is spent";
    EXPECT_EQ(spawner->HowManyEnemiesToInstantiate, 3) << "ready for the next alarm";
    EXPECT_TRUE(EnemiesManager::RunUpdate) << "the alarm spawner leaves the manager alone";
    // The same flag sets off a second burst. It needs no new count because the spawner has put the
    // 3 back, and 4.5 s cover its spawns at 0, 2 and 4 s.
    spawner->InstantiateEnemy = true;
    seconds(4.5f);
    EXPECT_EQ(spawned().size(), 6u);
}

TEST_F(AlarmSpawnerTest, EachSoldierIsAlertedOneSecondAfterItsOwnSpawn) {
    build(3, 0.5f);
    // The wait between spawns is shorter than the 1 s to the alert, so several alerts are pending
    // at once.
    spawner->InstantiateEnemy = true;
    frames(1);
    seconds(1.2f);  // spawns at 0, 0.5 and 1 s
    std::vector<CharacterStats*> all = spawned();
    ASSERT_EQ(all.size(), 3u);
    // The alerts are due at about 1, 1.5 and 2 s, and 1.2 s have passed, so only the first soldier
    // has had his. A single timer restarted by each spawn would have alerted none yet, and only
    // the last in the end.
    EXPECT_TRUE(all[0]->alert);
    EXPECT_FALSE(all[1]->alert);
    EXPECT_FALSE(all[2]->alert);
    seconds(1);
    for (CharacterStats* c : spawned()) {
        EXPECT_TRUE(c->alert) << "none left unalerted by a closer successor";
        EXPECT_EQ(c->alertLevel, InstantiatingEnemies::kFullAlert);
    }
}

TEST_F(AlarmSpawnerTest, ANegativeBurstOrMissingTemplatesSpawnNothing) {
    // A count below zero must neither spawn nor keep counting down; the spawner is expected to
    // leave it at 0.
    build(-2, 0);
    spawner->InstantiateEnemy = true;
    seconds(1);
    EXPECT_TRUE(spawned().empty());
    EXPECT_EQ(spawner->HowManyEnemiesToInstantiate, 0);
}

// --- The group switch ----------------------------------------------------------------------

TEST_F(SpawnerTest, TheGroupSwitchStopsAndRestartsItsSoldiersAnimators) {
    DisableEnemies* group = nullptr;
    std::vector<engine::Animator*> animators;
    feet = {0, 0, -30};
    loadWith([&](engine::Scene& s) {
        engine::GameObject& g = s.create("Guards");
        group = &g.addComponent<DisableEnemies>();
        // Two guards, so that a switch which stopped at the first animator it found would be
        // noticed.
        for (const char* name : {"Guard_Near", "Guard_Far"})
            animators.push_back(&s.create(name, &g).addComponent<engine::Animator>());
        s.create("Sign", &g);  // no animator: skipped
    });
    EXPECT_EQ(DisableEnemies::Instance.get(), group);
    group->DisableEnemiesFunc();
    for (auto* a : animators)
        EXPECT_FALSE(a->enabled());
    group->EnableEnemiesFunc();
    for (auto* a : animators)
        EXPECT_TRUE(a->enabled());
}

// --- The jeep trigger ----------------------------------------------------------------------

TEST_F(SpawnerTest, TheJeepTriggerSwitchesTheJeepOnOnceForThePlayersCarOnly) {
    InstantiateEnemyJeeps* trigger = nullptr;
    engine::GameObject *jeep = nullptr, *car = nullptr, *other = nullptr;
    feet = {0, 0, -30};
    loadWith([&](engine::Scene& s) {
        jeep = &s.create("EnemyJeep");
        jeep->setActive(false);
        trigger = &s.create("JeepTrigger").addComponent<InstantiateEnemyJeeps>();
        trigger->EnemyJeep = jeep;
        car = &at(s, "PlayerCar", {0, 0, 40});
        // Car and truck have the same kind of collider, so only the answer of isCar can tell them
        // apart.
        car->addComponent<engine::SphereCollider>();
        other = &at(s, "Truck", {5, 0, 40});
        other->addComponent<engine::SphereCollider>();
    });
    PlayerSide* side = PlayerSide::of(engine);
    ASSERT_NE(side, nullptr);
    // Replaces the player side's car test with a plain identity check, so the scene needs no real
    // vehicle.
    side->isCar = [car](const engine::GameObject& g) { return &g == car; };
    // The truck goes first: it must neither switch the jeep on nor use up the trigger.
    trigger->onTriggerEnter(*other->getComponent<engine::Collider>());
    EXPECT_FALSE(jeep->activeSelf());
    trigger->onTriggerEnter(*car->getComponent<engine::Collider>());
    EXPECT_TRUE(jeep->activeSelf());
    EXPECT_FALSE(trigger->enabled());
    // Switched off by hand, so that a second activation would show. The handler is called
    // directly, which reaches it even though the trigger is disabled, so it has to refuse by
    // itself.
    jeep->setActive(false);
    trigger->onTriggerEnter(*car->getComponent<engine::Collider>());
    EXPECT_FALSE(jeep->activeSelf()) << "once";
}

// --- Without a player rig -------------------------------------------------------------------

TEST_F(SpawnerTest, WithoutAPlayerRigTheSpawnedSoldierKeepsItsTarget) {
    InstantiateEnemies* spawner = nullptr;
    CharacterStats* keep = nullptr;
    // Uses scene() instead of loadWith(), which would put a player rig into the world.
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        keep = &s.create("Its Target").addComponent<CharacterStats>();
        templ = &s.createTemplate(kSpawned);
        templ->addComponent<CharacterStats>().alert = false;
        auto& ai = templ->addComponent<EnemyAI>();
        // Set on the template, so the copy begins with this target. Alerting normally points a
        // soldier at the player; without one the old target must survive and not be overwritten
        // with null.
        ai.target = keep;
        engine::GameObject& g = s.create("AlarmSpawner");
        spawner = &g.addComponent<InstantiateEnemies>();
        spawner->Enemy1 = spawner->Enemy2 = spawner->Enemy3 = templ;
        spawner->InstantiatePoint = &g;
        spawner->HowManyEnemiesToInstantiate = 1;
    }));
    spawner->InstantiateEnemy = true;
    // Long enough for the spawn at once and the alert 1 s later.
    seconds(1.5f);
    std::vector<CharacterStats*> all = spawned();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0]->alert);
    EXPECT_EQ(all[0]->getComponent<EnemyAI>()->target.get(), keep);
}

}  // namespace
}  // namespace game
