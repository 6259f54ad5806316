// The target range played through the real executable: a dummy killed by each body part from
// scripted aim, the points they earn on the HUD and in the store, a grenade thrown from the
// HUD button, and the points still there on the next run.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::fieldOf;
using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

constexpr const char* kScore = "Score";
constexpr const char* kGrenadeButton = "HUD Canvas/GernadeButton";

int counter(const nlohmann::json& dump, const char* name) {
    const nlohmann::json v = fieldOf(dump, kScore, "ScorePoints", name);
    return v.is_number() ? v.get<int>() : -1;
}

bool hasComponent(const nlohmann::json& dump, const std::string& path, const char* className) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path)
            for (const auto& c : o["components"])
                if (c == className) return true;
    return false;
}

float health(const nlohmann::json& dump, const char* dummy) {
    const nlohmann::json v = fieldOf(dump, dummy, "CharacterStats", "health");
    return v.is_number() ? v.get<float>() : -1000;
}

TEST(TargetRangeScript, EachBodyPartKillsForItsPointsAndAGrenadeLeavesFromTheHud) {
    KestrelRun k("target-range");
    const std::string prefs = k.path("prefs.db");
    // From the spawn the crosshair lies on "Dummy A"'s head and, once A has fallen, on "Dummy
    // B"'s chest. A drag of 0.135 degrees a pixel (positive y looks up) then lays it on "Dummy
    // C"'s thighs, 15.7 m off to the right: 192 to 201 pixels across hit them. On the next run
    // 10 to 16 pixels across and 15 down lay it on A's right upper arm.
    // The grenade leaves before the last kill: that kill completes the range's level, whose
    // panel then covers the HUD.
    const std::string script = k.write("range.txt",
                                       "2.5 button Fire press\n"
                                       "3.8 dump " +
                                           k.path("head.json") +
                                           "\n"
                                           "4 button Fire press\n"
                                           "4.5 tap GernadeButton\n"
                                           "4.8 dump " +
                                           k.path("throw.json") +
                                           "\n"
                                           "9.5 drag 197 -33 0.5\n"
                                           "10.5 button Fire press\n"
                                           "11.5 dump " +
                                           k.path("bodies.json") +
                                           "\n"
                                           "16 dump " +
                                           k.path("after.json") +
                                           "\n"
                                           "16.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "TargetRange", "--script", script, "--prefs", prefs}),
              0)
        << k.stderrText();

    const nlohmann::json head = k.json("head.json");
    EXPECT_EQ(counter(head, "HeadShootCounter"), 1);
    EXPECT_EQ(counter(head, "LevelTotalScore"), 25);
    EXPECT_EQ(textAt(head, "HUD Canvas/PointsText"), "25");
    EXPECT_EQ(textAt(head, "HUD Canvas/TextForPointsSpawning"), "25+");
    EXPECT_EQ(textAt(head, "HUD Canvas/HeadShotSplash/Label"), "HEAD SHOT");
    EXPECT_EQ(textAt(head, "HUD Canvas/EnemyLeft"), "2");
    EXPECT_FALSE(hasComponent(head, "Dummy A/Head", "Hit_Body")) << "removed by the kill";
    EXPECT_TRUE(hasComponent(head, "Dummy B/Head", "Hit_Body"));
    EXPECT_FLOAT_EQ(health(head, "Dummy B"), 100) << "only the dummy hit is hurt";

    // The chest and the leg: each body hit takes the first stage's 100 and the pistol's 10.
    const nlohmann::json bodies = k.json("bodies.json");
    EXPECT_EQ(counter(bodies, "HeadShootCounter"), 1);
    EXPECT_EQ(counter(bodies, "ChestShootCounter"), 1);
    EXPECT_EQ(counter(bodies, "LegShootCounter"), 1);
    EXPECT_EQ(counter(bodies, "ArmShootCounter"), 0);
    EXPECT_EQ(counter(bodies, "LevelTotalScore"), 25 + 15 + 10);
    EXPECT_FLOAT_EQ(health(bodies, "Dummy C"), -10);
    EXPECT_EQ(fieldOf(bodies, "Enemy Count", "EnemyCount", "Counter"), 0);
    EXPECT_EQ(textAt(bodies, "HUD Canvas/EnemyLeft"), "0");
    EXPECT_EQ(textAt(bodies, "HUD Canvas/PointsText"), "50");
    EXPECT_EQ(textAt(bodies, "HUD Canvas/TextForPointsSpawning"), "10+");
    EXPECT_EQ(bodies["prefs"]["Points"], 50.0);
    EXPECT_EQ(textAt(bodies, "HUD Canvas/CurrentBullets"), "5");

    // The HUD button throws a grenade from slot 0 and stays off for the 2.8 s of the throw and
    // the way back to the pistol. The last kill completes the level: its panel shows.
    const nlohmann::json thrown = k.json("throw.json");
    EXPECT_FLOAT_EQ(health(thrown, "Dummy B"), -10) << "removed by the time C falls";
    EXPECT_EQ(fieldOf(thrown, kGrenadeButton, "Button", "interactable"), false);
    EXPECT_EQ(fieldOf(thrown, "FPS Weapons", "PlayerWeapons", "currentWeapon"), 0);
    const nlohmann::json after = k.json("after.json");
    EXPECT_EQ(fieldOf(after, kGrenadeButton, "Button", "interactable"), true);
    EXPECT_EQ(fieldOf(after, "FPS Weapons", "PlayerWeapons", "currentWeapon"), 3);
    EXPECT_EQ(textAt(after, "HUD Canvas/GernadeText"),
              std::to_string(std::stoi(textAt(head, "HUD Canvas/GernadeText")) - 1));
    EXPECT_EQ(textAt(after, "HUD Canvas/ammoUiObj"), "Ammo : 5 / 32");
    // The dead are removed 5 s after their death.
    for (const char* dummy : {"Dummy A", "Dummy B", "Dummy C"})
        EXPECT_FALSE(hasObject(after, dummy)) << dummy;
    EXPECT_TRUE(hasObject(after, "Level End Canvas/GameComplete Parent/GameComplete"));
    EXPECT_EQ(
        textAt(after, "Level End Canvas/GameComplete Parent/GameComplete/GameCompletePointText"),
        "50");
    for (const auto& line : after["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;

    // The next run on the same store opens on the points earned and adds an arm's 5.
    const std::string again = k.write("again.txt", "0.5 dump " + k.path("start.json") +
                                                       "\n"
                                                       "1 drag 13 -15 0.5\n"
                                                       "2.5 button Fire press\n"
                                                       "3.5 dump " +
                                                       k.path("arm.json") +
                                                       "\n"
                                                       "3.6 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "TargetRange", "--script", again, "--prefs", prefs}),
              0)
        << k.stderrText();
    const nlohmann::json start = k.json("start.json");
    EXPECT_EQ(textAt(start, "HUD Canvas/PointsText"), "50");
    EXPECT_EQ(counter(start, "LevelTotalScore"), 0) << "the level's own total starts afresh";
    const nlohmann::json arm = k.json("arm.json");
    EXPECT_EQ(counter(arm, "ArmShootCounter"), 1);
    EXPECT_EQ(counter(arm, "LevelTotalScore"), 5);
    EXPECT_EQ(textAt(arm, "HUD Canvas/TextForPointsSpawning"), "5+");
    EXPECT_EQ(textAt(arm, "HUD Canvas/PointsText"), "55");
    EXPECT_EQ(arm["prefs"]["Points"], 55.0);
    EXPECT_EQ(textAt(arm, "HUD Canvas/EnemyLeft"), "2");
}

}  // namespace
