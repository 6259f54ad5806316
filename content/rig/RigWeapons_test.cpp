// The rig's weapon rows: each lands in its inventory slot with its designer values, and rows
// that cannot (a slot outside the inventory, a slot already taken) are logged and left out.
#include "content/rig/RigWeapons.h"

#include <gtest/gtest.h>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup2.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content::rig {
namespace {

// One engine per test, with the pivot the weapons hang from and the inventory they fill. The order
// of the members matters: pivot and inv are references to objects that e creates, so e must be
// declared, and thus built, before them.
struct Inventory {
    engine::Engine e;
    engine::GameObject& pivot = e.createObject("Pivot");
    game::PlayerWeapons& inv = e.createObject("Weapons").addComponent<game::PlayerWeapons>();
    Inventory() { e.log().setEcho(false); }

    // Gives null for an empty slot instead of following the empty reference, so a test can check
    // for a missing weapon before it reads one.
    const game::WeaponBehavior* at(int slot) const {
        const auto& ref = inv.weaponOrder.at(size_t(slot));
        return ref ? ref->getComponent<game::WeaponBehavior>() : nullptr;
    }
};

TEST(RigWeapons, EveryRowOfTheRigsTableTakesItsOwnSlot) {
    Inventory t;
    addWeapons(*t.e.activeScene(), t.pivot, t.inv);
    ASSERT_EQ(t.inv.weaponOrder.size(), size_t(kWeaponSlots));
    // Rows that are left out get logged, so a log without this text means that no row of the table
    // was refused.
    EXPECT_FALSE(t.e.log().contains("rig weapons"));
    for (const WeaponDef& def : kRigWeapons) {
        const game::WeaponBehavior* w = t.at(def.slot);
        // ASSERT rather than EXPECT: a null weapon ends the test here, before the checks below
        // would read through it.
        ASSERT_NE(w, nullptr) << def.name;
        EXPECT_EQ(w->gameObject().name(), def.name);
        EXPECT_EQ(w->haveWeapon, def.held) << def.name;
        EXPECT_EQ(w->bulletsLeft, def.bulletsPerClip) << def.name << ": the clip starts full";
        EXPECT_EQ(w->AmmoToRefil, def.ammoToRefil) << def.name;
        // What a drop throws out: the weapon's pickup, found by the reach ray.
        const engine::GameObject* drop = w->weaponDropObj.get();
        ASSERT_NE(drop, nullptr) << def.name;
        // The pickup's name comes from the weapon's and its number is the slot: the LUGER row in
        // slot 3 must drop "LUGER Pickup" with weaponNumber 3.
        EXPECT_EQ(drop->name(), std::string(def.name) + " Pickup");
        EXPECT_EQ(drop->tag(), "Usable");
        const auto* pickup = drop->getComponent<game::WeaponPickup2>();
        ASSERT_NE(pickup, nullptr) << def.name;
        EXPECT_EQ(pickup->weaponNumber, def.slot);
    }
    // The player must own the weapon in the start slot; the first half keeps an empty slot from
    // being read.
    EXPECT_TRUE(t.at(kStartWeapon) && t.at(kStartWeapon)->haveWeapon);
}

// The weapon kinds the weapon code keys on by name, each in its slot; the mission table's
// first weapons (10, 12, 16, 20, 23, 24, 26, 27) are all there.
TEST(RigWeapons, EveryNamedWeaponSitsInItsSlotAndEveryMissionSlotIsFilled) {
    // Names and slots are written out here instead of being read from kRigWeapons, so a renamed or
    // moved row fails the test even though the table still agrees with itself.
    struct Row {
        const char* name;
        int slot;
    } const rows[] = {
        {"Frag Grenade", 0}, {"Unarmed", 1},   {"Knife", 2},      {"LUGER", 3},
        {"K98", 5},          {"MP 40", 6},     {"STG", 10},       {"GrenadeLauncher", 12},
        {"M1Grand", 16},     {"Revolver", 20}, {"DualM1911", 23}, {"TenchShootGun", 24},
        {"HMG2", 26},        {"RPG", 27},      {"Revolver2", 4},  {"Bow", 7},
    };
    Inventory t;
    addWeapons(*t.e.activeScene(), t.pivot, t.inv);
    for (const Row& r : rows) {
        const game::WeaponBehavior* w = t.at(r.slot);
        ASSERT_NE(w, nullptr) << r.name;
        EXPECT_EQ(w->gameObject().name(), r.name);
    }
    const game::WeaponBehavior* stg = t.at(10);
    EXPECT_TRUE(stg->fireModeSelectable && stg->burstAndAuto);
    EXPECT_EQ(t.at(24)->projectileCount, 8);
    EXPECT_EQ(t.at(24)->bulletsToReload, 1) << "round by round";
    EXPECT_TRUE(t.at(1)->unarmed);
    EXPECT_NE(t.at(2)->meleeSwingDelay, 0) << "the knife is a melee weapon";
    EXPECT_TRUE(t.at(0)->fireOnRelease && t.at(7)->fireOnRelease) << "grenade and bow";
    EXPECT_NE(t.at(27)->Rocket.get(), nullptr);
    EXPECT_NE(t.at(26)->HMG2Barrel.get(), nullptr);
    int lights = 0;
    for (const WeaponDef& def : kRigWeapons) {
        const game::WeaponBehavior* w = t.at(def.slot);
        // Adds 1 only for a weapon with the flag, the spot light and the cone mesh together, so a
        // flashlight that lacks one of its parts counts as 0 and fails the total below.
        lights += w->useLight && w->spot && w->lightConeMesh;
        // Barrel smoke that starts 0.45 s after the shot must last longer to show.
        if (w->useBarrelSmoke) {
            EXPECT_GT(w->barrelSmokeDuration, game::WeaponBehavior::kBarrelSmokeWait) << def.name;
        }
    }
    EXPECT_EQ(lights, 1) << "one weapon carries a flashlight";
}

// The values the range's tests and scripts rely on.
TEST(RigWeapons, TheRangesPistolAndSubmachineGunHaveTheirFixedValues) {
    Inventory t;
    addWeapons(*t.e.activeScene(), t.pivot, t.inv);
    const game::WeaponBehavior& luger = *t.at(kStartWeapon);
    EXPECT_EQ(luger.gameObject().name(), "LUGER");
    EXPECT_TRUE(luger.semiAuto);
    EXPECT_EQ(luger.bulletsLeft, 8);
    EXPECT_EQ(luger.bulletsPerClip, 8);
    EXPECT_EQ(luger.bulletsToReload, 8) << "the whole clip at once";
    EXPECT_EQ(luger.ammo, 32);
    EXPECT_FLOAT_EQ(luger.fireRate, 0.2f);
    EXPECT_FLOAT_EQ(luger.reloadTime, 1.75f);
    EXPECT_TRUE(luger.PistolSprintAnim);
    EXPECT_TRUE(luger.spawnShell);
    EXPECT_EQ(luger.shellDuration, 5);
    EXPECT_EQ(luger.maxAmmo, 120);
    EXPECT_EQ(luger.AmmoToRefil, 90);
    // A component built on its own shows the class defaults, and the pistol must match them: its
    // aiming positions and zoomed field of view are the plain ones.
    const game::WeaponBehavior defaults;
    EXPECT_EQ(luger.unzoomXPosition, defaults.unzoomXPosition);
    EXPECT_EQ(luger.unzoomYPosition, defaults.unzoomYPosition);
    EXPECT_EQ(luger.zoomXPosition, defaults.zoomXPosition);
    EXPECT_EQ(luger.zoomYPosition, defaults.zoomYPosition);
    EXPECT_EQ(luger.zoomFOV, defaults.zoomFOV);
    const game::WeaponBehavior& mp40 = *t.at(kSmgSlot);
    EXPECT_EQ(mp40.gameObject().name(), "MP 40");
    EXPECT_FALSE(mp40.semiAuto);
    EXPECT_FALSE(mp40.burstFire);
    EXPECT_EQ(mp40.bulletsLeft, 32);
    EXPECT_EQ(mp40.bulletsPerClip, 32);
    EXPECT_EQ(mp40.ammo, 96);
    EXPECT_FLOAT_EQ(mp40.fireRate, 0.1f);
}

TEST(RigWeapons, RowsOutsideTheInventoryOrOnATakenSlotAreLoggedAndLeftOut) {
    // Slots -1 and kWeaponSlots lie just outside the range and kWeaponSlots - 1 is the last one
    // inside. The two rows for slot 3 carry different ammo, 7 and 9, so the check can tell which
    // of them got in.
    const WeaponDef rows[] = {
        {.name = "Low", .slot = -1},
        {.name = "First", .slot = 3, .ammo = 7},
        {.name = "High", .slot = kWeaponSlots},
        {.name = "Second", .slot = 3, .ammo = 9},
        {.name = "Last", .slot = kWeaponSlots - 1},
    };
    Inventory t;
    addWeapons(*t.e.activeScene(), t.pivot, t.inv, rows);
    ASSERT_EQ(t.inv.weaponOrder.size(), size_t(kWeaponSlots));
    ASSERT_NE(t.at(3), nullptr);
    EXPECT_EQ(t.at(3)->ammo, 7);  // the first row keeps the slot
    ASSERT_NE(t.at(kWeaponSlots - 1), nullptr);
    // Five rows go in and three are refused, which leaves First and Last. Counting the pivot's
    // children also shows that a refused row leaves no object behind there.
    EXPECT_EQ(t.pivot.childCount(), 2u);
    for (const char* name : {"'Low'", "'High'", "'Second'"})
        EXPECT_TRUE(t.e.log().contains(name)) << name;
}

}  // namespace
}  // namespace content::rig
