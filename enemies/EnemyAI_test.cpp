// The soldier AI on the game test world: its state entries, calls by name at the next pass,
// the tick's range gate and sleep, the rotation of death animations, the wide-turn override,
// the patrol routes and the share of exact shots.
#include "enemies/EnemyAI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "content/testing/GameTest.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/ChaseBehavior.h"
#include "enemies/CommonBehavior.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyNames.h"
#include "enemies/InstantiatingEnemies.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "missions/TempGameManager.h"

namespace game {
namespace {

using S = EnemyAI::AIstates;

class SoldierTest : public content::testing::GameTest {
protected:
    struct Soldier {
        engine::GameObject* root = nullptr;
        EnemyAI* ai = nullptr;
        CharacterStats* stats = nullptr;
        engine::Animator* anim = nullptr;
    };
    std::vector<Soldier> soldiers;
    engine::GameObject* playerObj = nullptr;
    CharacterStats* player = nullptr;

    static std::shared_ptr<engine::AnimatorController> controller() {
        auto c = std::make_shared<engine::AnimatorController>("soldier");
        c->addInt(std::string(soldier::kDeadAnim)).addBool(std::string(soldier::kDead));
        c->addBool(std::string(soldier::kDisableIK)).addLayer("Base").addState("Idle");
        c->layers[0].addState(std::string(soldier::kHeadShotDeath));
        return c;
    }

    /// Soldiers at the given positions (friendly ones flagged), and a player record at the
    /// origin that PlayerSide hands out as the rig.
    void build(std::vector<std::pair<engine::Vec3, bool>> layout, bool withPlayer = true) {
        scene([&](engine::Scene& s) {
            if (withPlayer) {
                playerObj = &s.create("Player record");
                player = &playerObj->addComponent<CharacterStats>();
            }
            auto ctrl = controller();
            for (auto [pos, friendly] : layout) {
                Soldier d;
                d.root = &s.create("Soldier");
                d.root->setLayer(soldier::kLayer);
                d.root->transform().setPosition(pos);
                d.anim = &d.root->addComponent<engine::Animator>();
                d.anim->setRuntimeAnimatorController(ctrl);
                d.stats = &d.root->addComponent<CharacterStats>();
                d.ai = &d.root->addComponent<EnemyAI>();
                d.ai->PlayerSoldier = friendly;
                d.root->addComponent<CommonBehavior>();
                d.root->addComponent<AttackBehavior>();
                soldiers.push_back(d);
            }
        });
        if (auto* side = PlayerSide::of(engine)) {
            CharacterStats* p = player;
            side->rigStats = [p] { return p; };
        }
        frames(1);
    }

    /// One enemy soldier with a chase behaviour and the manager's cycle stopped, so that only
    /// the test's own steps run.
    Soldier& chasingSoldier() {
        build({{{0, 0, 0}, false}}, false);
        Soldier& s = soldiers[0];
        auto& chase = s.root->addComponent<ChaseBehavior>();
        chase.Init();
        s.ai->chaseBehavior = &chase;
        EnemiesManager::instance->stopAllRoutines();
        return s;
    }

    /// A record on the soldiers' layer 10 ahead of the origin, chest high.
    CharacterStats& markAhead() {
        engine::GameObject& mark = engine.createObject("Mark");
        mark.setLayer(soldier::kLayer);
        mark.transform().setPosition({0, 0, 10});
        auto& col = mark.addComponent<engine::SphereCollider>();
        col.setRadius(0.5f);
        col.setCenter({0, 1, 0});
        return mark.addComponent<CharacterStats>();
    }
};

struct Entry {
    const char* name;
    bool friendly;
    void (EnemyAI::*entry)();
    S state;
    bool alert, run, hasCover, targetKept;
};

class StateEntryTest : public SoldierTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(StateEntryTest, SetsItsStateAndFlags) {
    const Entry& e = GetParam();
    build({{{0, 0, 30}, e.friendly}});
    Soldier& d = soldiers[0];
    d.ai->target = player;
    d.ai->goToPos = true;
    d.stats->alert = false;
    d.stats->run = false;
    d.stats->hasCover = true;
    (d.ai->*e.entry)();
    EXPECT_EQ(d.ai->aiStates, e.state);
    EXPECT_EQ(d.stats->alert, e.alert);
    EXPECT_EQ(d.stats->run, e.run);
    EXPECT_EQ(d.stats->hasCover, e.hasCover);
    EXPECT_EQ(d.ai->target.get() == player, e.targetKept);
}

// Every soldier starts each row with alert and run clear and hasCover set.
INSTANTIATE_TEST_SUITE_P(
    Entries, StateEntryTest,
    ::testing::Values(
        Entry{"normal", false, &EnemyAI::AI_State_Normal, S::patrol, false, false, false, false},
        Entry{"chase", false, &EnemyAI::AI_State_Chase, S::chase, false, false, false, true},
        Entry{"hastarget", false, &EnemyAI::AI_State_HasTarget, S::hastarget, true, false, false,
              true},
        Entry{"search", false, &EnemyAI::AI_State_Search, S::chase, false, false, false, true},
        Entry{"onalert", false, &EnemyAI::AI_State_OnAlert_RunListOfBehaviours,
              S::onAlertBehaviours, false, true, false, true},
        Entry{"cover", false, &EnemyAI::AI_State_Cover, S::cover, false, true, true, true},
        Entry{"decide", false, &EnemyAI::AI_State_DecideByStats, S::deciding, false, false, false,
              true},
        // A friendly soldier with a target goes on to has-target, touching no flag.
        Entry{"friendly_chase", true, &EnemyAI::AI_State_Chase, S::hastarget, false, false, true,
              true},
        Entry{"friendly_hastarget", true, &EnemyAI::AI_State_HasTarget, S::hastarget, false, false,
              true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierTest, ChangeAIBehaviourRunsAtTheNextPassWhateverTheDelay) {
    build({{{0, 0, 30}, false}});
    EnemyAI& ai = *soldiers[0].ai;
    ai.ChangeAIBehaviour(method::kAIStateHasTarget, 5);
    EXPECT_EQ(ai.aiStates, S::patrol);  // not at once
    frames(1);
    EXPECT_EQ(ai.aiStates, S::hastarget);

    ai.ChangeAIBehaviour("AI_State_Nowhere", 0);
    frames(1);
    EXPECT_EQ(ai.aiStates, S::hastarget);
    const auto last = engine.log().last(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NE(last[0].text.find("AI_State_Nowhere"), std::string::npos);
}

struct Gate {
    const char* name;
    float distance;     ///< units from the player
    bool briefingOver;  ///< CutsceneOver
    bool runUpdate, friendly;
    float health;
    bool stepped, animatorOn, dead;
};

class TickGateTest : public SoldierTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(TickGateTest, RunsSleepsOrDies) {
    const Gate& g = GetParam();
    build({{{0, 0, g.distance}, g.friendly}});
    Soldier& d = soldiers[0];
    TempGameManager::CutsceneOver = g.briefingOver;
    d.ai->RunUpdate = g.runUpdate;
    d.stats->health = g.health;
    d.ai->EnemyInRange = !g.stepped;
    d.ai->Tick();
    if (!g.friendly && g.runUpdate) {
        EXPECT_EQ(d.ai->EnemyInRange, g.stepped);
    }
    EXPECT_EQ(d.anim->enabled(), g.animatorOn);
    EXPECT_EQ(d.stats->dead, g.dead);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, TickGateTest,
    ::testing::Values(Gate{"near", 50, true, true, false, 100, true, true, false},
                      Gate{"far_after_briefing", 70, true, true, false, 100, false, false, false},
                      Gate{"far_in_briefing", 70, false, true, false, 100, true, true, false},
                      Gate{"far_sleeper_dies", 70, true, true, false, 0, false, true, true},
                      Gate{"frozen", 70, true, false, false, 100, false, true, false},
                      Gate{"friendly", 70, true, true, true, 100, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Deaths {
    const char* name;
    std::vector<bool> headShots;  ///< one death each
    std::vector<int> deadAnim;    ///< "DeadAnim" of each death (0: the head-shot state)
};

class DeathRotationTest : public SoldierTest, public ::testing::WithParamInterface<Deaths> {};

TEST_P(DeathRotationTest, SharedAcrossSoldiers) {
    const Deaths& p = GetParam();
    std::vector<std::pair<engine::Vec3, bool>> layout;
    for (size_t i = 0; i < p.headShots.size(); ++i)
        layout.push_back({{float(i) * 3, 0, 10}, false});
    build(layout);
    for (size_t i = 0; i < p.headShots.size(); ++i) {
        Soldier& d = soldiers[i];
        d.stats->HeadShoot = p.headShots[i];
        d.stats->KillCharacter();
        d.stats->KillCharacter();  // the body-shot row's second pass: no second death
        frames(1);
        EXPECT_EQ(d.anim->getInteger(soldier::kDeadAnim), p.deadAnim[i]) << "death " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rotation, DeathRotationTest,
    ::testing::Values(
        Deaths{"open", {false, false, false, false}, {1, 2, 3, 1}},
        Deaths{"head_shot_between", {false, false, true, false, false}, {1, 2, 0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierTest, WideTurnJoinsTheOverrideListUntilFaced) {
    build({{{0, 0, 0}, false}});
    EnemyAI& ai = *soldiers[0].ai;
    auto& overrides = EnemiesManager::instance->overrideUpdateOrder;
    const auto at = [](float degrees) {
        const float r = degrees * 3.14159265f / 180;
        return engine::Vec3{std::sin(r) * 10, 0, std::cos(r) * 10};
    };
    ai.LookAtTargetIK(at(45));  // not past 45: no turn, not listed
    EXPECT_FALSE(ai.rotateToFaceTarget);
    EXPECT_TRUE(overrides.empty());
    EXPECT_NEAR(ai.transform().eulerAngles().y, 0, 1e-3f);

    ai.LookAtTargetIK(at(90));
    EXPECT_TRUE(ai.rotateToFaceTarget);
    EXPECT_EQ(overrides.size(), 1u);
    ai.LookAtTargetIK(at(90));
    EXPECT_EQ(overrides.size(), 1u);  // listed once
    ASSERT_TRUE(until(
        [&] {
            ai.LookAtTargetIK(at(90));
            return !ai.rotateToFaceTarget;
        },
        10));
    EXPECT_TRUE(overrides.empty());
    EXPECT_NEAR(ai.transform().eulerAngles().y, 90, 1.5f);
}

// A soldier in cover joins the override list every step and looks first where it stood last
// time; whatever others did to the list meanwhile, it stands there once and the rest is kept.
TEST_F(SoldierTest, CoverStepsKeepTheSoldierListedOnceWhateverTheListWentThrough) {
    build({{{0, 0, 0}, false}, {{5, 0, 0}, false}, {{-5, 0, 0}, false}, {{0, 0, 5}, false}});
    EnemyAI& ai = *soldiers[0].ai;
    EnemyAI* a = soldiers[1].ai;
    EnemyAI* b = soldiers[2].ai;
    EnemyAI* c = soldiers[3].ai;
    soldiers[0].stats->hasCover = true;
    auto& list = EnemiesManager::instance->overrideUpdateOrder;
    using List = std::vector<engine::Ref<EnemyAI>>;
    struct Case {
        const char* what;
        std::function<void(List&)> edit;  ///< after the soldier's first step, before its next
        std::vector<EnemyAI*> others;     ///< the list without the soldier, in order, after
    };
    const Case cases[] = {
        {"untouched", [](List&) {}, {a, b}},
        {"one before it gone", [](List& l) { l.erase(l.begin()); }, {b}},
        {"cleared", [](List& l) { l.clear(); }, {}},
        {"it taken off, another in its place",
         [&](List& l) {
             l.erase(l.begin() + 2);
             l.emplace_back(c);
         },
         {a, b, c}},
        {"moved to the front",
         [&](List& l) {
             l = {&ai, a, b};
         },
         {a, b}},
        {"the list shorter than its place", [&](List& l) { l = {a}; }, {a}},
    };
    for (const Case& k : cases) {
        list = {a, b};
        ai.LookAtTargetIK(ai.transform().position() + engine::Vec3::forward());
        k.edit(list);
        for (int step = 0; step < 2; ++step)
            ai.LookAtTargetIK(ai.transform().position() + engine::Vec3::forward());
        std::vector<EnemyAI*> others;
        int listed = 0;
        for (const auto& e : list)
            if (e.get() == &ai)
                ++listed;
            else
                others.push_back(e.get());
        EXPECT_EQ(listed, 1) << k.what;
        EXPECT_EQ(others, k.others) << k.what;
    }
}

struct Route {
    const char* name;
    int waypoints;
    bool circular;
    std::vector<int> visits;
};

class RouteTest : public SoldierTest, public ::testing::WithParamInterface<Route> {};

TEST_P(RouteTest, VisitsInOrder) {
    const Route& r = GetParam();
    build({{{0, 0, 40}, false}});
    Soldier& d = soldiers[0];
    auto* patrol = d.root->getComponent<CommonBehavior>();
    patrol->circularList = r.circular;
    std::vector<engine::GameObject*> points;
    for (int i = 0; i < r.waypoints; ++i) {
        engine::GameObject& wp = engine.createObject("WP" + std::to_string(i));
        wp.transform().setPosition({float(i) * 6, 0, 40});
        WaypointsBase w;
        w.targetDestination = &wp;
        patrol->waypoints.push_back(w);
        points.push_back(&wp);
    }
    std::vector<int> seen{patrol->indexWaypoint};
    for (int step = 0; step < 200 && seen.size() < r.visits.size(); ++step) {
        // Standing on the waypoint the soldier heads for: no unit control needed.
        d.root->transform().setPosition(
            points[size_t(patrol->indexWaypoint)]->transform().position());
        patrol->PatrolBehaviour();
        if (patrol->indexWaypoint != seen.back()) seen.push_back(patrol->indexWaypoint);
        frames(1);
    }
    EXPECT_EQ(seen, r.visits);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RouteTest,
    ::testing::Values(Route{"one_stays", 1, false, {0}}, Route{"two", 2, false, {0, 1, 0, 1}},
                      Route{"three_back_and_forth", 3, false, {0, 1, 2, 1, 0, 1}},
                      Route{"three_circular", 3, true, {0, 1, 2, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierTest, OneShotInTenFliesTrue) {
    // A friendly shooter 10 from a tiny enemy record: only a shot with no spread at all meets
    // it (a spread of up to 6 per axis misses it by far), and each hit alerts the record.
    build({{{0, 0, 0}, true}}, false);
    Soldier& shooter = soldiers[0];
    shooter.stats->FriendlyPlayerDamage = false;
    engine::GameObject& mark = engine.createObject("Mark");
    mark.transform().setPosition({0, 1, 10});
    mark.addComponent<engine::SphereCollider>().setRadius(0.05f);
    auto& markStats = mark.addComponent<CharacterStats>();
    markStats.team = 1;
    frames(2);
    auto* attack = shooter.root->getComponent<AttackBehavior>();
    shooter.ai->lastKnownPosition = {0, 0, 10};
    constexpr int kShots = 2000;
    int hits = 0;
    for (int i = 0; i < kShots; ++i) {
        markStats.alertLevel = 0;
        attack->BulletHit();
        if (markStats.alertLevel == 100) ++hits;
    }
    EXPECT_GT(hits, kShots / 10 - 60);
    EXPECT_LT(hits, kShots / 10 + 60);
}

TEST_F(SoldierTest, ItsOwnBodyNeverBlocksItsSightAndTheTargetsBodyIsTheTarget) {
    // An enemy at the origin facing a friendly record 10 ahead; a collider of its own (a head
    // leaning forward while it runs) just in front of its eye point.
    build({{{0, 0, 0}, false}}, false);
    Soldier& s = soldiers[0];
    engine::GameObject& head = engine.createObject("Head");
    head.setParent(s.root, false);
    head.setLayer(soldier::kLayer);
    head.transform().setLocalPosition(s.ai->raycastStartOffset + engine::Vec3{0, 0, 0.15f});
    head.addComponent<engine::SphereCollider>().setRadius(0.1f);
    CharacterStats& markStats = markAhead();
    markStats.team = 1;
    frames(2);
    s.ai->target = &markStats;
    EXPECT_TRUE(s.ai->sightRaycasts());
    EXPECT_NEAR(s.ai->lastKnownPosition.z, 10, 1e-4f);
    // A hit collider of the target's body, in front of its own capsule, is the target seen.
    engine::GameObject& chest = engine.createObject("ChestHit");
    chest.setParent(&markStats.gameObject(), false);
    chest.setLayer(soldier::kLayer);
    chest.transform().setLocalPosition({0, 1.2f, -0.6f});
    chest.addComponent<engine::SphereCollider>().setRadius(0.3f);
    frames(1);
    EXPECT_TRUE(s.ai->sightRaycasts());
    // Anything else in the way still blocks it.
    engine::GameObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({0, 1.3f, 5});
    wall.addComponent<engine::SphereCollider>().setRadius(1);
    frames(1);
    EXPECT_FALSE(s.ai->sightRaycasts());
}

TEST_F(SoldierTest, AChaseStepsSightAnswerNeverOutlivesTheStep) {
    // An enemy chasing a record 10 ahead; the manager's cycle is stopped so only the test's
    // steps run.
    Soldier& s = chasingSoldier();
    CharacterStats& markStats = markAhead();
    frames(2);

    s.ai->target = &markStats;
    s.ai->AI_State_Chase();
    s.ai->LessUpdate();  // seen twice in the step: kept, has-target at the next pass
    EXPECT_EQ(s.ai->target.get(), &markStats);
    EXPECT_NEAR(s.ai->lastKnownPosition.z, 10, 1e-4f);

    engine::GameObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({0, 1.3f, 5});
    wall.addComponent<engine::SphereCollider>().setRadius(1);
    engine.system<engine::PhysicsWorld>()->syncTransforms();
    EXPECT_FALSE(s.ai->sightRaycasts()) << "an answer of the last step";

    s.ai->AI_State_Chase();
    s.ai->LessUpdate();  // the wall blocks both asks: the target is dropped where it was
    EXPECT_EQ(s.ai->target.get(), nullptr);
    EXPECT_NEAR(s.ai->lastKnownPosition.z, 10, 1e-4f);

    engine.destroy(wall);
    frames(1);
    s.ai->target = &markStats;
    s.ai->AI_State_Chase();
    s.ai->LessUpdate();
    EXPECT_EQ(s.ai->target.get(), &markStats) << "seen again once the wall is gone";
}

TEST_F(SoldierTest, AReinforcementSpawnedInTheLineOfSightBlocksTheStepsSecondAsk) {
    // The first sighting calls the soldier's wave; its one reinforcement appears between the
    // soldier and the record, so the chase's own ask in the same step no longer sees it.
    Soldier& s = chasingSoldier();
    CharacterStats& markStats = markAhead();
    engine::GameObject& blocker = engine.createObject("Blocker");
    blocker.transform().setPosition({0, 0, -50});
    auto& blockCol = blocker.addComponent<engine::SphereCollider>();
    blockCol.setRadius(1);
    blockCol.setCenter({0, 1.3f, 0});
    engine::GameObject& point = engine.createObject("Spawn point");
    point.transform().setPosition({0, 0, 5});
    auto& spawner = engine.createObject("Spawner").addComponent<InstantiatingEnemies>();
    spawner.InstantiateEnemyObj = &blocker;
    frames(2);

    s.ai->enemiesInstantiation.InstantiateEnemy = true;
    s.ai->enemiesInstantiation.PositionsOfInstantiation = {&point};
    s.ai->target = &markStats;
    s.ai->AI_State_Chase();
    s.ai->LessUpdate();
    EXPECT_FALSE(s.ai->enemiesInstantiation.InstantiateEnemy);
    EXPECT_EQ(s.ai->target.get(), nullptr);
}

TEST_F(SoldierTest, ItsAnimatorIsFoundAgainWhenReplacedAndACopyUsesItsOwn) {
    build({{{0, 0, 10}, false}});
    Soldier& s = soldiers[0];
    EXPECT_EQ(s.ai->animator(), s.anim);
    engine.destroy(*s.anim);
    frames(1);
    EXPECT_EQ(s.ai->animator(), nullptr);
    auto& fresh = s.root->addComponent<engine::Animator>();
    fresh.setEnabled(false);
    EXPECT_EQ(s.ai->animator(), &fresh);
    s.ai->LessUpdate();  // a disabled animator is switched on by the step
    EXPECT_TRUE(fresh.enabled());

    engine::GameObject& copy = engine.instantiate(*s.root, {5, 0, 10}, {});
    frames(1);
    auto* copyAI = copy.getComponent<EnemyAI>();
    ASSERT_NE(copyAI, nullptr);
    EXPECT_EQ(copyAI->animator(), copy.getComponent<engine::Animator>());
}

}  // namespace
}  // namespace game
