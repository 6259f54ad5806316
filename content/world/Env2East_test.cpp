// Env-2's east missions in their scene: each mission's environment and root come on, its rig
// kind takes over after the briefing (pressed through), its start stands on the ground, and it
// is won and lost through the paths play takes: kills through the kill bookkeeping, the
// gunners through the mounted gun's hit, cameras through their destruction, cars through their
// wreck and escape, the post and the hide through the soldiers' hits.
#include "content/world/Env2East.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/CoolDownImageMachineGun.h"
#include "combat/DamageManager.h"
#include "combat/FireMachineGun.h"
#include "combat/TurretFiring.h"
#include "combat/TurretRotation.h"
#include "content/orbit/OrbitYard.h"
#include "content/testing/GameTest.h"
#include "content/world/MissionTable.h"
#include "content/world/Worlds.h"
#include "enemies/CarEngine.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyObjects.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/BasicCameraController.h"
#include "missions/DialogueHandling.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyCount1.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/InstantiateEnemyJeeps.h"
#include "missions/MissionNames.h"
#include "missions/SurvalanceCamera.h"
#include "missions/TempGameManager.h"

namespace content::world {
namespace {

using engine::GameObject;
using engine::Vec3;
using Kill = game::ReportSoldierKill;

constexpr float kBriefingLimit = 40;  ///< s of simulated play to get through a briefing

// Plays a level through the scene's own singletons. The helpers that look things up dereference
// them unchecked, so call `load` first. The waits return false when their time runs out, and the
// test must check that.
class Env2EastRun : public content::testing::GameTest {
protected:
    // The level goes into the prefs before the scene loads, so that the scene comes up with that
    // mission chosen. The two frames let its objects start before a test looks at them.
    void load(int level) {
        engine.prefs().setInt(game::pref::kLevelSelected, level);
        registerWorlds(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow("Env-2"));
        frames(2);
    }
    GameObject& root(int level) { return *game::TempGameManager::Instance->level(level); }
    /// Presses next whenever it shows until the briefing hands the scene to the mission.
    bool throughBriefing(int level) {
        // The search takes in inactive objects too, as the dialogue may be off at this point. A
        // level without one gives false at once instead of waiting out the limit.
        auto* d = root(level).getComponentInChildren<game::DialogueHandling>(true);
        if (!d) return false;
        return until(
            [&] {
                // Tested before the press, so that no press comes after the briefing is over. A
                // press itself returns false, and the next poll sees what it led to.
                if (game::TempGameManager::CutsceneOver) return true;
                if (d->NextButtonObj && d->NextButtonObj->activeInHierarchy()) d->NextButton();
                return false;
            },
            kBriefingLimit);
    }
    game::GameOverAndCompleteHandler& end() {
        return *game::GameOverAndCompleteHandler::Instance.get();
    }
    // Wants both the complete screen showing and the progress saved, for level 5 under
    // "Level5Completed". Either one alone keeps it waiting, and after `within` seconds the answer
    // is false.
    bool won(int level, float within = 12) {
        const std::string key = "Level" + std::to_string(level) + "Completed";
        return until(
            [&] {
                return end().GameComplete && end().GameComplete->activeInHierarchy() &&
                       engine.prefs().getInt(key) == 1;
            },
            within);
    }
    bool lost(float within = 12) {
        return until([&] { return end().GameOver && end().GameOver->activeInHierarchy(); }, within);
    }
    /// Kills every soldier standing, through the mounted gun's row of the kill bookkeeping,
    /// until `done` holds.
    bool killSoldiersUntil(const std::function<bool()>& done, float within) {
        // Every poll sweeps the soldiers standing at that moment and then asks `done`, so later
        // waves are killed as they arrive. Level 5, for example, has three spawn points in each of
        // its two waves, and one sweep could not cover both.
        return until(
            [&] {
                if (auto* m = game::EnemiesManager::instance.get())
                    for (const auto& ai : std::vector(m->AllEnemies.begin(), m->AllEnemies.end()))
                        if (ai && ai->isActiveAndEnabled())
                            Kill::run(ai->gameObject(), Kill::mountedGun(nullptr, nullptr));
                return done();
            },
            within);
    }
};

// --- The mounted gun: 5 and 19 ------------------------------------------------------------

struct PostCase {
    int level;
    const char* name;
    bool gunnersFirst;  ///< the order the two counters finish in
};

// Runs the same checks on whichever level the parameter names. Objects are found by the names the
// builder gives them, so renaming "Gun Post" or "Gun Trucks" there means renaming it here.
class GunPostMission : public Env2EastRun, public ::testing::WithParamInterface<PostCase> {
protected:
    GameObject& post() { return *root(GetParam().level).findChild("Gun Post"); }
    GameObject& crew() { return *post().findChild("Gunner"); }
    // Fills in an aim hit by hand and passes it to the gun's own `Shoot`, so no aiming or ray is
    // involved but the kill still takes the gun's path. It covers the gunners on the trucks; those
    // of level 19's emplaced guns sit under another object and are left alive, as the win does not
    // wait for them.
    void shootGunners() {
        auto* firing = post().getComponentInChildren<game::TurretFiring>(true);
        GameObject& trucks = *root(GetParam().level).findChild("Gun Trucks");
        for (size_t i = 0; i < trucks.childCount(); ++i)
            if (GameObject* g = trucks.child(i)->findChild(game::object::kCarMachineGunner)) {
                game::TurretAimHit hit;
                hit.gameObject = g;
                hit.point = g->transform().position();
                hit.layer = g->layer();
                hit.tag = g->tag();
                firing->Shoot(hit);
            }
    }
};

TEST_P(GunPostMission, StandsOnItsNestAndIsWonOnceSoldiersAndGunnersAreDown) {
    const int level = GetParam().level;
    load(level);
    const MissionRow& row = *missionRow(level);
    EXPECT_TRUE(game::TempGameManager::Instance->environment(row.environment)->activeSelf());
    EXPECT_TRUE(root(level).activeSelf());
    ASSERT_TRUE(throughBriefing(level));
    GameObject* cam = post().findChild("Look Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->activeInHierarchy()) << "the gun's camera is the view";
    EXPECT_FALSE(game::TempGameManager::Instance->Control->activeSelf());
    // The post is placed from the builder's own nest position, while the start comes from the
    // mission table's index. The two are set separately, and this holds them within 5 cm of each
    // other.
    const Vec3 start = game::TempGameManager::Instance->PlayerStartingTransform[size_t(row.start)]
                           ->transform()
                           .position();
    EXPECT_LT((post().transform().position() - start).length(), 0.05f) << "the post at its start";
    seconds(1);
    EXPECT_GT(crew().transform().position().y, start.y - 0.1f) << "the gunner has not fallen";

    auto* gunners = game::EnemyCount1::Instance.get();
    auto* soldiers = game::EnemyCount::Instance.get();
    ASSERT_TRUE(gunners && soldiers);
    // Waits on the counter and not on an empty field, because level 19's waves loop and soldiers
    // keep coming. A failed assert in here leaves the lambda but not the test.
    const auto killSoldiers = [&] {
        ASSERT_TRUE(killSoldiersUntil([&] { return soldiers->Counter <= 0; }, 40));
    };
    if (GetParam().gunnersFirst) {
        shootGunners();
        EXPECT_LE(gunners->Counter, 0);
    } else {
        killSoldiers();
    }
    // Three seconds give a win that came too early time to show itself before the check.
    seconds(3);
    EXPECT_FALSE(end().IsGameComplete) << "one counter is still to finish";
    if (GetParam().gunnersFirst) {
        killSoldiers();
    } else {
        shootGunners();
    }
    EXPECT_TRUE(won(level));
}

TEST_P(GunPostMission, ASoldiersShotThatReachesTheGunnerLosesIt) {
    const int level = GetParam().level;
    load(level);
    ASSERT_TRUE(throughBriefing(level));
    // The hit is held back until soldiers are on the field, so the loss happens in a running
    // fight.
    ASSERT_TRUE(until(
        [] {
            return game::EnemiesManager::instance &&
                   !game::EnemiesManager::instance->AllEnemies.empty();
        },
        8))
        << "the waves come";
    const game::PlayerSide* side = game::PlayerSide::of(engine);
    ASSERT_TRUE(side && side->isCar && side->isCar(crew())) << "the soldiers' shots stop the post";
    // Emptied here so that the "no state" check at the end covers just the lines logged from the
    // hit onwards.
    engine.log().clear();
    // Calls what a soldier's hit calls, so the test does not depend on a soldier's aim or on how
    // long one takes to fire.
    side->stopCar(crew());
    EXPECT_TRUE(lost());
    EXPECT_FALSE(end().IsGameComplete);
    // The gunner lets go of the gun and falls.
    GameObject* model = crew().findChild("Model");
    ASSERT_NE(model, nullptr);
    auto* animator = model->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // One frame lets the animator enter the death state before its name is read. The pose takes
    // longer, so the hips' height is read 1.2 s later.
    frames(1);
    EXPECT_TRUE(animator->getCurrentStateInfo(0).isName(game::anim::kDeath));
    seconds(1.2f);
    GameObject* hips = model->findChild("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_LT(hips->transform().localPosition().y, 0.3f) << "down on the ground";
    EXPECT_FALSE(engine.log().contains("no state"));
}

// Both tests run for all three cases, though the losing one ignores the order. The names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Missions, GunPostMission,
                         ::testing::Values(PostCase{5, "GunnersFirst", true},
                                           PostCase{5, "SoldiersFirst", false},
                                           PostCase{19, "LoopingGunnersFirst", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The cameras from the sniper hide: 8 ---------------------------------------------------

class CameraMission : public Env2EastRun {
protected:
    static constexpr int kLevel = 8;
    GameObject& sniper() { return *game::TempGameManager::Instance->ControlSniper; }
    std::vector<game::SurvalanceCamera*> cameras() {
        std::vector<game::SurvalanceCamera*> out;
        GameObject& holder = *root(kLevel).findChild("Cameras");
        for (size_t i = 0; i < holder.childCount(); ++i)
            if (auto* c = holder.child(i)->getComponent<game::SurvalanceCamera>()) out.push_back(c);
        return out;
    }
    // A plain helper, not googletest's `SetUp` hook, so each test has to call it. The rig gets a
    // further second to appear, as the end of the briefing may come before the rig is switched on.
    void setUp() {
        load(kLevel);
        EXPECT_TRUE(game::TempGameManager::Instance->environment(2)->activeSelf());
        EXPECT_TRUE(root(kLevel).activeSelf());
        ASSERT_TRUE(throughBriefing(kLevel));
        ASSERT_TRUE(until([&] { return sniper().activeInHierarchy(); }, 1))
            << "the briefing's end shows the sniper rig";
    }
};

TEST_F(CameraMission, FromTheHideTheCamerasArmAsTheySweepAndTheirWrecksWinIt) {
    // An assert that fails inside `setUp` returns from `setUp` alone. The macro is what stops the
    // test from going on with a half-ready scene.
    ASSERT_NO_FATAL_FAILURE(setUp());
    const Vec3 start =
        game::TempGameManager::Instance->PlayerStartingTransform[8]->transform().position();
    EXPECT_LT((sniper().transform().position() - start).length(), 0.05f);
    seconds(1);
    EXPECT_GT(sniper().transform().position().y, start.y - 0.1f) << "the rig has not fallen";
    const auto cams = cameras();
    // An assert and not an expectation, because `cams.back()` below needs a camera to be there.
    ASSERT_EQ(cams.size(), 3u);
    for (auto* c : cams)
        EXPECT_TRUE(c->AlarmEnable) << c->gameObject().name() << ": its sweep armed it";

    // Stops one short of the end: with three cameras, 0 and 1 go and the last stays. Writing `i +
    // 1 < size` also avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < cams.size(); ++i)
        cams[i]->DestroyModel();
    seconds(3);
    EXPECT_FALSE(end().IsGameComplete) << "one camera stands";
    cams.back()->DestroyModel();
    EXPECT_TRUE(won(kLevel));
}

TEST_F(CameraMission, TheGuardsAloneDoNotWinItAndTheHidesHitPointsLoseIt) {
    ASSERT_NO_FATAL_FAILURE(setUp());
    auto* soldiers = game::EnemyCount::Instance.get();
    ASSERT_NE(soldiers, nullptr);
    ASSERT_TRUE(killSoldiersUntil([&] { return soldiers->Counter <= 0; }, 15));
    seconds(3);
    EXPECT_FALSE(end().IsGameComplete);
    const game::PlayerSide* side = game::PlayerSide::of(engine);
    ASSERT_TRUE(side && side->hurtSniper);
    // Repeats hits of 20 until the loss shows, so the test does not fix how many hits the hide can
    // take, only that they end it within 10 s.
    EXPECT_TRUE(until(
        [&] {
            side->hurtSniper(sniper(), 20);
            return end().GameOver && end().GameOver->activeInHierarchy();
        },
        10));
}

// --- The jeep chase: 13 ----------------------------------------------------------------------

class ChaseMission : public Env2EastRun {
protected:
    static constexpr int kLevel = 13;
    GameObject& car() { return *root(kLevel).findChild(orbit::kPlayerCar); }
    void setUp() {
        load(kLevel);
        EXPECT_TRUE(game::TempGameManager::Instance->environment(2)->activeSelf());
        EXPECT_TRUE(root(kLevel).activeSelf());
        ASSERT_TRUE(throughBriefing(kLevel));
        frames(2);
    }
    /// The enemy car on the road now (the spawner sends one at a time); null when none.
    GameObject* enemyCar() {
        // Wrecked and escaped cars can still be in the scene, so they are filtered out by their
        // state. Without that the caller could be handed the car it has just dealt with.
        for (auto* drive : engine.findObjectsOfType<game::CarEngine>())
            if (auto* wreck = drive->destroyTank.get();
                wreck && !wreck->destroyed() && !wreck->escaped())
                return &drive->gameObject();
        return nullptr;
    }
    /// The roof gun's hits on `body` until its car is a wreck.
    void shootDown(GameObject& body) {
        // The body must be the object that carries `DestroyTank`, as both the loop and the final
        // check read it there. Firing stops at the wreck, and the cap of 30 shots keeps a car that
        // takes no damage from hanging the test.
        auto* gun = root(kLevel).getComponentInChildren<game::TurretFiring>();
        ASSERT_NE(gun, nullptr);
        game::TurretAimHit hit;
        hit.gameObject = &body;
        hit.point = body.transform().position();
        hit.layer = body.layer();
        hit.tag = body.tag();
        for (int i = 0; i < 30 && !body.getComponent<game::DestroyTank>()->destroyed(); ++i)
            gun->Shoot(hit);
        EXPECT_TRUE(body.getComponent<game::DestroyTank>()->destroyed()) << body.name();
    }
    // Finds the body by its place in the hierarchy, the second child of the car's first child.
    // Adding or reordering children ahead of it would make this return another object.
    static GameObject& bodyOf(GameObject& car) { return *car.child(0)->child(1); }
};

TEST_F(ChaseMission, TheJeepTakesOverAndWrecksTheCarsAndTheJeepsItBringsOut) {
    ASSERT_NO_FATAL_FAILURE(setUp());
    GameObject* orbitCam = root(kLevel).findChild(orbit::kOrbitCamera);
    ASSERT_NE(orbitCam, nullptr);
    EXPECT_TRUE(orbitCam->getComponent<game::BasicCameraController>()->enabled());
    EXPECT_TRUE(car().findChild(orbit::kTurret)->getComponent<game::TurretRotation>()->enabled());
    EXPECT_FLOAT_EQ(
        root(kLevel).findChild(orbit::kDrivingCanvas)->getComponent<engine::CanvasGroup>()->alpha,
        1);
    // The start index is written out here, where the gun post test reads it from the mission
    // table. A change of the start's index has to be made here as well.
    const Vec3 start =
        game::TempGameManager::Instance->PlayerStartingTransform[12]->transform().position();
    EXPECT_LT((car().transform().position() - start).length(), 0.5f);
    seconds(1);
    EXPECT_GT(car().transform().position().y, start.y - 0.2f) << "on its wheels on the road";
    EXPECT_GT((orbitCam->transform().position() - car().transform().position()).length(), 4)
        << "the orbit camera keeps its distance over the terrain";

    // Through a jeep trigger: the parked jeep comes out.
    GameObject& jeeps = *root(kLevel).findChild("Enemy Jeeps");
    int shown = 0;
    for (int n : {1, 2}) {
        GameObject& trigger = *jeeps.findChild("JeepTrigger_" + std::to_string(n));
        // Calls the trigger directly with one of the car's colliders, so the test need not drive
        // to it. Trigger and jeep are paired by number: `JeepTrigger_1` brings out `EnemyJeep_1`.
        trigger.getComponent<game::InstantiateEnemyJeeps>()->onTriggerEnter(
            *car().getComponentInChildren<engine::Collider>());
        GameObject& jeep = *jeeps.findChild("EnemyJeep_" + std::to_string(n));
        EXPECT_TRUE(jeep.activeSelf());
        // A jeep that did not come out has already failed the check above. It is skipped here and
        // leaves `shown` short of 2.
        if (jeep.activeSelf()) {
            shootDown(bodyOf(jeep));
            ++shown;
        }
    }
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(end().IsGameComplete);
    // Two cars from the spawner follow the two jeeps, so the win is expected after four wrecks.
    // The wait is needed because no car may be on the road just after one is wrecked.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(until([&] { return enemyCar() != nullptr; }, 2)) << "the next car comes";
        shootDown(bodyOf(*enemyCar()));
    }
    EXPECT_TRUE(won(kLevel));
}

// The driving controls' FIRE fires the roof gun: its heat bar spends charge while it is held
// and the gun's sound plays, with no line about a missing bar.
TEST_F(ChaseMission, TheFireButtonFiresTheRoofGunOnItsHeatBar) {
    ASSERT_NO_FATAL_FAILURE(setUp());
    auto* bar = game::CoolDownImageMachineGun::Instance.get();
    ASSERT_NE(bar, nullptr) << "the mission's HUD carries the heat bar";
    EXPECT_FLOAT_EQ(bar->charge(), 1);
    auto* gun = root(kLevel).getComponentInChildren<game::TurretFiring>();
    ASSERT_NE(gun, nullptr);
    engine.log().clear();
    const std::string fire(game::FireMachineGun::kFireButton);
    // Sets the button again on each frame, which is what holding it down amounts to. The lambda
    // keeps a reference to `fire`, so it has to be cleared before `fire` goes out of scope.
    input.each = [&fire](engine::Input& in) { in.setButton(fire, true); };
    seconds(0.5f);
    EXPECT_LT(bar->charge(), 0.95f);
    ASSERT_NE(gun->GunSound.get(), nullptr);
    EXPECT_TRUE(gun->GunSound->isPlaying());
    input.each = nullptr;
    // Clearing `each` just stops the pressing. The release has to be sent as well, or the button
    // would stay down and the bar could not recover.
    input.once.push_back([&fire](engine::Input& in) { in.setButton(fire, false); });
    seconds(1);
    EXPECT_GT(bar->charge(), 0.9f) << "it cools while the button rests";
    EXPECT_FALSE(engine.log().contains("no heat bar"));
}

TEST_F(ChaseMission, ThreeCarsThatGetAwayEmptyTheBar) {
    ASSERT_NO_FATAL_FAILURE(setUp());
    auto* zone = game::DestroyObjects::Instance.get();
    ASSERT_NE(zone, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(until([&] { return enemyCar() != nullptr; }, 2)) << "car " << i;
        GameObject& c = *enemyCar();
        // Reports the escape directly, with no wait for the car to drive off. `enemyCar` passes
        // over escaped cars, so the next round waits for a new one.
        zone->Escape(c, c.getComponent<game::CarEngine>()->destroyTank.get());
    }
    EXPECT_TRUE(lost());
    EXPECT_FALSE(end().IsGameComplete);
}

}  // namespace
}  // namespace content::world
