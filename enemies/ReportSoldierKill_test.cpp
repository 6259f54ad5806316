// The kill bookkeeping as the player's bullets run it: every step of the body-shot and
// head-shot rows on one soldier, the counter's guard and boss rule, and a soldier with no
// AI, cover, marker or dog around it.
#include "enemies/ReportSoldierKill.h"

#include <gtest/gtest.h>

#include "combat/Hit_Body.h"
#include "content/testing/GameTest.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverBase.h"
#include "enemies/DogScript.h"
#include "enemies/DogSigth.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

using Kill = ReportSoldierKill;

class KillTest : public content::testing::GameTest {
protected:
    struct Soldier {
        engine::GameObject* root = nullptr;
        engine::GameObject *head = nullptr, *chest = nullptr, *afterDeath = nullptr,
                           *pickup = nullptr;
        CharacterStats* stats = nullptr;
        EnemyAI* ai = nullptr;
        CoverBase* cover = nullptr;
        engine::Marker* marker = nullptr;
    };
    Soldier a, b;
    CharacterStats* player = nullptr;
    EnemyCount* counter = nullptr;
    engine::Text* enemyLeft = nullptr;
    EnemySightSphere* friendlySight = nullptr;
    DogScript* dog = nullptr;
    DogSigth* dogSight = nullptr;

    static Soldier soldier(engine::Scene& s, const char* name, float x) {
        Soldier d;
        d.root = &s.create(name);
        d.root->setLayer(soldier::kLayer);
        d.root->transform().setPosition({x, 0, 10});
        d.root->addComponent<engine::CapsuleCollider>();
        d.stats = &d.root->addComponent<CharacterStats>();
        d.ai = &d.root->addComponent<EnemyAI>();
        d.root->addComponent<AttackBehavior>();
        d.root->addComponent<AlliesBehavior>();
        d.head = &s.create(std::string(soldier::kHead), d.root);
        d.head->addComponent<engine::CapsuleCollider>();
        d.head->addComponent<Hit_Body>();
        d.chest = &s.create("Chest", d.root);
        d.chest->addComponent<engine::CapsuleCollider>();
        d.chest->addComponent<Hit_Body>();
        d.afterDeath = &s.create("Low capsule", d.root);
        d.afterDeath->addComponent<engine::CapsuleCollider>().setEnabled(false);
        d.pickup = &s.create("Pickup");
        d.pickup->setActive(false);
        d.cover = &s.create("Cover slot").addComponent<CoverBase>();
        d.cover->occupied = d.cover->backPos = true;
        d.marker = &s.create("Marker", d.root).addComponent<engine::Marker>();
        d.ai->Head = d.head;
        d.ai->AfterDeadCollider = {d.afterDeath};
        d.ai->WeaponPickup = d.pickup;
        d.stats->GameObjectsWhichScriptsYouWantToDeactive = {d.head, d.chest};
        return d;
    }

    void SetUp() override {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            s.create("End").addComponent<GameOverAndCompleteHandler>();
            player = &s.create("Player").addComponent<CharacterStats>();
            a = soldier(s, "Soldier A", 0);
            b = soldier(s, "Soldier B", 3);
            engine::GameObject& friendly = s.create("Friend");
            friendly.addComponent<CharacterStats>();
            friendly.addComponent<EnemyAI>().PlayerSoldier = true;
            friendlySight = &s.create("Sight", &friendly).addComponent<EnemySightSphere>();
            dog = &s.create("Dog").addComponent<DogScript>();
            dogSight = &s.create("Dog sight").addComponent<DogSigth>();
            counter = &s.create("Counter").addComponent<EnemyCount>();
            counter->KillAllEnemies = true;
            counter->Counter = 2;
            enemyLeft = &s.create("Enemy left").addComponent<engine::Text>();
            counter->EnemyLeft = enemyLeft;
        }));
        frames(1);  // the soldiers start: stats, the manager, the friendly soldier
        for (Soldier* d : {&a, &b})
            d->root->getComponent<AttackBehavior>()->currentCoverPosition = d->cover;
        dog->Target = a.root;
        dogSight->DogTarget = a.root;
        DogSigth::trackingTargets.get() = {a.stats, b.stats};
        friendlySight->trackingTargets = {a.stats, b.stats};
        friendlySight->enAI->target = b.stats;
    }
    EnemiesManager& manager() { return *EnemiesManager::instance.get(); }
    bool listed(const EnemyAI* ai) {
        for (const auto& e : manager().AllEnemies)
            if (e.get() == ai) return true;
        return false;
    }
};

TEST_F(KillTest, ABodyShotKillRunsItsEightSteps) {
    ASSERT_TRUE(listed(a.ai));
    a.ai->aiStates = EnemyAI::AIstates::patrol;
    Kill::run(*a.root, Kill::playerBodyShot(player, a.chest));

    EXPECT_FALSE(a.cover->occupied);  // 3
    EXPECT_TRUE(a.cover->backPos) << "a freed back slot stays a back slot";
    EXPECT_FALSE(a.marker->enabled());  // 4
    EXPECT_FALSE(dog->Target);          // 5
    EXPECT_FALSE(dogSight->DogTarget);
    ASSERT_EQ(DogSigth::trackingTargets.get().size(), 1u);
    EXPECT_EQ(DogSigth::trackingTargets.get()[0].get(), b.stats);
    EXPECT_EQ(counter->Counter, 1);  // 7
    EXPECT_EQ(enemyLeft->text, "1");
    EXPECT_FALSE(a.stats->EnemyNotDied);
    EXPECT_TRUE(a.pickup->activeSelf());  // 8
    EXPECT_FALSE(listed(a.ai));           // 9
    EXPECT_TRUE(listed(b.ai));
    EXPECT_FALSE(a.ai->enabled());                                             // 10
    EXPECT_FALSE(a.head->getComponent<engine::CapsuleCollider>()->enabled());  // 11: off
    EXPECT_TRUE(a.afterDeath->getComponent<engine::CapsuleCollider>()->enabled());

    // Not in this row: the alert (run per damage stage) and the friendly soldier's list.
    EXPECT_EQ(a.ai->aiStates, EnemyAI::AIstates::patrol);
    EXPECT_EQ(friendlySight->trackingTargets.size(), 2u);

    frames(1);
    EXPECT_FALSE(a.head->getComponent<Hit_Body>());
    EXPECT_FALSE(a.chest->getComponent<Hit_Body>());
    EXPECT_TRUE(a.head->getComponent<engine::CapsuleCollider>()) << "switched off, not removed";
    const engine::Ref<engine::GameObject> body = a.root;
    seconds(5.1f);
    EXPECT_FALSE(body) << "the body is removed 5 s after death";
}

TEST_F(KillTest, TheBodyShotsAlertSendsTheVictimAfterThePlayer) {
    Kill::runStep(Kill::kAlert, *a.root, Kill::playerBodyShot(player, a.chest));
    EXPECT_TRUE(a.stats->alert);
    EXPECT_EQ(a.stats->alertLevel, 100);
    EXPECT_EQ(a.ai->target.get(), player);
    EXPECT_EQ(a.ai->aiStates, EnemyAI::AIstates::chase);

    b.ai->TargetOtherthenPlayer = true;
    Kill::runStep(Kill::kAlert, *b.root, Kill::playerBodyShot(player, b.chest));
    EXPECT_TRUE(b.stats->alert) << "flags for every victim";
    EXPECT_FALSE(b.ai->target) << "a hostage hunter is not turned";
    EXPECT_NE(b.ai->aiStates, EnemyAI::AIstates::chase);
}

TEST_F(KillTest, AFriendlySoldierDropsItsTargetWhenAnEnemyIsShot) {
    Kill::runStep(Kill::kLeaveFriendly, *a.root, Kill::playerBodyShot(player, a.chest));
    ASSERT_EQ(friendlySight->trackingTargets.size(), 1u);
    EXPECT_EQ(friendlySight->trackingTargets[0].get(), b.stats);
    EXPECT_FALSE(friendlySight->enAI->target) << "dropped though it hunted another";
}

TEST_F(KillTest, AHeadShotKillAlertsOnlyTheOthersAndRemovesTheHeadCapsule) {
    Kill::run(*a.root, Kill::playerHeadShot(player, a.head));
    EXPECT_FALSE(a.stats->alert) << "the victim's own alert is left alone";
    EXPECT_FALSE(a.ai->target);
    EXPECT_EQ(counter->Counter, 1);
    EXPECT_TRUE(a.pickup->activeSelf());
    EXPECT_FALSE(a.head->getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(a.afterDeath->getComponent<engine::CapsuleCollider>()->enabled());
    frames(1);
    EXPECT_FALSE(a.head->getComponent<engine::CapsuleCollider>()) << "the hit capsule is removed";
    EXPECT_TRUE(a.chest->getComponent<engine::CapsuleCollider>());
}

TEST_F(KillTest, ASoldierIsCountedOnceAndTheLastKillCompletesTheLevel) {
    const Kill::Options body = Kill::playerBodyShot(player, a.chest);
    Kill::run(*a.root, body);
    Kill::run(*a.root, body);  // the second damage stage of the same shot
    EXPECT_EQ(counter->Counter, 1);
    Kill::run(*b.root, Kill::playerHeadShot(player, b.head));
    EXPECT_EQ(counter->Counter, 0);
    EXPECT_EQ(enemyLeft->text, "0");
    seconds(1.1f);
    EXPECT_TRUE(GameOverAndCompleteHandler::Instance->IsGameComplete)
        << "no open objective markers: complete 1 s later";
}

struct CounterCase {
    const char* name;
    bool killAll, bossLevel;
    const char* victimName;
    int counterAfter;
};

class CounterTest : public KillTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, Counter) {
    const CounterCase& c = GetParam();
    counter->KillAllEnemies = c.killAll;
    counter->BossLevel = c.bossLevel;
    a.root->setName(c.victimName);
    Kill::runStep(Kill::kCount, *a.root, Kill::playerBodyShot(player, a.chest));
    EXPECT_EQ(counter->Counter, c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CounterTest,
    ::testing::Values(CounterCase{"counts", true, false, "Soldier", 1},
                      CounterCase{"not_a_kill_all_mission", false, false, "Soldier", 2},
                      CounterCase{"boss_mission_spares_a_soldier", true, true, "Soldier", 2},
                      CounterCase{"boss_mission_counts_the_boss", true, true, "Boss", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillTest, ABareVictimWithNothingAroundItStillDies) {
    engine::GameObject& bare = engine.createObject("Bare");
    auto& stats = bare.addComponent<CharacterStats>();
    EnemyCount::Instance = nullptr;
    DogScript::Instance = nullptr;
    EnemyAI::PlayerSoldr = nullptr;
    Kill::run(bare, Kill::playerHeadShot(player, nullptr));
    Kill::run(bare, Kill::playerBodyShot(player, nullptr));
    EXPECT_TRUE(stats.enabled()) << "the stats stay on for the dead state";
    const engine::Ref<engine::GameObject> gone = &bare;
    seconds(5.1f);
    EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace game
