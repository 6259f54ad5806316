// "DeviceYard" played through the real executable from a script, from its briefing to the
// chain's end: three presses close the briefing, the cut-scene timeline hands over to point
// 1's beacon and marker, the walk to the end wall passes points 1 and 2, the bomb shown at
// point 2 blasts 60 s later (the near guard and the crate with it, the far guard spared), the
// terminal then appears under the player's aim and is hacked, and the walk back through
// point 4 completes the mission with time stopped.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

/// The paths of the active objects in a dump.
std::set<std::string> active(const nlohmann::json& dump) {
    std::set<std::string> out;
    for (const auto& o : dump["objects"])
        out.insert(o["path"].get<std::string>());
    return out;
}

TEST(DeviceYardScript, TheChainRunsFromTheBriefingPastTheBombAndTheHackToTheMissionsEnd) {
    KestrelRun k("deviceyard");
    const std::string script =
        k.write("yard.txt",
                "4 tap NextButton\n"
                "4.5 tap NextButton\n"
                "5 tap NextButton\n"
                "5.3 dump " +
                    k.path("handover.json") +
                    "\n"
                    "5.5 axis \"Joystick Move Y\" 1 6\n"  // up to the end wall
                    "12 dump " +
                    k.path("bomb.json") +
                    "\n"
                    "75 dump " +
                    k.path("hacked.json") +
                    "\n"
                    "75.5 axis \"Joystick Move Y\" -1 10\n"  // back through point 4
                    "88 dump " +
                    k.path("end.json") +
                    "\n"
                    "88.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "DeviceYard", "--script", script, "--prefs",
                     k.path("prefs.db"), "--seconds", "100"}),
              0)
        << k.stderrText();

    const auto handedOver = active(k.json("handover.json"));
    EXPECT_FALSE(handedOver.count("TimeLine")) << "taken away at its end";
    EXPECT_TRUE(handedOver.count("HandOver"));
    EXPECT_TRUE(handedOver.count("Chain/Leg_1/Point_1/NullParent_0")) << "the beacon kept";
    EXPECT_TRUE(handedOver.count("Chain/Leg_1/Point_1/Object")) << "the focus shown";
    EXPECT_FALSE(handedOver.count("BriefingUI/Briefing Canvas")) << "the briefing is over";

    const nlohmann::json bomb = k.json("bomb.json");
    const auto during = active(bomb);
    EXPECT_TRUE(during.count("TimeBomb/Bomb")) << "shown after point 2";
    EXPECT_FALSE(during.count("Chain/Leg_1/Point_1"));
    EXPECT_FALSE(during.count("Chain/Leg_3/Point_3")) << "the terminal waits for the blast";
    EXPECT_FALSE(during.count("BriefingUI/Briefing Canvas"));
    const int left =
        std::stoi(bomb["texts"]["HUD Canvas/BombTimePanel/BombRemainingTime"].get<std::string>());
    EXPECT_GT(left, 50);
    EXPECT_LE(left, 60);

    const nlohmann::json hacked = k.json("hacked.json");
    const auto after = active(hacked);
    EXPECT_FALSE(after.count("TimeBomb")) << "gone off with its blast";
    EXPECT_FALSE(after.count("BombCrate"));
    EXPECT_TRUE(after.count("BombCrateWreck")) << "3 m from the bomb";
    EXPECT_FALSE(after.count("Guards/Guard_Near")) << "10 m: killed";
    EXPECT_TRUE(after.count("Guards/Guard_Far")) << "25 m: spared";
    EXPECT_EQ(hacked["texts"]["HUD Canvas/EnemyLeft"], "1");
    EXPECT_TRUE(after.count("Chain/Leg_4/Point_4")) << "the hack moved the chain on";
    EXPECT_EQ(hacked["prefs"]["RestartLevelName"], "DeviceYard");

    const nlohmann::json end = k.json("end.json");
    EXPECT_EQ(end["timeScale"].get<float>(), 0) << "the chain's end stops time";
    const auto last = active(end);
    EXPECT_TRUE(last.count("Level End Canvas/GameComplete Parent/GameComplete"));
    for (const auto& line : end["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
