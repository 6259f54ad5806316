// The environment scenes through the real executable: the menu chain from the stage screen to
// each scene, and the mission scripts the README names.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"
#include "content/world/MissionTable.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "missions/MissionNames.h"
#include "shell/PrefKeys.h"

namespace {

using app::testing::hasObject;
using app::testing::KestrelRun;

/// A store that opens the menu on its stage screen in English with `done` missions completed.
std::string stageStore(const KestrelRun& k, int done) {
    const std::string prefs = k.path("prefs.db");
    engine::Log log;
    log.setEcho(false);
    engine::Prefs store(log);
    EXPECT_TRUE(store.open(prefs));
    store.setInt(game::pref::kPanelNumber, 4);
    store.setInt(game::pref::kLocale, 10);
    for (int n = 1; n <= done; ++n)
        store.setInt(game::pref::completedKey(n), 1);
    EXPECT_TRUE(store.save());
    return prefs;
}

class MenuChain : public ::testing::TestWithParam<int> {};

TEST_P(MenuChain, TheStageScreensLaunchOpensTheMissionsSceneWithItsRoot) {
    const content::world::MissionRow& row = *content::world::missionRow(GetParam());
    KestrelRun k("menu-chain-" + std::to_string(row.level));
    const std::string prefs = stageStore(k, row.level - 1);
    const std::string script = k.write("chain.txt",
                                       "1 tap SelectButton\n"      // the stage card's launch
                                       "3.5 tap SelectButtonObj\n"  // the primary weapon
                                       "5 tap SelectButtonObj\n"    // the secondary weapon
                                       "8 tap DogSelection.SelectButton\n"
                                       "22 dump " +
                                           k.path("mission.json") + "\n22.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "MainMenu", "--script", script, "--prefs", prefs}),
              0)
        << k.stderrText();
    const nlohmann::json d = k.json("mission.json");
    EXPECT_EQ(d["scene"], std::string(row.scene));
    EXPECT_EQ(d["prefs"][std::string(game::pref::kLevelSelected)], row.level);
    EXPECT_TRUE(hasObject(d, "Env" + std::to_string(row.environment)));
    EXPECT_TRUE(hasObject(d, "Level_" + std::to_string(row.level)));
}

// One stage of each scene.
INSTANTIATE_TEST_SUITE_P(Scenes, MenuChain, ::testing::Values(1, 3, 4));

}  // namespace
