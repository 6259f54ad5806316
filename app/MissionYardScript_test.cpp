// "MissionYard" played through the real executable with mission 14 and 1250 points in its
// preference file: the rig lifted out of its scene parent at once and standing at its start
// transform a second later, then the briefing's tap, the mission's one wave coming from
// around its bomb, the HUD's blast ending it and the complete panel with the points, its
// count-ups, key and dog, all without a warning.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

// The test below also spells this number out in "Level_14" and "Level14Completed", so a change
// here has to be made there too.
constexpr int kMission = 14;
// Stored as a float and compared as a double; 1250 is exact in both, so plain equality holds.
constexpr double kPoints = 1250.0;
using app::testing::kBriefingTap;
constexpr float kStartX = 39, kStartZ = 20;  ///< "PlayerStartingTransform_13"
// The bomb stands 25 further along z than the start, at 45.
constexpr float kBombZ = kStartZ + 25;

// Matches the whole path, so "Control" is found only once it has no parent in its path. The result
// points into `dump`, which must outlive it, and is null when nothing matches.
const nlohmann::json* object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

/// Top-level objects with an AI: the wave's soldiers.
std::vector<const nlohmann::json*> soldiers(const nlohmann::json& dump) {
    // These point into `dump` as well, so the caller has to keep it alive while it uses the list.
    std::vector<const nlohmann::json*> out;
    for (const auto& o : dump["objects"]) {
        // A slash in the path means the object has a parent.
        if (o["path"].get<std::string>().find('/') != std::string::npos) continue;
        for (const auto& c : o["components"])
            if (c == "EnemyAI") out.push_back(&o);
    }
    return out;
}

/// A preference file holding the mission number and the points.
std::string prefsFor(const KestrelRun& k, int mission) {
    // Written before the executable starts: the store is a local object, so it is saved and gone
    // by the time the caller runs the program on the same file.
    const std::string file = k.path("prefs.db");
    engine::Log log;
    log.setEcho(false);
    engine::Prefs store(log);
    EXPECT_TRUE(store.open(file));
    store.setInt("LevelSelected", mission);
    store.setFloat("Points", float(kPoints));
    EXPECT_TRUE(store.save());
    return file;
}

// The first two dumps have fixed times and the rest count from the briefing's tap: the wave is
// looked at 3.8 s after it, the blast is tapped at 4 s, and the panel is read at 12 s, when its
// count-ups must have finished. The tap has to stay later than 1.5 s for this order to hold.
TEST(MissionYardScript, MissionFourteenIsPlacedAndItsWaveEndedByTheBlast) {
    KestrelRun k("missionyard14");
    const std::string prefs = prefsFor(k, kMission);
    const std::string script =
        k.write("fourteen.txt",
                "0.5 dump " + k.path("woken.json") + "\n1.5 dump " + k.path("placed.json") + "\n" +
                    std::to_string(kBriefingTap) + " tap NextButton\n" +
                    std::to_string(kBriefingTap + 3.8) + " dump " + k.path("wave.json") + "\n" +
                    std::to_string(kBriefingTap + 4) + " tap BombBlastButtonObj\n" +
                    std::to_string(kBriefingTap + 4.5) + " dump " + k.path("blast.json") + "\n" +
                    std::to_string(kBriefingTap + 12) + " dump " + k.path("complete.json") + "\n" +
                    std::to_string(kBriefingTap + 12.5) + " quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "MissionYard", "--script", script, "--prefs", prefs}),
              0)
        << k.stderrText();

    const nlohmann::json woken = k.json("woken.json");
    EXPECT_EQ(woken["prefs"]["Points"], kPoints);
    EXPECT_TRUE(hasObject(woken, "Level_14")) << "the mission's root on";
    EXPECT_TRUE(hasObject(woken, "Env1"));
    const nlohmann::json* rig = object(woken, "Control");
    ASSERT_NE(rig, nullptr) << "lifted out of Rigs";
    // The start's x is 39, so an x near 0 shows that the rig has not been moved there yet.
    EXPECT_NEAR((*rig)["position"][0].get<float>(), 0, 0.01f) << "not yet placed";

    const nlohmann::json placed = k.json("placed.json");
    rig = object(placed, "Control");
    ASSERT_NE(rig, nullptr);
    const nlohmann::json* start = object(placed, "PlayerStartingTransform_13");
    ASSERT_NE(start, nullptr);
    // The rig is compared with the start object's own position in the same dump; the check after
    // the loop ties that object to the expected x, so the two cannot agree on a wrong place.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR((*rig)["position"][size_t(i)].get<float>(),
                    (*start)["position"][size_t(i)].get<float>(), 0.05f);
    EXPECT_NEAR((*start)["position"][0].get<float>(), kStartX, 0.01f);

    const nlohmann::json wave = k.json("wave.json");
    EXPECT_TRUE(hasObject(wave, "HUD Canvas/BombBlastButtonObj"));
    const auto listed = soldiers(wave);
    EXPECT_EQ(listed.size(), 3u);
    for (const nlohmann::json* s : listed) {
        // Squared distance on the ground against a radius of 4, height left out: offsets of 3 and
        // 2 give 13 and pass, 3 and 3 give 18 and fail.
        const float dx = (*s)["position"][0].get<float>() - kStartX;
        const float dz = (*s)["position"][2].get<float>() - kBombZ;
        EXPECT_LT(dx * dx + dz * dz, 4 * 4) << (*s)["path"] << ": near the bomb";
    }

    const nlohmann::json blast = k.json("blast.json");
    EXPECT_FALSE(hasObject(blast, "HUD Canvas/BombBlastButtonObj")) << "hidden once used";
    const nlohmann::json complete = k.json("complete.json");
    EXPECT_EQ(complete["prefs"]["Level14Completed"], 1);
    EXPECT_EQ(complete["prefs"]["Dog3"], 1);
    const std::string panel = "Level End Canvas/GameComplete Parent/GameComplete";
    EXPECT_TRUE(hasObject(complete, panel));
    EXPECT_EQ(textAt(complete, panel + "/GameCompletePointText"), "1250");
    EXPECT_EQ(textAt(complete, panel + "/ScorePanel/TotalScore"), "0") << "a blast scores nothing";
    EXPECT_EQ(textAt(complete, panel + "/ScorePanel/HeadShootObj"), "0");
    // With a start position of 0, rfind only tests the beginning of the line, so a line fails when
    // it starts with "warning", not when the word comes later.
    for (const auto& line : complete["log"])
        EXPECT_NE(line.get<std::string>().rfind("warning", 0), 0u) << line;
}

// The script does nothing after the briefing's tap, so the point is left unheld. The dumps stand
// on either side of the 30 s limit, 28 s and 33 s after the tap, so the panel has to appear
// between them.
TEST(MissionYardScript, MissionTenIsLostWhenItsPointIsNotHeldAndShowsTheOverPanel) {
    KestrelRun k("missionyard10");
    constexpr double kLapse = kBriefingTap + 30;  ///< the point's 30 s from the briefing's end
    const std::string script =
        k.write("ten.txt", std::to_string(kBriefingTap) + " tap NextButton\n" +
                               std::to_string(kLapse - 2) + " dump " + k.path("before.json") +
                               "\n" + std::to_string(kLapse + 3) + " dump " + k.path("after.json") +
                               "\n" + std::to_string(kLapse + 3.5) + " quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "MissionYard", "--script", script, "--prefs",
                     prefsFor(k, 10)}),
              0)
        << k.stderrText();
    const std::string panel = "Level End Canvas/GameOver Parent/GameOver";
    const nlohmann::json before = k.json("before.json");
    EXPECT_TRUE(hasObject(before, "Level_10/PointForEnemies"));
    EXPECT_FALSE(hasObject(before, panel));
    const nlohmann::json after = k.json("after.json");
    EXPECT_TRUE(hasObject(after, panel));
    // The points come from the preference file, so losing must leave them as they were.
    EXPECT_EQ(textAt(after, panel + "/GameOverPointText"), "1250");
    // A lost mission leaves no key at all, not a key set to 0.
    EXPECT_FALSE(after["prefs"].contains("Level10Completed"));
    EXPECT_FALSE(hasObject(after, "Level End Canvas/GameComplete Parent/GameComplete"));
}

}  // namespace
