// The sniper position played through the real executable: a head shot on "SniperTarget1"
// through the settled scope for its points, then a shot on "SniperObjective" behind it, which
// becomes the action shot: the rifle's slow motion, its bullet, the HUD and the scope camera
// put away. (The action camera here is the kit's placeholder: its bullet does not fly, so the
// shot never ends and the objective counter keeps its 2.)
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::fieldOf;
using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

constexpr const char* kRifle = "ControlSniper/Pivot/Rifles/Rifle";

bool hasComponent(const nlohmann::json& dump, const std::string& path, const char* className) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path)
            for (const auto& c : o["components"])
                if (c == className) return true;
    return false;
}

TEST(SniperPositionScript, AHeadShotScoresThenTheObjectiveShotBecomesTheActionShot) {
    KestrelRun k("sniper-position");
    // The rifle's bolt takes 0.8 s after a shot; the target has fallen off the line by 6 s.
    const std::string script = k.write("sniper.txt",
                                       "2.5 button Fire press\n"
                                       "3.5 dump " +
                                           k.path("head.json") +
                                           "\n"
                                           "6 button Fire press\n"
                                           "6.5 dump " +
                                           k.path("objective.json") +
                                           "\n"
                                           "6.6 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "SniperPosition", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();

    const nlohmann::json head = k.json("head.json");
    EXPECT_EQ(fieldOf(head, "Score", "ScorePoints", "HeadShootCounter"), 1);
    EXPECT_EQ(fieldOf(head, "Score", "ScorePoints", "LevelTotalScore"), 25);
    EXPECT_EQ(textAt(head, "SniperHud/PointsText"), "25");
    EXPECT_EQ(head["prefs"]["Points"], 25.0);
    EXPECT_FALSE(
        hasComponent(head, "SniperTarget1/Model/Hips/Spine/Chest/Neck/Head/Head", "Hit_Body"))
        << "removed by the kill";
    EXPECT_EQ(fieldOf(head, kRifle, "Gun", "Clip"), 4) << "the bolt chambered the next round";
    EXPECT_EQ(fieldOf(head, kRifle, "Gun", "ActionSlowMotion"), false);
    EXPECT_EQ(head["timeScale"], 1.0);
    EXPECT_EQ(textAt(head, "SniperHud/CameraCount/EnemyLeft"), "2");
    EXPECT_EQ(textAt(head, "SniperHud/texOBJ"), "Above Bullet Num : 1");

    const nlohmann::json shot = k.json("objective.json");
    EXPECT_EQ(fieldOf(shot, kRifle, "Gun", "ActionSlowMotion"), true);
    EXPECT_EQ(fieldOf(shot, kRifle, "Gun", "Zooming"), true);
    EXPECT_NEAR(shot["timeScale"].get<double>(), 0.085, 1e-6) << "the fly-in's slow motion";
    EXPECT_TRUE(hasObject(shot, "bulletslow"));
    EXPECT_TRUE(hasObject(shot, "Model_ActionCam"));
    EXPECT_FALSE(hasObject(shot, "ControlSniper/Pivot/Scope Camera"));
    EXPECT_EQ(fieldOf(shot, "SniperHud", "CanvasGroup", "alpha"), 0.0);
    EXPECT_EQ(fieldOf(shot, "Score", "ScorePoints", "LevelTotalScore"), 25);
    EXPECT_EQ(textAt(shot, "SniperHud/CameraCount/EnemyLeft"), "2");
    for (const auto& line : shot["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
