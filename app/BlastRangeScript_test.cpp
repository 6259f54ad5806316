// The blast range played through the real executable from a script: one rocket fired from
// the spawn bursts on the wall; a second later the dump shows "BlastNear" (1.5 from the burst,
// 100 health) dead, "BlastMid" (3.5, 150) alive with 50 left, "BlastCovered" behind the wall
// and "BlastFar" untouched, and the soldiers' count down by one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

/// Each soldier's health in the dump, by path.
std::map<std::string, float> healths(const nlohmann::json& dump) {
    std::map<std::string, float> out;
    for (const auto& o : dump["objects"])
        if (o.contains("fields") && o["fields"].contains("CharacterStats"))
            out[o["path"].get<std::string>()] =
                o["fields"]["CharacterStats"]["health"].get<float>();
    return out;
}

TEST(BlastRangeScript, ARocketAtTheWallKillsTheNearSoldierAndSparesTheCoveredOne) {
    KestrelRun k("blastrange");
    // The start's switch-in passes before the shot; the rocket reaches the wall in under 1 s.
    const std::string script = k.write("range.txt", "2.4 dump " + k.path("before.json") +
                                                        "\n"
                                                        "2.5 button Fire press\n"
                                                        "4 dump " +
                                                        k.path("after.json") +
                                                        "\n"
                                                        "4.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "BlastRange", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();

    const nlohmann::json first = k.json("before.json");
    const auto before = healths(first);
    EXPECT_EQ(first["texts"]["HUD Canvas/EnemyLeft"], "4");
    for (const char* name : {"BlastNear", "BlastFar", "BlastCovered"}) {
        ASSERT_TRUE(before.count(name)) << name;
        EXPECT_FLOAT_EQ(before.at(name), 100) << name;
    }
    EXPECT_FLOAT_EQ(before.at("BlastMid"), 150);

    const nlohmann::json last = k.json("after.json");
    const auto after = healths(last);
    ASSERT_TRUE(after.count("BlastNear")) << "dead, still lying there";
    EXPECT_LE(after.at("BlastNear"), 0);
    EXPECT_NEAR(after.at("BlastMid"), 50, 0.5f) << "3.5 from the burst: 100 off 150";
    EXPECT_FLOAT_EQ(after.at("BlastFar"), 100) << "8 from the burst";
    EXPECT_FLOAT_EQ(after.at("BlastCovered"), 100) << "behind the wall";
    EXPECT_EQ(last["texts"]["HUD Canvas/EnemyLeft"], "3");
    for (const auto& line : last["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;
}

}  // namespace
