// The environment scenes through the real executable: the menu chain from the stage screen to
// each scene, and the mission scripts the README names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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

/// A script of scripts/missions/ with `more` lines after it (their times sort them in).
std::string repositoryScript(const KestrelRun& k, const std::string& name,
                             const std::string& more) {
    std::ifstream in(std::string(KESTREL_SOURCE_DIR) + "/scripts/missions/" + name);
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf() << more;
    return k.write(name, text.str());
}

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
                                       "1 tap SelectButton\n"       // the stage card's launch
                                       "3.5 tap SelectButtonObj\n"  // the primary weapon
                                       "5 tap SelectButtonObj\n"    // the secondary weapon
                                       "8 tap DogSelection.SelectButton\n"
                                       "22 dump " +
                                           k.path("mission.json") + "\n22.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "MainMenu", "--script", script, "--prefs", prefs}), 0)
        << k.stderrText();
    const nlohmann::json d = k.json("mission.json");
    EXPECT_EQ(d["scene"], std::string(row.scene));
    EXPECT_EQ(d["prefs"][std::string(game::pref::kLevelSelected)], row.level);
    EXPECT_TRUE(hasObject(d, "Env" + std::to_string(row.environment)));
    EXPECT_TRUE(hasObject(d, "Level_" + std::to_string(row.level)));
}

// One stage of each scene.
INSTANTIATE_TEST_SUITE_P(Scenes, MenuChain, ::testing::Values(1, 3, 4));

TEST(MissionScripts, StageOneIsWonByTouchAloneFromTheStageScreen) {
    KestrelRun k("stage1-win");
    const std::string prefs = stageStore(k, 0);
    const std::string script = repositoryScript(
        k, "stage1-win.txt",
        "27 dump " + k.path("fight.json") + "\n51 dump " + k.path("won.json") + "\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "MainMenu", "--script", script, "--prefs", prefs}), 0)
        << k.stderrText();
    const nlohmann::json fight = k.json("fight.json");
    EXPECT_EQ(fight["scene"], "Env-1");
    EXPECT_TRUE(hasObject(fight, "Rigs/Player")) << "the sniper rig after the briefing";
    const nlohmann::json won = k.json("won.json");
    EXPECT_EQ(won["prefs"][std::string(game::pref::completedKey(1))], 1);
    EXPECT_TRUE(hasObject(won, "Level End Canvas/GameComplete Parent/GameComplete"));
}

TEST(MissionScripts, MissionSevenIsLostByWaitingAndItsStagesButtonLeadsToTheStageScreen) {
    KestrelRun k("mission7-lose");
    const std::string prefs = k.path("prefs.db");
    {
        engine::Log log;
        log.setEcho(false);
        engine::Prefs store(log);
        ASSERT_TRUE(store.open(prefs));
        store.setInt(game::pref::kLevelSelected, 7);
        store.setInt(game::pref::kLocale, 10);
        ASSERT_TRUE(store.save());
    }
    const std::string script =
        repositoryScript(k, "mission7-lose.txt", "41 dump " + k.path("lost.json") + "\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "Env-2", "--script", script, "--prefs", prefs,
                     "--dump", k.path("end.json")}),
              0)
        << k.stderrText();
    const nlohmann::json lost = k.json("lost.json");
    EXPECT_TRUE(hasObject(lost, "Level End Canvas/GameOver Parent/GameOver/OverButtons"));
    EXPECT_FALSE(lost["prefs"].contains(std::string(game::pref::completedKey(7))));
    const nlohmann::json end = k.json("end.json");
    EXPECT_EQ(end["scene"], "LevelSelection");
    EXPECT_TRUE(hasObject(end, "Canvas/LevelSelection"));
}

}  // namespace
