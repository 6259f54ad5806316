// The sniper position played through the real executable: a head shot on "SniperTarget1"
// through the settled scope for its points, then a shot on "SniperObjective" behind it, which
// becomes the action shot: the rifle's slow motion, the slow bullet with the view and the ears,
// the HUD and the scope camera put away; the fly-in's end speeds it up; the bullet destroys the
// objective for its points and the counter, and the end gives the rifle back its scope, ears,
// HUD, input and time.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::fieldOf;
using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

constexpr const char* kRifle = "ControlSniper/Pivot/Rifles/Rifle";
constexpr const char* kScope = "ControlSniper/Pivot/Scope Camera";

bool hasComponent(const nlohmann::json& dump, const std::string& path, const char* className) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path)
            for (const auto& c : o["components"])
                if (c == className) return true;
    return false;
}

TEST(SniperPositionScript, AHeadShotScoresThenTheObjectiveShotFliesTheSlowBulletAndEnds) {
    KestrelRun k("sniper-position");
    // The rifle's bolt takes 0.8 s after a shot; the target has fallen off the line by 6 s.
    // The action shot runs about 1 s of game time at 0.085 (its fly-in), then 90 m at 0.415
    // and 0.065, then 0.3 s: it is over some 22 s of real time after the shot.
    const std::string script = k.write("sniper.txt",
                                       "2.5 button Fire press\n"
                                       "3.5 dump " +
                                           k.path("head.json") +
                                           "\n"
                                           "6 button Fire press\n"
                                           "6.5 dump " +
                                           k.path("objective.json") +
                                           "\n"
                                           "20 dump " +
                                           k.path("free.json") +
                                           "\n"
                                           "30 dump " +
                                           k.path("over.json") +
                                           "\n"
                                           "30.2 button Zoom press\n"
                                           "30.5 dump " +
                                           k.path("zoom.json") +
                                           "\n"
                                           "30.6 quit\n");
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
    EXPECT_TRUE(hasObject(shot, "bulletslow/Fly-in View"));
    EXPECT_EQ(shot["audio"]["listener"], "bulletslow/Rider Seat/Bullet Camera");
    EXPECT_FALSE(hasObject(shot, std::string(kScope)));
    EXPECT_EQ(fieldOf(shot, "SniperHud", "CanvasGroup", "alpha"), 0.0);
    EXPECT_EQ(fieldOf(shot, "Score", "ScorePoints", "LevelTotalScore"), 25);
    EXPECT_TRUE(hasObject(shot, "Objectives/SniperObjective"));

    const nlohmann::json free = k.json("free.json");
    EXPECT_EQ(fieldOf(free, kRifle, "Gun", "CurvyPathEnd"), true) << "the fly-in has ended";
    EXPECT_NEAR(free["timeScale"].get<double>(), 0.415, 1e-6);
    EXPECT_TRUE(hasObject(free, "bulletslow/Speed Blur"));

    const nlohmann::json over = k.json("over.json");
    EXPECT_FALSE(hasObject(over, "bulletslow"));
    EXPECT_FALSE(hasObject(over, "Objectives/SniperObjective")) << "destroyed";
    EXPECT_TRUE(hasObject(over, "Tank Wreck"));
    EXPECT_EQ(fieldOf(over, "Objectives", "CameraCount", "Counter"), 1);
    EXPECT_EQ(textAt(over, "SniperHud/CameraCount/EnemyLeft"), "1");
    EXPECT_EQ(fieldOf(over, "Score", "ScorePoints", "LevelTotalScore"), 75) << "25 + 50";
    EXPECT_EQ(textAt(over, "SniperHud/PointsText"), "75");
    EXPECT_EQ(over["prefs"]["Points"], 75.0);
    EXPECT_EQ(over["timeScale"], 1.0);
    EXPECT_EQ(fieldOf(over, kRifle, "Gun", "ActionSlowMotion"), false);
    EXPECT_EQ(fieldOf(over, kRifle, "Gun", "CurvyPathEnd"), false);
    EXPECT_EQ(fieldOf(over, kRifle, "Gun", "Zooming"), false);
    EXPECT_TRUE(hasObject(over, std::string(kScope)));
    EXPECT_EQ(over["audio"]["listener"], kScope);
    EXPECT_EQ(fieldOf(over, "SniperHud", "CanvasGroup", "alpha"), 1.0);

    // The rig's input is back: the scope button zooms again.
    const nlohmann::json zoom = k.json("zoom.json");
    EXPECT_EQ(fieldOf(zoom, kRifle, "Gun", "Zooming"), true);
    for (const auto& line : zoom["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
