// "MissionYard" in process: each mission number switches on its patch and root and places the
// rig at its start transform in time; missions 21 to 30 take the positions list at once; the
// root's wave comes from around its bomb after the briefing; the yard's small components.
#include "content/missions/MissionYard.h"

#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/missions/MissionBriefing.h"
#include "content/testing/GameTest.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "missions/DialogueHandling.h"
#include "missions/TempGameManager.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace content::missions {
namespace {

/// s: the briefing's cover and its first line typed out (0.1 s a letter).
constexpr float kBriefingTyped = 15;

using engine::GameObject;
using engine::Vec3;

// Fixture for the yard tests. Call load() first: the helpers below dereference the director's
// static Instance, which exists only once a scene holding it has been built.
class MissionYardRun : public content::testing::GameTest {
protected:
    // The level is stored before the scene loads, because the tests read the director's choice of
    // patch and root straight after this returns. It returns void because gtest's ASSERT macros
    // need that.
    void load(int level) {
        engine.prefs().setInt(game::pref::kLevelSelected, level);
        registerMissionYard(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(kMissionYard));
    }
    // In this scene Control is the rig's prefab root, not the player object inside it, so
    // distances are measured from that root.
    GameObject& control() const { return *game::TempGameManager::Instance->Control; }
    float distanceTo(const Vec3& at) const {
        return (control().transform().position() - at).length();
    }
};

// Expected values are written out by hand, so a change in the director's own mission table shows
// up as a failure here.
struct YardCase {
    int level;
    int env;      ///< the patch switched on
    float delay;  ///< s until the placement
};

// WithParamInterface adds only the parameter, since the fixture already brings in the gtest test
// base that TestWithParam would add again.
class YardPlacement : public MissionYardRun, public ::testing::WithParamInterface<YardCase> {};

TEST_P(YardPlacement, TheRigStandsAtItsStartAfterTheDelay) {
    const YardCase& c = GetParam();
    const YardMission* row = yardMission(c.level);
    ASSERT_NE(row, nullptr);
    load(c.level);
    // Checks all six patches, so a second one left on fails too.
    for (int e = 1; e <= kEnvironments; ++e)
        EXPECT_EQ(game::TempGameManager::Instance->environment(e)->activeSelf(), e == c.env) << e;
    EXPECT_TRUE(engine.find(yardRootName(c.level))->activeSelf());
    EXPECT_EQ(control().parent(), nullptr) << "lifted out of " << kRigs;
    // Samples 0.1 s before the delay and then 0.2 s after it. Mission 2 should go from the origin
    // to (3, 0, 20), about 20 m, far beyond either tolerance.
    seconds(c.delay - 0.1f);
    EXPECT_LT(distanceTo({0, 0, 0}), 0.5f) << "still at the origin";
    seconds(0.3f);
    EXPECT_LT(distanceTo(startTransformAt(row->start)), 0.05f);
    EXPECT_NEAR((control().transform().forward() - Vec3{0, 0, 1}).length(), 0, 1e-3f);
}

// Mission 10 uses start 10, x = 30 m; the others use their number less one, so mission 20 stands
// at start 19, x = 57 m.
INSTANTIATE_TEST_SUITE_P(Missions, YardPlacement,
                         ::testing::Values(YardCase{2, 1, 1}, YardCase{6, 3, 1}, YardCase{10, 1, 2},
                                           YardCase{14, 1, 1}, YardCase{20, 2, 1}));

TEST_F(MissionYardRun, MissionTwentyThreeStandsAtItsPositionAtOnce) {
    load(23);
    EXPECT_TRUE(game::TempGameManager::Instance->environment(6)->activeSelf());
    // No frame is run after the load, so the placement must happen within it. Entry 22 is (66, 0,
    // -20).
    EXPECT_LT(distanceTo(positionAt(22)), 0.05f);
    EXPECT_FLOAT_EQ(game::EnemyAI::ActiveRange, game::TempGameManager::kActiveRange);
}

TEST_F(MissionYardRun, MissionFiveHasNoRootAndStillGetsItsPatch) {
    load(5);
    EXPECT_EQ(game::TempGameManager::Instance->Level_5.get(), nullptr);
    EXPECT_TRUE(game::TempGameManager::Instance->environment(2)->activeSelf());
}

TEST_F(MissionYardRun, TheWaveComesFromAroundTheBombAfterTheBriefing) {
    load(14);
    frames(2);
    GameObject* zoom = engine.find(yardRootName(14))->findChild("zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->activeSelf()) << "Level14 hides it";
    const std::string next =
        yardRootName(14) + "/" + kBriefingCanvas + "/Briefing/Dialogue/Panel/" + kNextButton;
    // The briefing line has 52 characters, about 5.2 s at 0.1 s each, so the limit leaves room for
    // the cover.
    ASSERT_TRUE(until([&] { return engine.find(next) && engine.find(next)->activeInHierarchy(); },
                      kBriefingTyped));
    // One call is enough because the briefing has a single line.
    engine.find(yardRootName(14))->getComponentInChildren<game::DialogueHandling>()->NextButton();
    ASSERT_TRUE(until(
        [] {
            // The manager may not exist yet while polling, hence the null test before its list is
            // read.
            return game::EnemiesManager::instance &&
                   game::EnemiesManager::instance->AllEnemies.size() == 3;
        },
        5));
    // For mission 14 this is (39, 0, 45). The spawn points lie at most about 2.2 m from it, so 4 m
    // allows for some walking before the check.
    const Vec3 bomb = bombAt(*yardMission(14));
    for (const auto& ai : game::EnemiesManager::instance->AllEnemies)
        EXPECT_LT((ai->transform().position() - bomb).length(), 4) << "around the bomb";
}

TEST_F(MissionYardRun, FarCratesAreCulledAndStaticOnesKept) {
    load(2);
    seconds(1.2f);  // the rig at start 1, (3, 0, 20)
    int drawn = 0, hidden = 0;
    // If the culling object is gone the list is empty, and the total of 12 below fails instead of
    // passing unculled crates.
    for (auto* mr : engine.find(kLackFixerObj)
                        ? engine.findObjectsOfType<engine::MeshRenderer>(true)
                        : std::vector<engine::MeshRenderer*>{})
        if (mr->gameObject().name() == "Crate") (mr->enabled() ? drawn : hidden)++;
    EXPECT_EQ(drawn + hidden, 12);
    EXPECT_GT(hidden, 0);
    // Crates 0, 4 and 8 are the static ones. Crate 8 stands in the far row, about 100 m from the
    // rig, so it shows that the exemption works.
    for (size_t i = 0; i < engine.find(kStaticProps)->childCount(); ++i)
        EXPECT_TRUE(
            engine.find(kStaticProps)->child(i)->getComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(MissionYardRun, TheMenusFirstStageOpensTheYardRegisteredAsTheFirstMissionScene) {
    content::registerScenes(engine.scenes());
    // The yard's builder goes in under the first mission's scene name, so the menu's own launch
    // opens it. load() is not used, as the menu must store the level itself.
    engine.scenes().add(std::string(game::scene::kEnv1), buildMissionYard);
    engine.prefs().setInt(game::pref::kPanelNumber, 4);  // open on the stage screen
    engine.prefs().setInt(game::pref::kLocale, 10);      // English
    ASSERT_TRUE(engine.loadSceneNow(game::scene::kMainMenu));
    seconds(1);
    ASSERT_TRUE(engine.tap("SelectButton"));  // stage 1's launch
    seconds(2.5f);
    ASSERT_TRUE(engine.tap("SelectButtonObj"));  // the primary weapon
    // Both weapon screens name their button alike, so this wait lets the second one open before
    // the next tap.
    seconds(1.5f);
    ASSERT_TRUE(engine.tap("SelectButtonObj"));  // the secondary weapon
    seconds(3);
    ASSERT_TRUE(engine.tap("DogSelection.SelectButton"));
    ASSERT_TRUE(until([&] { return engine.activeSceneName() == game::scene::kEnv1; }, 20));
    frames(1);
    EXPECT_EQ(engine.prefs().getInt(game::pref::kLevelSelected), 1);
    ASSERT_NE(game::TempGameManager::Instance.get(), nullptr);
    EXPECT_TRUE(game::TempGameManager::Instance->environment(1)->activeSelf());
    // Mission 1 has no kill-all row, so this is the empty root made by the yard's director(),
    // created switched off.
    EXPECT_TRUE(game::TempGameManager::Instance->Level_1->activeSelf());
    EXPECT_FALSE(control().activeSelf()) << "mission 1 plays from its root: both rigs off";
}

}  // namespace
}  // namespace content::missions
