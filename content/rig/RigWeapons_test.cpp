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

struct Inventory {
    engine::Engine e;
    engine::GameObject& pivot = e.createObject("Pivot");
    game::PlayerWeapons& inv = e.createObject("Weapons").addComponent<game::PlayerWeapons>();
    Inventory() { e.log().setEcho(false); }

    const game::WeaponBehavior* at(int slot) const {
        const auto& ref = inv.weaponOrder.at(size_t(slot));
        return ref ? ref->getComponent<game::WeaponBehavior>() : nullptr;
    }
};

TEST(RigWeapons, EveryRowOfTheRigsTableTakesItsOwnSlot) {
    Inventory t;
    addWeapons(*t.e.activeScene(), t.pivot, t.inv);
    ASSERT_EQ(t.inv.weaponOrder.size(), size_t(kWeaponSlots));
    EXPECT_FALSE(t.e.log().contains("rig weapons"));
    for (const WeaponDef& def : kRigWeapons) {
        const game::WeaponBehavior* w = t.at(def.slot);
        ASSERT_NE(w, nullptr) << def.name;
        EXPECT_EQ(w->gameObject().name(), def.name);
        EXPECT_EQ(w->haveWeapon, def.held) << def.name;
        EXPECT_EQ(w->bulletsLeft, def.bulletsPerClip) << def.name << ": the clip starts full";
        EXPECT_EQ(w->AmmoToRefil, def.ammoToRefil) << def.name;
        // What a drop throws out: the weapon's pickup, found by the reach ray.
        const engine::GameObject* drop = w->weaponDropObj.get();
        ASSERT_NE(drop, nullptr) << def.name;
        EXPECT_EQ(drop->name(), std::string(def.name) + " Pickup");
        EXPECT_EQ(drop->tag(), "Usable");
        const auto* pickup = drop->getComponent<game::WeaponPickup2>();
        ASSERT_NE(pickup, nullptr) << def.name;
        EXPECT_EQ(pickup->weaponNumber, def.slot);
    }
    EXPECT_TRUE(t.at(kStartWeapon) && t.at(kStartWeapon)->haveWeapon);
}

TEST(RigWeapons, RowsOutsideTheInventoryOrOnATakenSlotAreLoggedAndLeftOut) {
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
    EXPECT_EQ(t.pivot.childCount(), 2u);
    for (const char* name : {"'Low'", "'High'", "'Second'"})
        EXPECT_TRUE(t.e.log().contains(name)) << name;
}

}  // namespace
}  // namespace content::rig
