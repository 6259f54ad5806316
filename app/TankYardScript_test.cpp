// The tank yard played through the real executable: the tank counter reads " 2 / 2", the
// tank turns its turret on the player within a few seconds, and rockets fired from the start
// at "Tank" leave "Tank Wreck", " 1 / 2" and the vehicle's 100 points.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::fieldOf;
using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

/// The world yaw of an object in the dump, degrees 0 to 360; -1 when it is not there.
float yawOf(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o["rotation"][1].get<float>();
    return -1;
}

TEST(TankYardScript, RocketsAtTheTankLeaveItsWreckTheCountAndThePoints) {
    KestrelRun k("tankyard");
    // The tank stands 35 m ahead; the rocket climbs a little in flight, so the player looks
    // down 5 degrees first. One rocket's blast on the hit box is enough. The tank needs some
    // 20 s to kill the player: the run ends well before.
    const std::string script = "0.1 dump " + k.path("start.json") + "\n1 drag 0 -40 0.5\n" +
                               "2.5 button Fire press\n3 dump " + k.path("fired.json") +
                               "\n9 dump " + k.path("end.json") + "\n9.1 quit\n";
    ASSERT_EQ(k.run({"--headless", "--scene", "TankYard", "--script", k.write("tanks.txt", script),
                     "--prefs", k.path("prefs.db")}),
              0)
        << k.stderrText();

    const nlohmann::json start = k.json("start.json");
    EXPECT_EQ(textAt(start, "HUD Canvas/TankCount"), " 2 / 2");
    EXPECT_TRUE(hasObject(start, "Tanks/Tank"));
    EXPECT_TRUE(hasObject(start, "Tanks/Patrol Tank"));
    EXPECT_TRUE(hasObject(start, "Far Tank"));
    EXPECT_FALSE(hasObject(start, "Tank Wreck"));
    EXPECT_NEAR(yawOf(start, "Tanks/Tank/Body/Turret"), 330, 5) << "turned away at the start";
    const nlohmann::json fired = k.json("fired.json");
    EXPECT_EQ(textAt(fired, "HUD Canvas/TankCount"), " 2 / 2") << "the rocket is on its way";
    EXPECT_TRUE(hasObject(fired, "Tanks/Tank"));

    const nlohmann::json end = k.json("end.json");
    EXPECT_EQ(textAt(end, "HUD Canvas/TankCount"), " 1 / 2");
    EXPECT_TRUE(hasObject(end, "Tank Wreck"));
    EXPECT_FALSE(hasObject(end, "Tanks/Tank"));
    EXPECT_TRUE(hasObject(end, "Tanks/Patrol Tank"));
    EXPECT_EQ(fieldOf(end, "Score", "ScorePoints", "LevelTotalScore"), 100);
    EXPECT_EQ(end["prefs"].value("Points", 0), 100) << "counted into the balance";
}

}  // namespace
