// The pickup lane played through the real executable: the ammunition taken from the spawn,
// the health pickup on the way, the weapon offered at the end wall picked up and dropped
// again, a fall from the lower ledge that hurts, and one from the higher ledge that kills and
// reloads the lane.
#include <gtest/gtest.h>

#include <string>

#include "app/KestrelRun.h"

namespace {

using app::testing::fieldOf;
using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

constexpr const char* kPlayer = "FPS Player";
constexpr const char* kInventory = "FPS Weapons";
constexpr const char* kLuger = "FPS Weapons/Weapon Pivot/Weapon Pitch/LUGER";
constexpr const char* kSmg = "FPS Weapons/Weapon Pivot/Weapon Pitch/MP 40";
constexpr const char* kTpHand =
    "Player Body/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand/TP Weapons/";

float hitPoints(const nlohmann::json& dump) {
    const nlohmann::json v = fieldOf(dump, kPlayer, "FPSPlayer", "hitPoints");
    return v.is_number() ? v.get<float>() : -1000;
}

nlohmann::json inventory(const nlohmann::json& dump, const char* field) {
    return fieldOf(dump, kInventory, "PlayerWeapons", field);
}

/// The world position of the first active object at `path`; {} when there is none.
nlohmann::json position(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o["position"];
    return {};
}

int loads(const nlohmann::json& dump) {
    int n = 0;
    for (const auto& line : dump["log"])
        n += line == "info: scene 'PickupLane' loaded";
    return n;
}

TEST(PickupLaneScript, PickupsDropAndFallsChangeTheInventoryAndHealth) {
    KestrelRun k("pickup-lane");
    // Walking speed takes the rig 4.5 m in 2.2 s and on to the end wall in 3 s more; the
    // lower ledge is 2 m to the right.
    const std::string script = k.write("lane.txt", "1.5 dump " + k.path("spawn.json") +
                                                       "\n"
                                                       "2 axis \"Joystick Move Y\" 1 2.2\n"
                                                       "4.5 dump " +
                                                       k.path("health.json") +
                                                       "\n"
                                                       "5 axis \"Joystick Move Y\" 1 3\n"
                                                       "8.5 dump " +
                                                       k.path("offer.json") +
                                                       "\n"
                                                       "8.6 tap FPSPlayer.PickupWeaponButton\n"
                                                       "10 dump " +
                                                       k.path("weapon.json") +
                                                       "\n"
                                                       "10.2 key K\n"
                                                       "11.5 dump " +
                                                       k.path("drop.json") +
                                                       "\n"
                                                       "12 key 3\n"
                                                       "13.5 dump " +
                                                       k.path("luger.json") +
                                                       "\n"
                                                       "14 axis \"Joystick Move X\" 1 2\n"
                                                       "18 dump " +
                                                       k.path("fall.json") +
                                                       "\n"
                                                       "18.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "PickupLane", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();

    // The ammunition 1.5 m ahead is in reach from the spawn: the reserve fills to 90.
    const nlohmann::json spawn = k.json("spawn.json");
    EXPECT_FALSE(hasObject(spawn, "Ammo Pickup"));
    EXPECT_TRUE(hasObject(spawn, "Health Pickup"));
    EXPECT_TRUE(hasObject(spawn, "MP 40 Pickup"));
    EXPECT_EQ(fieldOf(spawn, kLuger, "WeaponBehavior", "ammo"), 90);
    EXPECT_EQ(fieldOf(spawn, kLuger, "WeaponBehavior", "bulletsLeft"), 8);
    EXPECT_EQ(textAt(spawn, "HUD Canvas/ammoUiObj"), "Ammo : 8 / 90");
    EXPECT_EQ(textAt(spawn, "HUD Canvas/PickUpText"), "Ammo Pickup");
    const float start = hitPoints(spawn);
    const nlohmann::json heal = fieldOf(spawn, "Health Pickup", "HealthPickup", "healthToAdd");
    ASSERT_TRUE(heal.is_number());
    ASSERT_LT(start + heal.get<float>(),
              fieldOf(spawn, kPlayer, "FPSPlayer", "maximumHitPoints").get<float>())
        << "the soldier starts with room for the pickup's health";

    const nlohmann::json health = k.json("health.json");
    EXPECT_FALSE(hasObject(health, "Health Pickup"));
    EXPECT_FLOAT_EQ(hitPoints(health), start + heal.get<float>());

    // At the end wall the reach ray offers the weapon; the panel's button takes it.
    const nlohmann::json offer = k.json("offer.json");
    EXPECT_TRUE(hasObject(offer, "HUD Canvas/WeaponPickupPanel"));
    EXPECT_EQ(textAt(offer, "HUD Canvas/WeaponPickupPanel/WeaponName"), "MP 40");
    EXPECT_EQ(inventory(offer, "totalWeapons"), 2);

    const nlohmann::json weapon = k.json("weapon.json");
    EXPECT_FALSE(hasObject(weapon, "MP 40 Pickup"));
    EXPECT_FALSE(hasObject(weapon, "HUD Canvas/WeaponPickupPanel"));
    EXPECT_EQ(inventory(weapon, "currentWeapon"), 6);
    EXPECT_EQ(inventory(weapon, "totalWeapons"), 3);
    EXPECT_EQ(fieldOf(weapon, kSmg, "WeaponBehavior", "haveWeapon"), true);
    EXPECT_EQ(textAt(weapon, "HUD Canvas/ammoUiObj"), "Ammo : 32 / 96");

    // Dropping it leaves its pickup on the walkway, and the pistol keeps its refilled reserve.
    const nlohmann::json drop = k.json("drop.json");
    EXPECT_EQ(inventory(drop, "totalWeapons"), 2);
    EXPECT_NE(inventory(drop, "currentWeapon"), 6);
    ASSERT_TRUE(hasObject(drop, "MP 40 Pickup"));
    const nlohmann::json dropped = position(drop, "MP 40 Pickup");
    EXPECT_NEAR(dropped[1].get<float>(), 0, 0.5f) << "on the walkway";
    EXPECT_NEAR(dropped[0].get<float>(), 0, 2) << "between the ledges";
    const nlohmann::json luger = k.json("luger.json");
    EXPECT_EQ(inventory(luger, "currentWeapon"), 3);
    EXPECT_EQ(fieldOf(luger, kLuger, "WeaponBehavior", "ammo"), 90);

    // The body's third-person model in the hand follows the weapon in the view.
    const struct {
        const char* dump;
        const char* weapon;
    } held[] = {{"spawn.json", "LUGER"}, {"weapon.json", "MP 40"}, {"luger.json", "LUGER"}};
    for (const auto& h : held) {
        SCOPED_TRACE(h.dump);
        const nlohmann::json j = k.json(h.dump);
        EXPECT_TRUE(hasObject(j, std::string("FPS Weapons/Weapon Pivot/Weapon Pitch/") + h.weapon));
        EXPECT_TRUE(hasObject(j, std::string(kTpHand) + h.weapon + " TP"));
    }
    EXPECT_FALSE(hasObject(drop, std::string(kTpHand) + "MP 40 TP"));

    // 32 m down on the right: 2 hit points a metre, and the soldier lives.
    const nlohmann::json fall = k.json("fall.json");
    EXPECT_LT(position(fall, kPlayer)[1].get<float>(), -30);
    EXPECT_NEAR(hitPoints(fall), hitPoints(health) - 2 * 32, 1);
    EXPECT_EQ(loads(fall), 1);
}

TEST(PickupLaneScript, TheFallFromTheHigherLedgeKillsAndTheLaneReloads) {
    KestrelRun k("pickup-death");
    const std::string script = k.write("death.txt",
                                       "1.5 axis \"Joystick Move X\" -1 1.5\n"
                                       "5 dump " +
                                           k.path("dead.json") +
                                           "\n"
                                           "7 dump " +
                                           k.path("reloaded.json") +
                                           "\n"
                                           "7.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "PickupLane", "--script", script, "--prefs",
                     k.path("prefs.db")}),
              0)
        << k.stderrText();

    // 60 m down on the left takes 120 of the soldier's 100; the pistol drops beside him.
    const nlohmann::json dead = k.json("dead.json");
    EXPECT_LE(hitPoints(dead), 0);
    EXPECT_LT(position(dead, kPlayer)[1].get<float>(), -55);
    ASSERT_TRUE(hasObject(dead, "LUGER Pickup"));
    EXPECT_LT(position(dead, "LUGER Pickup")[1].get<float>(), -55);
    EXPECT_EQ(loads(dead), 1);

    // The lane loads again with the soldier whole at the spawn and the pickups back.
    const nlohmann::json again = k.json("reloaded.json");
    EXPECT_EQ(again["scene"], "PickupLane");
    EXPECT_EQ(loads(again), 2);
    EXPECT_FLOAT_EQ(hitPoints(again), 100);
    EXPECT_NEAR(position(again, kPlayer)[1].get<float>(), 1, 0.1f);
    EXPECT_FALSE(hasObject(again, "LUGER Pickup"));
    EXPECT_TRUE(hasObject(again, "Health Pickup"));
    EXPECT_EQ(inventory(again, "currentWeapon"), 3);
    EXPECT_EQ(fieldOf(again, kLuger, "WeaponBehavior", "ammo"), 90) << "taken again at the spawn";
}

}  // namespace
