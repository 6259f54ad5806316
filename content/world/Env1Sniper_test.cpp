// "Env-1"'s sniper missions 1, 11 and 16 in process: the sniper rig stands in its hide on the
// ground once the briefing ends, with the markers following its camera; each mission is won
// through the kill bookkeeping (and, in 11, the scientist's and the officer's objective
// points) and lost through the hide's hit points or, in 16, the friendly soldier's bar.
#include "content/world/Env1Sniper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "combat/Gun.h"
#include "content/testing/GameTest.h"
#include "content/world/MissionTable.h"
#include "content/world/Worlds.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/MarkerHud.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/DialogueHandling.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/MissionNames.h"
#include "missions/PointCollision.h"
#include "missions/TempGameManager.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace content::world::env1sniper {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Director = game::TempGameManager;

constexpr float kBriefingTyped = 20;  ///< s: the cover and the first line typed out
constexpr float kWaveWait = 12;       ///< s: the controller's 3 s and a wave's spawns

enum class Win { KillAll, Objectives };
enum class Loss { HitPoints, Bar };

struct Case {
    int level;
    Vec2 hide;
    Win win;
    Loss loss;
    const char* target;  ///< the controller's target's name; null: none
    bool timer;          ///< the mission timer shows after the briefing
};
const Case kCases[] = {
    {1, kHideA, Win::KillAll, Loss::HitPoints, nullptr, true},
    {11, kHideB, Win::Objectives, Loss::HitPoints, nullptr, false},
    {16, kHideA, Win::KillAll, Loss::Bar, "Soldier (Player) (1)", true},
};

class SniperMission : public content::testing::GameTest,
                      public ::testing::WithParamInterface<Case> {
protected:
    void load() {
        engine.prefs().setInt(game::pref::kLevelSelected, GetParam().level);
        registerWorlds(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(game::scene::kEnv1));
        ASSERT_NE(director(), nullptr);
    }
    static Director* director() { return Director::Instance.get(); }
    GameObject& root() const { return *director()->level(GetParam().level); }
    GameObject& sniper() const { return *director()->ControlSniper; }
    /// The running kill-all controller (mission 11's wakes with the scientist's shot).
    game::KillAllEnemies_EnemiesInstantiatingMission& controller() const {
        return *root().getComponentInChildren<game::KillAllEnemies_EnemiesInstantiatingMission>(
            true);
    }
    /// Presses next on each line as its control shows, then past the last one.
    void endBriefing() {
        auto* briefing = root().getComponentInChildren<game::DialogueHandling>(true);
        ASSERT_NE(briefing, nullptr);
        frames(1);
        ASSERT_TRUE(
            until([&] { return briefing->NextButtonObj->activeInHierarchy(); }, kBriefingTyped));
        for (size_t line = 0; line < briefing->Text.size(); ++line) {
            briefing->NextButton();
            frames(2);
        }
        ASSERT_TRUE(Director::CutsceneOver.get());
    }
    static std::vector<GameObject*> soldiers() {
        std::vector<GameObject*> out;
        if (auto* m = game::EnemiesManager::instance.get())
            for (const auto& ai : m->AllEnemies)
                if (ai && !ai->PlayerSoldier && ai->gameObject().activeInHierarchy())
                    out.push_back(&ai->gameObject());
        return out;
    }
    /// Kills `g` as the sniper's head shot does.
    void kill(GameObject& g) {
        auto* stats = sniper().getComponent<game::CharacterStats>();
        if (auto* c = g.getComponent<game::CharacterStats>()) c->health = 0;
        game::ReportSoldierKill::run(g, game::ReportSoldierKill::playerHeadShot(stats, &g));
    }
    void killAll() {
        for (GameObject* g : soldiers())
            kill(*g);
        frames(2);
    }
    /// Clears the waves one after the other: the next comes once the field is empty.
    void clearWaves(size_t from = 0) {
        auto& c = controller();
        for (size_t i = from; i < c.enemiesInstantiation.size(); ++i) {
            ASSERT_TRUE(until([&] { return c.Index == int(i) + 1 && !c.spawning(); }, kWaveWait))
                << "wave " << i;
            EXPECT_EQ(soldiers().size(), c.enemiesInstantiation[i].PositionsOfInstantiation.size());
            killAll();
        }
    }
    /// The height of the terrain's mesh at (x, z), under whatever stands on it.
    float terrainHeight(const Vec2& at) {
        const auto hits =
            engine.system<engine::PhysicsWorld>()->raycastAll({at.x, 200, at.y}, {0, -1, 0}, 1000);
        for (const auto& hit : hits)
            if (hit.gameObject && hit.gameObject->name().starts_with("Chunk")) return hit.point.y;
        ADD_FAILURE() << "no terrain under " << at.x << ", " << at.y;
        return 0;
    }
    game::GameOverAndCompleteHandler& end() const {
        return *game::GameOverAndCompleteHandler::Instance.get();
    }
    bool completed() {
        return end().GameComplete->activeInHierarchy() &&
               engine.prefs().getInt(game::pref::completedKey(GetParam().level)) == 1;
    }
    bool over() const { return end().GameOver->activeInHierarchy(); }
};

TEST_P(SniperMission, TheHideHoldsTheRigOnTheGroundAfterTheBriefing) {
    const Case& c = GetParam();
    const MissionRow* row = missionRow(c.level);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rig, RigKind::Sniper);
    load();
    EXPECT_TRUE(director()->environment(1)->activeSelf());
    EXPECT_TRUE(root().activeSelf());
    EXPECT_EQ(root().name(), levelRootName(c.level));
    EXPECT_EQ(root().parent(), nullptr);
    ASSERT_TRUE(controller().TargetOtherThenPlayer || !c.target);
    if (c.target) {
        EXPECT_EQ(controller().TargetOtherThenPlayer->name(), c.target);
        EXPECT_TRUE(controller().BarGameOverAndComplete);
    }
    endBriefing();
    EXPECT_TRUE(sniper().activeInHierarchy()) << "the briefing's end shows the sniper rig";
    EXPECT_FALSE(director()->Control->activeInHierarchy());
    // Mission 11's fight waits for the scientist's shot.
    EXPECT_EQ(controller().isActiveAndEnabled(), c.win == Win::KillAll);
    EXPECT_EQ(controller().Timer && controller().Timer->activeInHierarchy(), c.timer);
    seconds(1);

    const Vec3 start =
        director()->PlayerStartingTransform[size_t(row->start)]->transform().position();
    const Vec3 feet = sniper().transform().position();
    const float ground = terrainHeight(c.hide);
    EXPECT_NEAR(start.x, c.hide.x, 1e-3f);
    EXPECT_NEAR(start.z, c.hide.y, 1e-3f);
    EXPECT_NEAR(start.y, ground, 0.02f) << "the start on the ground";
    EXPECT_NEAR((feet - start).length(), 0, 0.1f) << "the rig in its hide";
    EXPECT_NEAR((sniper().transform().forward() - Vec3{0, 0, 1}).length(), 0, 1e-2f)
        << "looking down on the farm";
    seconds(2);
    EXPECT_NEAR(sniper().transform().position().y, feet.y, 0.05f) << "the rig does not fall";

    // The marker HUD draws as the sniper's scope camera sees: the one handed to it, or the
    // main camera it falls back on.
    auto* hud = engine.findObjectOfType<engine::MarkerHud>();
    ASSERT_NE(hud, nullptr);
    engine::Camera* cam = hud->playerCamera && hud->playerCamera->isActiveAndEnabled()
                              ? hud->playerCamera.get()
                              : engine::Camera::main(engine);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->gameObject().isChildOf(sniper())) << cam->gameObject().name();
}

TEST_P(SniperMission, IsWonThroughTheKillBookkeeping) {
    const Case& c = GetParam();
    load();
    endBriefing();
    if (c.win == Win::Objectives) {
        // Nothing moves until the scientist is shot; his shot starts the officer's fight.
        GameObject* sci = root().findChild(std::string(game::object::kScientist));
        ASSERT_NE(sci, nullptr);
        seconds(5);
        EXPECT_TRUE(soldiers().empty());
        // A bullet of the sniper's rifle from the hide into his chest.
        auto* rifle = sniper().getComponentInChildren<game::Gun>();
        ASSERT_TRUE(rifle && rifle->Bullets);
        const Vec3 eye = sniper().transform().position() + Vec3{0, 1.7f, 0};
        const Vec3 chest = sci->transform().position() + Vec3{0, 1.3f, 0};
        engine.instantiate(*rifle->Bullets, eye, engine::Quat::lookRotation(chest - eye));
        ASSERT_TRUE(until([&] { return controller().isActiveAndEnabled(); }, 1))
            << "the shot reports the scientist";
        // The officer leads the first wave: while he stands, the mission goes on.
        ASSERT_TRUE(
            until([&] { return soldiers().size() == 3 && !controller().spawning(); }, kWaveWait));
        GameObject* officer = nullptr;
        for (GameObject* g : soldiers())
            if (g->getComponent<game::CharacterStats>()->MainObjective) officer = g;
        ASSERT_NE(officer, nullptr);
        EXPECT_EQ(officer->name().rfind("Officer", 0), 0u) << officer->name();
        for (GameObject* g : soldiers())
            if (g != officer) kill(*g);
        seconds(4);
        EXPECT_EQ(soldiers().size(), 1u) << "the next wave waits for the officer";
        EXPECT_FALSE(completed());
        kill(*officer);
        frames(2);
    }
    clearWaves(c.win == Win::Objectives ? 1 : 0);
    killAll();
    EXPECT_TRUE(until([&] { return completed(); }, 8));
    EXPECT_FALSE(over());
}

TEST_P(SniperMission, IsLostThroughItsLossPath) {
    const Case& c = GetParam();
    load();
    endBriefing();
    if (c.loss == Loss::HitPoints) {
        auto* damage = sniper().getComponent<game::DamageManager>();
        ASSERT_NE(damage, nullptr);
        const game::PlayerSide* side = game::PlayerSide::of(engine);
        ASSERT_TRUE(side && side->hurtSniper);
        // The soldiers' shots on the hide, as they land.
        for (int i = 0; i < 2000 && !damage->died(); ++i)
            side->hurtSniper(sniper(), game::AttackBehavior::kPlayerDamage);
        EXPECT_TRUE(damage->died());
    } else {
        ASSERT_TRUE(until([&] { return !soldiers().empty(); }, kWaveWait));
        auto* blows = soldiers().front()->getComponent<game::AttackBehavior>();
        ASSERT_NE(blows, nullptr);
        auto* bar = game::BarForCompletingAndOverGame::Instance.get();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->gameObject().activeInHierarchy());
        // The knife men's blows on the friendly soldier drain the bar.
        for (int i = 0; i < 20 && bar->image()->fillAmount > 0; ++i)
            blows->MeeleDamage();
    }
    EXPECT_TRUE(until([&] { return over(); }, 5));
    EXPECT_FALSE(completed());
}

INSTANTIATE_TEST_SUITE_P(Missions, SniperMission, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             return "Mission" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace content::world::env1sniper
