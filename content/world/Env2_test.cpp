// "Env-2" in process: each of its missions switches on the river town and its root, hands the
// right rig over once the briefing is pressed through, stands it on the ground, and is won and
// lost through the paths the game itself takes (the kill bookkeeping, the melee blows on the
// hostage, the soldiers in the yard, the hide's hit points, rockets on the tanks, the death).
#include "content/world/Env2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "combat/FPSPlayer.h"
#include "combat/ProjectileBlast.h"
#include "content/missions/MissionBriefing.h"
#include "content/sniper/SniperRig.h"
#include "content/testing/GameTest.h"
#include "content/testing/Soldiers.h"
#include "content/world/Env2Missions.h"
#include "content/world/Env2Town.h"
#include "content/world/MissionTable.h"
#include "content/world/Worlds.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/DialogueHandling.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyTankCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/LackFixer.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"

namespace content::world {
namespace {

using content::testing::listedSoldiers;

using engine::GameObject;
using engine::Vec3;
using Kill = game::ReportSoldierKill;

// The limit applies to each briefing line separately, because endBriefing() starts a new wait for
// each one.
constexpr float kBriefingWait = 20;     ///< s at most for the cover and a line to type out
constexpr float kFeetTolerance = 0.3f;  ///< m between the rig's feet and its start

// A test calls load() first, because it sets level_ and director_, which the other helpers read. A
// second load() in the same test sets both anew, so rigs, bars or soldiers taken from the scene
// before it have to be fetched again.
class Env2Run : public content::testing::GameTest {
protected:
    // Returns void because gtest's ASSERT macros need a function without a return value. A failed
    // one ends this helper, and the calling test carries on from there.
    void load(int level) {
        level_ = level;
        // Stored before the scene loads, so that the choice is already in place when the scene's
        // objects start.
        engine.prefs().setInt(game::pref::kLevelSelected, level);
        // Without this reset completed() could be true from an earlier win, as when mission 4 is
        // won and then loaded again to be lost. Level 0 plays no mission and has no key to clear.
        if (level >= 1)  // a run before may have won it
            engine.prefs().setInt(game::pref::completedKey(level), 0);
        registerWorlds(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow("Env-2"));
        director_ = game::TempGameManager::Instance.get();
        ASSERT_NE(director_, nullptr);
    }
    GameObject* root() const { return director_->level(level_); }
    /// Presses next through every line as soon as it shows.
    void endBriefing() {
        auto* d = root()->getComponentInChildren<game::DialogueHandling>();
        ASSERT_NE(d, nullptr);
        frames(1);
        for (size_t i = 0; i < d->Text.size(); ++i) {
            ASSERT_TRUE(until([&] { return d->NextButtonObj->activeInHierarchy(); }, kBriefingWait))
                << "line " << i;
            d->NextButton();
            // Lets the press take effect before the next poll. Polled at once, the button of the
            // line just passed could still be showing and count for the line after it.
            frames(2);
        }
        ASSERT_TRUE(game::TempGameManager::CutsceneOver.get());
    }
    // Gives the stats that kills are credited to. The table row decides which rig to ask, so
    // level_ must be a mission with a row, not 0. On foot the result is null while there is no
    // player instance.
    game::CharacterStats* shooter() const {
        const MissionRow& row = *missionRow(level_);
        if (row.rig == RigKind::Sniper)
            return director_->ControlSniper->getComponent<game::CharacterStats>();
        auto* player = game::FPSPlayer::Instance.get();
        return player ? player->gameObject().getComponent<game::CharacterStats>() : nullptr;
    }
    /// Kills every soldier as it comes, through the bookkeeping, until the count is done.
    bool killEveryWave(float maxSeconds) {
        auto* count = root()->getComponent<game::EnemyCount>();
        // A root without a count gives false at once. Otherwise the kills are repeated on each
        // poll, so soldiers of a later wave are caught as soon as they are listed.
        return count && until(
                            [&] {
                                for (GameObject* g : listedSoldiers())
                                    Kill::run(*g, Kill::timeBomb(shooter()));
                                // An empty soldier list does not end the wait, because the next
                                // wave may still be to come. Only the counter reaching zero or
                                // less does.
                                return count->Counter <= 0;
                            },
                            maxSeconds);
    }
    game::GameOverAndCompleteHandler& end() {
        return *game::GameOverAndCompleteHandler::Instance.get();
    }
    bool completed() {
        // A win must be both shown and saved. Since load() cleared the key, a 1 here was written
        // by this run.
        return end().GameComplete->activeInHierarchy() &&
               engine.prefs().getInt(game::pref::completedKey(level_)) == 1;
    }
    bool over() { return end().GameOver->activeInHierarchy(); }

    int level_ = 0;
    game::TempGameManager* director_ = nullptr;
};

/// The rig the mission is played from, as the table says.
GameObject* playedRig(const game::TempGameManager& d, RigKind kind) {
    return kind == RigKind::Sniper ? d.ControlSniper.get() : d.Control.get();
}

TEST_F(Env2Run, EachMissionSwitchesOnItsRootAndHandsItsRigOverOnTheGround) {
    for (int level : {4, 7, 17, 20}) {
        SCOPED_TRACE("mission " + std::to_string(level));
        load(level);
        const MissionRow& row = *missionRow(level);
        ASSERT_EQ(row.scene, "Env-2");
        EXPECT_TRUE(director_->environment(2)->activeInHierarchy());
        EXPECT_FALSE(director_->environment(1)->activeInHierarchy());
        // Exactly one root may be on: with level 7 the inner loop expects false, true, false,
        // false for 4, 7, 17 and 20.
        for (int other : {4, 7, 17, 20})
            EXPECT_EQ(director_->level(other)->activeInHierarchy(), other == level) << other;
        EXPECT_EQ(root()->name(), levelRootName(level));
        endBriefing();
        GameObject* rig = playedRig(*director_, row.rig);
        GameObject* idle =
            playedRig(*director_, row.rig == RigKind::Sniper ? RigKind::OnFoot : RigKind::Sniper);
        EXPECT_TRUE(rig->activeInHierarchy());
        EXPECT_FALSE(idle->activeInHierarchy());
        // Placed at its start and still standing there a second later: it did not fall.
        const Vec3 start =
            director_->PlayerStartingTransform[size_t(row.start)]->transform().position();
        // A rig without ground under it would drop well past the 0.3 m tolerance in this second,
        // so the wait tests the floor as well as the placing.
        seconds(1);
        const Vec3 feet = rig->transform().position();
        EXPECT_NEAR(feet.x, start.x, kFeetTolerance);
        EXPECT_NEAR(feet.z, start.z, kFeetTolerance);
        EXPECT_NEAR(feet.y, start.y, kFeetTolerance);
        if (row.rig == RigKind::OnFoot) {
            // The culling keeps the near trees, hides the far ones, leaves "Static" alone.
            GameObject* fixer = root()->findChild("LackFixer");
            ASSERT_NE(fixer, nullptr);
            // Counted so that the loop cannot pass with all props on one side of the limit. Both
            // counts must end above zero, which shows that hiding and keeping were both exercised.
            int near = 0, far = 0;
            for (const auto& entry : fixer->getComponent<game::LackFixer>()->CombineObjs) {
                const bool shown = entry->getComponent<engine::MeshRenderer>()->enabled();
                const Vec3 p = entry->transform().position();
                // The direct parent decides: an object right under "Static" must be shown at any
                // distance, and the others follow the distance rule.
                if (entry->parent()->name() == env2::kStatic) {
                    EXPECT_TRUE(shown) << entry->name();
                } else {
                    // The distance is taken from the rig's feet and compared strictly, so a prop
                    // at 89 m must be shown and one at exactly 90 m hidden.
                    EXPECT_EQ(shown, Vec3::distance(p, feet) < 90) << entry->name();
                    (shown ? near : far) += 1;
                }
            }
            EXPECT_GT(near, 0);
            EXPECT_GT(far, 0);
        }
    }
}

/// The walking mesh's path from `from` to `to`: complete and ending there; its corners.
std::vector<Vec3> walk(engine::Engine& e, const Vec3& from, const Vec3& to) {
    // Each failure gives an empty list: no nav system, no path, a partial path, or a last corner
    // more than 0.5 m from the target. Callers therefore only need to test for empty.
    engine::NavMeshPath path;
    auto* nav = e.system<engine::NavWorld>();
    if (!nav || !nav->calculatePath(from, to, path) ||
        path.status() != engine::NavPathStatus::Complete || path.corners().empty() ||
        Vec3::distance(path.corners().back(), to) > 0.5f)
        return {};
    return path.corners();
}

TEST_F(Env2Run, EverySpawnPointIsOnTheGroundAndReachesItsMissionsStart) {
    load(4);  // every root is built, whichever mission plays
    for (int level : {4, 7, 17, 20}) {
        SCOPED_TRACE("mission " + std::to_string(level));
        GameObject* points =
            director_->level(level)->findChild("Spawn Points " + std::to_string(level));
        ASSERT_NE(points, nullptr);
        // Without this check a root with no points would pass the loop below unexamined.
        ASSERT_GT(points->childCount(), 0u);
        const Vec3 start = director_->PlayerStartingTransform[size_t(missionRow(level)->start)]
                               ->transform()
                               .position();
        for (size_t i = 0; i < points->childCount(); ++i) {
            const GameObject& point = *points->child(i);
            const Vec3 p = point.transform().position();
            const auto onMesh = engine.system<engine::NavWorld>()->samplePosition(p, 1);
            // Must hold before the position is read on the next line. A hit alone proves little
            // about height, so that is compared separately.
            ASSERT_TRUE(onMesh) << point.name();
            EXPECT_NEAR(onMesh->position.y, p.y, 0.5f) << point.name();  // the mesh's own detail
            EXPECT_FALSE(walk(engine, p, start).empty()) << point.name();
        }
    }
    // The hide is within the soldiers' 50 m of the point they come for.
    EXPECT_LT((env2::kStart17.at - env2::kPoint17).length(), 50.f);
}

TEST_F(Env2Run, EveryStartAndPositionThisMapPlacesLiesOnWalkableGround) {
    load(0);  // no mission: the frame alone
    auto* nav = engine.system<engine::NavWorld>();
    // A failed ASSERT leaves only this lambda, so the remaining places are still checked and one
    // run reports all the bad ones.
    const auto onGround = [&](const Vec3& p, const std::string& what) {
        const auto hit = nav->samplePosition(p, 1);
        ASSERT_TRUE(hit) << what;
        EXPECT_NEAR(hit->position.y, p.y, 0.5f) << what;
    };
    for (int i = 0; i < kStartTransforms; ++i)
        if (i != 4 && i != 8 && i != 12 && i != 18)  // the east missions place theirs
            onGround(director_->PlayerStartingTransform[size_t(i)]->transform().position(),
                     "start " + std::to_string(i));
    // Begins at kStartTransforms because the loop above covers the indices below it.
    for (size_t i = kStartTransforms; i < director_->Player_Positions_AcordToLevel.size(); ++i)
        onGround(director_->Player_Positions_AcordToLevel[i], "position " + std::to_string(i));
}

TEST_F(Env2Run, TheBridgesCarryTheWayAcrossTheRiver) {
    load(20);
    for (float z : {env2::kSouthBridgeZ, env2::kNorthBridgeZ}) {
        SCOPED_TRACE("bridge at z " + std::to_string(int(z)));
        // Both ends lie 6 m back from the river side of their town, one on each bank, so a path
        // between them has to cross the water.
        const Vec3 west{env2::kWestTown.x1 - 6, 0, z}, east{env2::kEastTown.x0 + 6, 0, z};
        const std::vector<Vec3> corners = walk(engine, west, east);
        ASSERT_FALSE(corners.empty());
        // A complete path could also lead down through the bed. The decks lie about level with the
        // banks, so a corner at -0.5 m or lower means the route left the bridge.
        for (const Vec3& c : corners)
            EXPECT_GT(c.y, -0.5f) << "down in the river bed at x " << c.x;
    }
}

TEST_F(Env2Run, Mission4IsWonByKillingEveryWaveAndLostByTheBlowsOnTheHostage) {
    load(4);
    endBriefing();
    ASSERT_TRUE(killEveryWave(20));
    EXPECT_TRUE(until([&] { return completed(); }, 6));

    // Loading again starts the mission afresh and clears the saved win, which the last check of
    // this test relies on.
    load(4);
    endBriefing();
    // A knife fighter's blows, as its clip's event lands them.
    game::AttackBehavior* blows = nullptr;
    // Waits for a soldier flagged MeeleEnemy to be listed. The loop does not stop at the first, so
    // with several the last one in the list is used.
    ASSERT_TRUE(until(
        [&] {
            for (GameObject* g : listedSoldiers())
                if (g->getComponent<game::EnemyAI>()->MeeleEnemy)
                    blows = g->getComponent<game::AttackBehavior>();
            return blows != nullptr;
        },
        8));
    // Ten blows are the upper limit. The loop stops as soon as the mission is over, so no blow
    // lands after the loss is shown.
    for (int i = 0; i < 10 && !over(); ++i)
        blows->MeeleDamage();
    EXPECT_TRUE(until([&] { return over(); }, 2));
    EXPECT_EQ(engine.prefs().getInt(game::pref::completedKey(4)), 0);
}

TEST_F(Env2Run, Mission7IsWonByKillingEveryWaveAndLostWhenTheSoldiersReachThePoint) {
    load(7);
    endBriefing();
    ASSERT_TRUE(killEveryWave(20));
    EXPECT_TRUE(until([&] { return completed(); }, 6));

    load(7);
    endBriefing();
    auto* bar = game::BarForCompletingAndOverGame::Instance.get();
    // No soldier is killed in this run, so they are free to walk to the point and fill the bar
    // within the 40 s.
    ASSERT_TRUE(until([&] { return over(); }, 40));
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->image()->fillAmount, 1.0f) << "the soldiers in the yard filled the bar";
}

TEST_F(Env2Run, Mission17IsWonFromTheHideAndLostWithItsHitPoints) {
    load(17);
    endBriefing();
    ASSERT_TRUE(killEveryWave(20));
    EXPECT_TRUE(until([&] { return completed(); }, 6));

    load(17);
    endBriefing();
    auto* hide = director_->ControlSniper->getComponent<game::DamageManager>();
    ASSERT_NE(hide, nullptr);
    // One hit worth the rig's full hit points uses them up at once, so the loss does not depend on
    // soldiers hitting the hide.
    hide->ApplyDamage(sniper::kRigHitPoints);
    EXPECT_TRUE(until([&] { return over(); }, 2));
}

TEST_F(Env2Run, Mission20IsWonByRocketsOnBothTanksAndADeathReloadsIt) {
    load(20);
    endBriefing();
    // The tanks are looked at only once the first soldiers are listed, when the mission is under
    // way.
    ASSERT_TRUE(until([] { return !listedSoldiers().empty(); }, 8));
    GameObject* tanks = root()->findChild("Tanks");
    ASSERT_NE(tanks, nullptr);
    ASSERT_TRUE(tanks->activeInHierarchy());
    ASSERT_EQ(game::EnemyTankCount::TankCount.get(), env2::kTanks20);
    EXPECT_EQ(root()->findChild("Guns")->activeInHierarchy(), true);
    // A rocket's blast at each tank, as the launcher's projectile makes it.
    std::vector<Vec3> at;
    // The positions are copied before the first blast, so that a tank destroyed or moved by it
    // cannot upset the walk over the children. Each is raised 1.2 m from the tank's origin.
    for (size_t i = 0; i < tanks->childCount(); ++i)
        at.push_back(tanks->child(i)->transform().position() + Vec3{0, 1.2f, 0});
    for (const Vec3& p : at) {
        GameObject& rocket = engine.activeScene()->create("Rocket");
        rocket.transform().setPosition(p);
        // The blast runs from a bare object with its own stats, so no launcher, flight or
        // collision is needed to set it off at the chosen spot.
        auto& probe = rocket.addComponent<game::CharacterStats>();
        bool warned = false;
        game::ProjectileBlast::run(
            probe,
            {.kind = game::ProjectileBlast::Kind::Rocket, .explosionDamage = 1000, .radius = 4},
            warned);
    }
    // No frame runs between the blasts and this check, so both tanks must be counted out within
    // the two calls.
    EXPECT_EQ(game::EnemyTankCount::TankCount.get(), 0);
    EXPECT_TRUE(until([&] { return completed(); }, 8));

    load(20);
    endBriefing();
    auto* player = game::FPSPlayer::Instance.get();
    ASSERT_NE(player, nullptr);
    player->ApplyDamage(100000);
    // Makes sure the death happened. Otherwise the wait below would succeed at once on a player
    // who had stayed alive.
    ASSERT_TRUE(player->isDead());
    EXPECT_TRUE(until(
        [] {
            // The instance is read afresh on each poll, because the reload replaces the player and
            // the pointer taken above must not be used after it. It may be null while the scene
            // changes.
            auto* p = game::FPSPlayer::Instance.get();
            return p && !p->isDead();
        },
        8))
        << "the death fades and reloads the mission";
    EXPECT_FALSE(over()) << "on foot a death reloads; it shows no over panel";
}

}  // namespace
}  // namespace content::world
