// The environment scenes' frame over every mission number: the director switches on the
// mission's environment and root and places the row's rig at its start on the ground; missions
// 21 to 30 stand at their positions at once with unassigned roots; a number outside 1 to 30
// plays nothing and a number of another scene finds placeholders and open ground.
#include "content/world/MissionScene.h"

#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/rig/RigNames.h"
#include "content/testing/GameTest.h"
#include "content/world/MissionTable.h"
#include "content/world/Worlds.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/physics/PhysicsWorld.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace content::world {
namespace {

using engine::GameObject;
using engine::Vec3;
using Director = game::TempGameManager;

// Loads an environment scene for a chosen mission and gives the tests the director's rigs, starts
// and ground heights. The accessors dereference the director, so load() has to come first.
class WorldRun : public content::testing::GameTest {
protected:
    void load(std::string_view scene, int level) {
        // The mission number goes into the preferences before the scene loads, because the
        // director takes its mission from there while the scene comes up.
        engine.prefs().setInt(game::pref::kLevelSelected, level);
        registerWorlds(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(std::string(scene)));
        ASSERT_NE(Director::Instance.get(), nullptr);
    }
    Director& director() const { return *Director::Instance.get(); }
    GameObject& control() const { return *director().Control; }
    GameObject& sniper() const { return *director().ControlSniper; }
    Vec3 start(int i) const {
        return director().PlayerStartingTransform[size_t(i)]->transform().position();
    }
    /// The lowest point of the on-foot rig's capsule above the ground under it.
    float aboveGround(const GameObject& player) const {
        // The rig's origin is the capsule's centre, 1 m above its lowest point: at y 3 over ground
        // at 2 the result is 0.
        const Vec3 p = player.transform().position();
        return p.y - 1 - groundUnder(p);
    }
    float groundUnder(const Vec3& p) const {
        // Layer 0 holds the ground and the buildings, not the rigs; from 1 m up, under a
        // hide's roof.
        const auto hit =
            engine.system<engine::PhysicsWorld>()->raycast(p + Vec3{0, 1, 0}, Vec3::down(), 50, 1u);
        return hit ? hit->point.y : -1e9f;
    }
};

class StoryMission : public WorldRun, public ::testing::WithParamInterface<int> {};

TEST_P(StoryMission, ItsEnvironmentAndRootComeOnAndItsRigStandsAtItsStart) {
    const MissionRow& row = *missionRow(GetParam());
    load(row.scene, row.level);
    // The loop covers the placeholders too: for mission 1 `Env1` must be on and `Env2` to `Env6`
    // off.
    for (int e = 1; e <= 6; ++e)
        EXPECT_EQ(director().environment(e)->activeSelf(), e == row.environment) << "Env" << e;
    ASSERT_NE(director().level(row.level), nullptr);
    EXPECT_TRUE(director().level(row.level)->activeSelf());
    // Missions 21 to 30 are checked right after the load; these get time to run first, mission 10
    // a second more, before the rig is compared with its start.
    seconds(row.level == 10 ? 2.3f : 1.3f);
    const bool onFoot = row.rig == RigKind::OnFoot;
    EXPECT_EQ(control().activeSelf(), onFoot);
    GameObject& placed = onFoot ? control() : sniper();
    EXPECT_LT((placed.transform().position() - start(row.start)).length(), 0.05f)
        << "at PlayerStartingTransform_" << row.start;
    EXPECT_NEAR(start(row.start).y, groundUnder(start(row.start)), 0.05f)
        << "the start is on the ground";
    if (onFoot) {
        GameObject* player = control().findChild(rig::kPlayer);
        ASSERT_NE(player, nullptr);
        // Two more seconds give gravity time to pull the rig through a gap in the ground; 0.3 m of
        // sinking is tolerated.
        seconds(2);
        EXPECT_GT(aboveGround(*player), -0.3f) << "the rig did not fall through";
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, StoryMission, ::testing::Range(1, kStoryMissions + 1));

class LaterMission : public WorldRun, public ::testing::WithParamInterface<int> {};

TEST_P(LaterMission, StandsAtItsPositionAtOnceWithNoRoot) {
    const int n = GetParam();
    const int env = laterMissionEnvironment(n);
    // Environments 4 to 6 are loaded through Env-1, where they are empty objects: mission 22 maps
    // to 4, loads Env-1 and must switch on the placeholder `Env4`.
    load(env == 2 ? "Env-2" : env == 3 ? "Env-3" : "Env-1", n);
    EXPECT_TRUE(director().environment(env)->activeSelf());
    EXPECT_EQ(director().level(n), nullptr);
    // Entry n - 1 belongs to mission n, so 21 reads entry 20. No time runs in between: the
    // placement has to happen during the load.
    const Vec3 at = director().Player_Positions_AcordToLevel[size_t(n - 1)];
    EXPECT_LT((control().transform().position() - at).length(), 0.05f);
    EXPECT_NEAR(at.y, groundUnder(at), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Missions, LaterMission,
                         ::testing::Range(kStoryMissions + 1, kAllMissions + 1));

TEST_F(WorldRun, ANumberOutsideTheMissionsPlaysNothing) {
    load("Env-2", 31);
    seconds(1.5f);
    // Roots of other scenes' missions exist as empty objects as well, so all twenty can be asked.
    for (int n = 1; n <= kStoryMissions; ++n)
        EXPECT_FALSE(director().level(n)->activeSelf()) << n;
    EXPECT_TRUE(control().activeSelf()) << "the rig stands as built";
    GameObject* player = control().findChild(rig::kPlayer);
    ASSERT_NE(player, nullptr);
    EXPECT_GT(aboveGround(*player), -0.3f);
}

TEST_F(WorldRun, AnotherScenesNumberFindsPlaceholdersAndGround) {
    load("Env-1", 4);  // an Env-2 mission
    EXPECT_TRUE(director().environment(2)->activeSelf());
    EXPECT_EQ(director().environment(2)->childCount(), 0u);
    EXPECT_EQ(director().level(4)->childCount(), 0u);
    seconds(3.3f);
    // Start 7 is mission 4's entry in the table; no Env-1 mission uses it, so here it is a spare
    // on open ground.
    EXPECT_LT((control().transform().position() - start(7)).length(), 0.05f);
    GameObject* player = control().findChild(rig::kPlayer);
    ASSERT_NE(player, nullptr);
    EXPECT_GT(aboveGround(*player), -0.3f);
}

TEST_F(WorldRun, LevelSelectionIsTheMenuOpenOnItsStageScreen) {
    // The whole game's scenes are registered, since LevelSelection is the menu and not one of the
    // three environment scenes.
    content::registerScenes(engine.scenes());
    ASSERT_TRUE(engine.loadSceneNow(game::scene::kLevelSelection));
    frames(2);
    EXPECT_EQ(engine.prefs().getInt(game::pref::kPanelNumber), 4);
    GameObject* stages = engine.find("Canvas/LevelSelection");
    ASSERT_NE(stages, nullptr);
    EXPECT_TRUE(stages->activeInHierarchy());
}

}  // namespace
}  // namespace content::world
