// The level director's least: at wake it registers, clears the briefing-over flag and switches
// on the mission root of "LevelSelected".
#include "missions/TempGameManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

class DirectorTest : public content::testing::GameTest,
                     public ::testing::WithParamInterface<int> {};

TEST_P(DirectorTest, SwitchesOnOnlyTheRootOfTheMissionNumber) {
    const int mission = GetParam();
    engine.prefs().setInt("LevelSelected", mission);
    TempGameManager::CutsceneOver = true;
    TempGameManager* director = nullptr;
    std::map<int, engine::GameObject*> roots;  // the others are unset, which is allowed
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        for (int n : {1, 6, 20, 30}) {
            roots[n] = &s.create("Level_" + std::to_string(n));
            roots[n]->setActive(false);
        }
        director = &s.create("Director").addComponent<TempGameManager>();
        director->Level_1 = roots[1];
        director->Level_6 = roots[6];
        director->Level_20 = roots[20];
        director->Level_30 = roots[30];
    }));
    EXPECT_EQ(TempGameManager::Instance.get(), director);
    EXPECT_FALSE(TempGameManager::CutsceneOver) << "cleared at wake";
    for (const auto& [n, root] : roots) {
        EXPECT_EQ(director->level(n), root);
        EXPECT_EQ(root->activeSelf(), n == mission) << "root " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, DirectorTest, ::testing::Values(0, 1, 5, 6, 20, 30, 31, -1));

}  // namespace
}  // namespace game
