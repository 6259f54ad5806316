// "WaveYard" played through the real executable, one preference file a mission: the briefing
// ended by a tap, then the dumps show how each mission ends. Mission 6 guards its hostage
// until the timer completes it; mission 3 is lost when its timer runs out; in mission 2 the
// rig holds the fire down the lane, the second wave comes only once the first has fallen,
// "EnemyLeft" counts down to "0" and the mission completes.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

using app::testing::KestrelRun;

using app::testing::kBriefingTap;
constexpr const char* kNext = "NextButton";
constexpr int kSweep = 150;  ///< pixels of look drag: about 20 degrees
constexpr int kDip = -10;    ///< pixels: the view a degree and a half down, onto the chests of
                             ///< soldiers halted 20 m and more down the lane

/// A preference file holding the mission number.
std::string prefsFor(const KestrelRun& k, int level) {
    engine::Log log;
    engine::Prefs prefs(log);
    const std::string file = k.path("prefs-" + std::to_string(level) + ".db");
    prefs.open(file);
    prefs.setInt("LevelSelected", level);
    prefs.save();
    return file;
}

std::string text(const nlohmann::json& dump, const std::string& path) {
    const auto& t = dump["texts"];
    return t.contains(path) ? t[path].get<std::string>() : "<none>";
}

std::string root(int level) {
    return "Level " + std::to_string(level);
}
std::string enemyLeft(int level) {
    return root(level) + "/Mission Canvas/Enemy Left Label/EnemyLeft";
}
std::string timer(int level) {
    return root(level) + "/Mission Canvas/Timer";
}

/// The soldiers a dump lists, their bodies included: top-level objects with an AI.
int soldiers(const nlohmann::json& dump) {
    int n = 0;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.find('/') != std::string::npos) continue;
        for (const auto& c : o["components"])
            if (c == "EnemyAI") ++n;
    }
    return n;
}

/// A script: the briefing's tap, dumps at the given times, then quit.
std::string script(const KestrelRun& k, const std::string& actions,
                   const std::vector<std::pair<double, std::string>>& dumps, double end) {
    std::string s = std::to_string(kBriefingTap) + " tap " + kNext + "\n" + actions;
    for (const auto& [at, name] : dumps)
        s += std::to_string(at) + " dump " + k.path(name) + "\n";
    s += std::to_string(end) + " quit\n";
    return s;
}

TEST(WaveYardScript, TheHostageMissionCompletesWhenItsTimerRunsOut) {
    KestrelRun k("waveyard6");
    const double start = kBriefingTap;
    const std::string file = k.write("six.txt", script(k, "",
                                                       {{start + 1.5, "early.json"},
                                                        {start + 129, "before.json"},
                                                        {start + 131.5, "after.json"}},
                                                       start + 132));
    ASSERT_EQ(k.run({"--headless", "--scene", "WaveYard", "--seconds", "150", "--script", file,
                     "--prefs", prefsFor(k, 6)}),
              0)
        << k.stderrText();
    const nlohmann::json early = k.json("early.json");
    EXPECT_EQ(text(early, timer(6)), "2:09");
    const nlohmann::json before = k.json("before.json");
    EXPECT_FALSE(before["prefs"].contains("Level6Completed"));
    EXPECT_FALSE(app::testing::hasObject(before, "Level End Canvas/GameComplete Parent"));
    const nlohmann::json after = k.json("after.json");
    EXPECT_EQ(after["prefs"]["Level6Completed"], 1);
    EXPECT_EQ(after["prefs"]["Dog2"], 1);
    EXPECT_TRUE(
        app::testing::hasObject(after, "Level End Canvas/GameComplete Parent/GameComplete"));
}

TEST(WaveYardScript, ThePointMissionIsLostWhenItsTimerRunsOut) {
    KestrelRun k("waveyard3");
    const double start = kBriefingTap;
    const std::string file = k.write(
        "three.txt",
        script(k, "", {{start + 29, "before.json"}, {start + 31, "after.json"}}, start + 31.5));
    ASSERT_EQ(
        k.run({"--headless", "--scene", "WaveYard", "--script", file, "--prefs", prefsFor(k, 3)}),
        0)
        << k.stderrText();
    const nlohmann::json before = k.json("before.json");
    EXPECT_FALSE(app::testing::hasObject(before, "Level End Canvas/GameOver Parent/GameOver"));
    const nlohmann::json after = k.json("after.json");
    EXPECT_TRUE(app::testing::hasObject(after, "Level End Canvas/GameOver Parent/GameOver"));
    EXPECT_FALSE(after["prefs"].contains("Level3Completed"));
}

TEST(WaveYardScript, HoldingTheFireDownTheLaneClearsWaveAfterWaveAndCompletes) {
    KestrelRun k("waveyard2");
    // The mission's own first weapon is the twin pistols; the rig's automatic one fires
    // while the button is held, the view sweeping 20 degrees either side of the lane's middle
    // (the soldiers stop behind the low wall side by side).
    const double start = kBriefingTap, fire = start + 1.5, end = start + 70;
    std::vector<std::pair<double, std::string>> dumps;
    for (double t = start + 2; t < end; t += 1)
        dumps.emplace_back(t, "at-" + std::to_string(int(t)) + ".json");
    std::string actions = std::to_string(start + 0.3) + " button \"Select Weapon 6\" press\n" +
                          std::to_string(fire) + " button Fire down\n" + std::to_string(fire) +
                          " drag " + std::to_string(kSweep) + " " + std::to_string(kDip) + " 1.5\n";
    int sign = -1;
    for (double t = fire + 1.5; t < end; t += 3, sign = -sign)
        actions += std::to_string(t) + " drag " + std::to_string(2 * sign * kSweep) + " 0 3\n";
    const std::string file = k.write("two.txt", script(k, actions, dumps, end));
    ASSERT_EQ(k.run({"--headless", "--scene", "WaveYard", "--seconds", "90", "--script", file,
                     "--prefs", prefsFor(k, 2)}),
              0)
        << k.stderrText();
    const int total = 5, firstWave = 2;
    bool secondWave = false, cleared = false, completed = false;
    for (const auto& [at, name] : dumps) {
        SCOPED_TRACE(name);
        const nlohmann::json d = k.json(name);
        if (d.empty()) continue;
        const std::string left = text(d, enemyLeft(2));
        const int listed = soldiers(d);  // bodies too, until they are removed
        if (left == "<none>") {
            completed = completed || d["prefs"].contains("Level2Completed");
            continue;
        }
        const int killed = total - std::stoi(left);
        // Wave 0 has two soldiers: a third standing or lying is of wave 1, which may only
        // have come once both of wave 0 were killed.
        if (listed > firstWave) {
            EXPECT_GE(killed, firstWave) << "a soldier of wave 1 while wave 0 stands";
            secondWave = true;
        }
        secondWave = secondWave || killed > firstWave;
        cleared = cleared || left == "0";
        completed = completed || d["prefs"].contains("Level2Completed");
    }
    EXPECT_TRUE(secondWave);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(completed);
}

}  // namespace
