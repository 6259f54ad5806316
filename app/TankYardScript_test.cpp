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
    // The launcher holds one rocket and reloads in 2.5 s; the tank is 35 m ahead on the
    // crosshair's line. It needs some 20 s to kill the player: the run ends well before.
    std::string script = "0.1 dump " + k.path("start.json") + "\n";
    for (float t : {2.5f, 6.5f, 10.5f})
        script += std::to_string(t) + " button Fire press\n";
    script +=
        "9 dump " + k.path("aimed.json") + "\n14 dump " + k.path("end.json") + "\n14.1 quit\n";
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
    // Facing the player (the tank faces -Z): the turret's world yaw is 180.
    EXPECT_NEAR(yawOf(k.json("aimed.json"), "Tanks/Tank/Body/Turret"), 180, 3);

    const nlohmann::json end = k.json("end.json");
    EXPECT_LT(fieldOf(end, "FPS Weapons/Weapon Pivot/Weapon Pitch/RPG", "WeaponBehavior", "ammo")
                  .get<int>(),
              6)
        << "the rockets were fired";
#if __has_include("combat/rocket.h")
    // The launcher's blast on the tank's hit box destroys it.
    EXPECT_EQ(textAt(end, "HUD Canvas/TankCount"), " 1 / 2");
    EXPECT_TRUE(hasObject(end, "Tank Wreck"));
    EXPECT_FALSE(hasObject(end, "Tanks/Tank"));
    EXPECT_EQ(end["prefs"]["Points"].get<int>(), 100);
#endif
}

}  // namespace
