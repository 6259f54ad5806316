// "Env-1" with each of its on-foot missions: the root alone on, the player placed on the
// mission's start and standing there, the HUD back after the briefing, and the mission won and
// lost the way it plays (kills through the kill bookkeeping, the tutorial's last step, the
// mission bar, the player's death).
#include "content/world/Env1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "combat/Hit_Body.h"
#include "combat/InputControl.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/bulletRotation.h"
#include "content/missions/MissionEnd.h"
#include "content/testing/GameTest.h"
#include "content/testing/Soldiers.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1Map.h"
#include "content/world/Env1Missions.h"
#include "content/world/MissionTable.h"
#include "content/world/Worlds.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/InstantiatingEnemies.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/ButtonController.h"
#include "missions/CollissionEnemyInstantiation.h"
#include "missions/DialogueHandling.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"
#include "missions/TutorialHandling.h"

namespace content::world {
namespace {

using content::testing::listedSoldiers;

using engine::GameObject;
using engine::Vec3;
using Kill = game::ReportSoldierKill;

constexpr float kStanding = 1;       ///< m from the rig's feet to its player object
constexpr float kBriefingLine = 20;  ///< s at most for a line to be typed out
constexpr float kMissionRun = 70;    ///< s at most from the briefing's end to the win

enum class Win { TutorialEnd, Waves, Boss };
enum class Loss { Bar, Death };
struct Case {
    int level;
    Win win;
    Loss loss;
};
const Case kCases[] = {{2, Win::TutorialEnd, Loss::Death},
                       {10, Win::Waves, Loss::Bar},
                       {14, Win::Boss, Loss::Death},
                       {18, Win::Waves, Loss::Death}};

class Env1Mission : public testing::GameTest {
protected:
    void load(int level) {
        engine.prefs().setInt(game::pref::kLevelSelected, level);
        engine.prefs().setInt("Dog", 1);
        registerWorlds(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow("Env-1"));
    }
    game::TempGameManager& director() { return *game::TempGameManager::Instance.get(); }
    GameObject& root(int level) { return *director().level(level); }
    game::FPSPlayer& player() { return *game::FPSPlayer::Instance.get(); }
    game::CharacterStats* playerStats() {
        return player().gameObject().getComponent<game::CharacterStats>();
    }
    const game::GameOverAndCompleteHandler& end() {
        return *game::GameOverAndCompleteHandler::Instance.get();
    }
    bool ended() {
        const auto* e = game::GameOverAndCompleteHandler::Instance.get();
        return e && e->ended();
    }
    bool panelShown(const char* parent, const char* panel) {
        return engine.find(std::string(missions::kLevelEndCanvas) + "/" + parent + "/" + panel) !=
               nullptr;
    }
    /// Presses next through every line, each once it is out.
    void endBriefing(int level) {
        auto* d = root(level).getComponentInChildren<game::DialogueHandling>(true);
        ASSERT_NE(d, nullptr);
        ASSERT_GE(d->Text.size(), 2u);
        for (size_t i = 0; i < d->Text.size(); ++i) {
            ASSERT_TRUE(until([&] { return d->NextButtonObj->activeInHierarchy(); }, kBriefingLine))
                << "line " << i;
            d->NextButton();
            frames(1);
        }
        ASSERT_TRUE(until([] { return game::TempGameManager::CutsceneOver.get(); }, 2));
    }
    /// Kills every soldier as it comes, through the kill bookkeeping, until the level ends.
    bool killUntilEnd(float maxSeconds) {
        return until(
            [&] {
                for (GameObject* g : listedSoldiers())
                    Kill::run(*g, Kill::timeBomb(playerStats()));
                return ended();
            },
            maxSeconds);
    }
};

TEST_F(Env1Mission, EachRootAloneIsOnAndThePlayerStandsOnItsStartThenWins) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("mission " + std::to_string(c.level));
        load(c.level);
        EXPECT_TRUE(director().environment(1)->activeInHierarchy());
        for (int n = 1; n <= kStoryMissions; ++n)
            EXPECT_EQ(root(n).activeSelf(), n == c.level) << levelRootName(n);

        seconds(2.5f);  // placed after 1 s, mission 10 after 2 s
        const MissionRow& row = *missionRow(c.level);
        const Vec3 feet =
            director().PlayerStartingTransform[size_t(row.start)]->transform().position();
        const Vec3 placed = player().transform().position();
        EXPECT_NEAR(placed.x, feet.x, 0.3f);
        EXPECT_NEAR(placed.z, feet.z, 0.3f);
        EXPECT_NEAR(placed.y, feet.y + kStanding, 0.15f);
        seconds(1.5f);
        EXPECT_NEAR(player().transform().position().y, placed.y, 0.1f) << "the rig does not fall";

        endBriefing(c.level);
        EXPECT_TRUE(director().Control->activeInHierarchy());
        EXPECT_FALSE(director().ControlSniper->activeSelf());
        ASSERT_NE(game::ButtonController::Instance.get(), nullptr);
        EXPECT_TRUE(game::ButtonController::Instance->gameObject().activeInHierarchy())
            << "the HUD back";
        player().invulnerable = true;

        switch (c.win) {
            case Win::TutorialEnd: {
                // The player has done every step: the last one completes the mission.
                auto& t = *game::TutorialHandling::Instance.get();
                for (bool* step :
                     {&t.MoveTheJoystick, &t.DragTheFinger, &t.MoveTheJoystickAndDragTheFinger,
                      &t.ShootTheTarget, &t.ShootTheTarget2, &t.ZoomButton, &t.ChangeGun,
                      &t.Setting, &t.SensitivityAdjust, &t.AgainSetting, &t.Gernade, &t.Jump,
                      &t.WalkRun, &t.DogAttackButton})
                    *step = false;
                t.GameComplete = true;
                game::TutorialHandling::OnlyOnce = true;
                EXPECT_TRUE(
                    until([&] { return ended(); }, game::TutorialHandling::kCompleteDelay + 2));
                break;
            }
            case Win::Waves:
                if (c.level == 18) {
                    // The waves start 3 s after the briefing; the helicopter lifts off with
                    // the player aboard and passes both spawn zones on its way.
                    const float pad = player().transform().position().y;
                    seconds(3 + 18);
                    GameObject* heli = root(c.level).findChild(std::string(env1::kHeliFlight) +
                                                               "/" + env1::kHelicopter);
                    ASSERT_NE(heli, nullptr) << "carried by its flight";
                    EXPECT_GT(heli->transform().position().y, pad + 10);
                    EXPECT_LT(Vec3::distance(player().transform().position(),
                                             heli->transform().position()),
                              3)
                        << "the player rides along";
                    const auto zones =
                        root(c.level).getComponentsInChildren<game::CollissionEnemyInstantiation>();
                    EXPECT_EQ(zones.size(), 2u);
                    for (const auto* zone : zones)
                        EXPECT_TRUE(zone->used()) << zone->gameObject().name();
                }
                EXPECT_TRUE(killUntilEnd(kMissionRun));
                break;
            case Win::Boss: {
                GameObject* boss = root(c.level).findChild(std::string(env1::kBossGroup) + "/" +
                                                           std::string(game::soldier::kBoss));
                GameObject* guard = root(c.level).findChild(env1::kGuards)->child(0);
                ASSERT_TRUE(boss && guard);
                // The gate guard's first sighting calls his group in behind the hall.
                auto* caller = guard->getComponent<game::EnemyAI>();
                auto* spawner = game::InstantiatingEnemies::Instance.get();
                ASSERT_TRUE(caller && spawner);
                ASSERT_TRUE(caller->enemiesInstantiation.InstantiateEnemy);
                const size_t before = listedSoldiers().size();
                spawner->EnemyRef = caller;
                spawner->InstantiateEnemiesFunc();
                seconds(5);
                EXPECT_EQ(listedSoldiers().size(),
                          before + caller->enemiesInstantiation.PositionsOfInstantiation.size());
                Kill::run(*guard, Kill::playerBodyShot(playerStats(), nullptr));
                seconds(2);
                EXPECT_FALSE(ended()) << "a guard is not the boss";
                Kill::run(*boss, Kill::playerBodyShot(playerStats(), nullptr));
                EXPECT_TRUE(until([&] { return ended(); }, 3));
                break;
            }
        }
        EXPECT_TRUE(end().IsGameComplete);
        EXPECT_TRUE(until(
            [&] { return panelShown(missions::kCompleteParent, missions::kGameComplete); }, 10));
        EXPECT_EQ(engine.prefs().getInt(game::pref::completedKey(c.level), 0), 1);
        EXPECT_EQ(engine.prefs().getInt(game::pref::dogKey(2), 0), c.level >= 14 ? 1 : 0)
            << "the third dog comes with mission 14 (and stays)";
    }
}

TEST_F(Env1Mission, EachIsLostByItsBarOrThePlayersDeathReloadsIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("mission " + std::to_string(c.level));
        load(c.level);
        endBriefing(c.level);
        if (c.loss == Loss::Bar) {
            // The attackers' blows on the friendly soldier drain the bar until it is empty.
            ASSERT_TRUE(until([&] { return !listedSoldiers().empty(); }, 8));
            auto* attack = listedSoldiers()[0]->getComponent<game::AttackBehavior>();
            ASSERT_NE(attack, nullptr);
            listedSoldiers()[0]->getComponent<game::EnemyAI>()->MeelePlayerDamaage = false;
            for (int i = 0; i < 11 && !ended(); ++i)
                attack->MeeleDamage();
            EXPECT_TRUE(until([&] { return ended(); }, 2));
            EXPECT_FALSE(end().IsGameComplete);
            EXPECT_TRUE(
                until([&] { return panelShown(missions::kOverParent, missions::kGameOver); }, 6));
        } else {
            // On foot a death fades out and plays the mission again from its start.
            director().gameObject().setName("Before The Death");
            player().ApplyDamage(10000);
            EXPECT_TRUE(until([&] { return engine.find("TempGameManager") != nullptr; }, 4));
            EXPECT_EQ(engine.find("Before The Death"), nullptr);
            EXPECT_TRUE(root(c.level).activeSelf());
        }
        EXPECT_EQ(engine.prefs().getInt(game::pref::completedKey(c.level), 0), 0);
    }
}

// On foot, as with the sniper's rifles, a shot at a soldier that wins the action camera's
// draw becomes the slow bullet: it flies to the soldier, who dies, and the game comes back at
// time scale 1 with the HUD and the controls.
TEST_F(Env1Mission, OnFootAShotThatWinsTheDrawFliesTheSlowBulletToTheSoldier) {
    load(14);
    ASSERT_NO_FATAL_FAILURE(endBriefing(14));
    player().invulnerable = true;
    auto* inv = game::PlayerWeapons::Instance.get();
    ASSERT_NE(inv, nullptr);
    ASSERT_NE(inv->bulletslow.get(), nullptr) << "the rig's inventory has the slow bullet";
    ASSERT_NE(inv->Model_ActionCam.get(), nullptr);
    // A guard stood 10 m ahead of the player, held where it is, and the view tipped onto its
    // chest.
    const std::vector<GameObject*> soldiers = listedSoldiers();
    ASSERT_FALSE(soldiers.empty());
    GameObject& guard = *soldiers.front();
    auto* ai = guard.getComponent<game::EnemyAI>();
    ASSERT_NE(ai, nullptr);
    ai->RunUpdate = false;
    const engine::Transform& eye = inv->NormalCamera->transform();
    Vec3 ahead = eye.forward();
    ahead.y = 0;
    const Vec3 feet = player().transform().position() - Vec3{0, kStanding, 0};
    guard.transform().setPosition(feet + ahead.normalized() * 10);
    seconds(0.5f);
    GameObject* chest = nullptr;
    for (auto* part : guard.getComponentsInChildren<game::Hit_Body>())
        if (part->Chest) chest = &part->gameObject();
    ASSERT_NE(chest, nullptr);
    auto* mouse = engine.findObjectOfType<game::SmoothMouseLook>();
    ASSERT_NE(mouse, nullptr);
    const Vec3 d = chest->transform().position() - eye.position();
    mouse->rotationY = std::atan2(d.y, std::hypot(d.x, d.z)) * engine::mathf::kRad2Deg;
    seconds(1);
    ASSERT_TRUE(inv->CheckingToEnableActionCamOrNot()) << "the centre ray meets the guard";

    engine.log().clear();
    inv->FireProjectile = true;  // the shot wins the draw
    input.press("Fire");
    frames(2);
    ASSERT_TRUE(game::bulletRotation::insctance) << "the slow bullet flies";
    EXPECT_EQ(game::bulletRotation::insctance->Target.get(), &guard);
    EXPECT_TRUE(inv->ActionSlowMotion);
    ASSERT_TRUE(until([] { return !game::bulletRotation::insctance; }, 60)) << "the shot ends";
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1);
    EXPECT_FALSE(inv->ActionSlowMotion);
    EXPECT_TRUE(inv->inputControl->enabled());
    EXPECT_EQ(inv->gameplayGUI->alpha, 1);
    auto* stats = guard.getComponent<game::CharacterStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_LE(stats->health, 0) << "the bullet killed the guard";
    for (const engine::Log::Line& line : engine.log().last(engine::Log::kRingLines))
        EXPECT_EQ(line.level, engine::Log::Level::Info) << line.text;
}

TEST(Env1Map, TheDogStepsPadAndTheStartsLieWhereTheMissionsNeedThem) {
    testing::GameWorld w;
    ASSERT_TRUE(w.scene([](engine::Scene& s) { buildMissionScene(s, env1Def()); }));
    const auto& starts = game::TempGameManager::Instance->PlayerStartingTransform;
    const env::Terrain terrain(env1::terrainShape());
    // The tutorial's dog step, its start and the enemy 8 m beyond: flat at the pad's height.
    for (float dz : {-10.f, 0.f, 8.f, 20.f})
        EXPECT_NEAR(terrain.heightAt(env1::kDogStep.x, env1::kDogStep.y + dz), env1::kGround, 1e-3f)
            << dz;
    EXPECT_NEAR(starts[1]->transform().position().y, env1::kGround, 1e-3f);
    // Nothing of the map stands in the sniper missions' area but the ground.
    GameObject* statics = w.engine.find("Env1/" + std::string(env1::kStatic));
    ASSERT_NE(statics, nullptr);
    std::vector<const GameObject*> parts;
    for (size_t i = 0; i < statics->childCount(); ++i) {
        const GameObject* g = statics->child(i);
        if (g->name() == "Terrain") continue;
        if (g->name() != "Trees") parts.push_back(g);
        for (size_t k = 0; g->name() == "Trees" && k < g->childCount(); ++k)
            parts.push_back(g->child(k));
    }
    EXPECT_GT(parts.size(), 60u);
    for (const GameObject* g : parts) {
        const Vec3 p = g->transform().position();
        EXPECT_FALSE(p.x > env1::kSniperMin.x && p.x < env1::kSniperMax.x &&
                     p.z > env1::kSniperMin.y && p.z < env1::kSniperMax.y)
            << g->name();
    }
}

}  // namespace
}  // namespace content::world
