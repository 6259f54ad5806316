/*
 * Runs the ammo and weapon pickups inside a loaded game level, and the grenade fuse on a bare
 * engine. A pickup test fills `level` with a callback that builds its objects, calls ready() to
 * load and run one frame, then calls the pickup's methods directly and reads the result from the
 * weapon slots. Whether a pickup is gone is read from an engine::Ref, which tests false once its
 * object is destroyed.
 */
#include "combat/Pickups.h"

#include <gtest/gtest.h>

#include <vector>

#include "combat/AmmoPickup.h"
#include "combat/ArrowObject.h"
#include "combat/ExplosiveObject.h"
#include "combat/FadeOutDecals.h"
#include "combat/GrenadeObject.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup.h"
#include "combat/WeaponPickup2.h"
#include "combat/YoltObjectPool.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

using content::rig::kBackupSlot;   // empty hands: not droppable, not counted
using content::rig::kRifleSlot;    // not held
using content::rig::kStartWeapon;  // held, in the hands at start

// Gives the tests the live inventory and its slots. `level` has to be set before ready(), and
// pointers filled in by the callback are null until then.
class PickupTest : public content::testing::GameTest {
public:
    PlayerWeapons& inv() { return *PlayerWeapons::Instance.get(); }
    WeaponBehavior& slot(int i) { return *inv().behaviourAt(i); }
    template <class T>
    static T& pickup(engine::Scene& s, const char* name) {
        engine::GameObject& g = s.create(name);
        g.transform().setPosition({0, 0.5f, 20});
        g.addComponent<engine::BoxCollider>();
        return g.addComponent<T>();
    }
    void ready() {
        load();
        frames(1);
    }
};

TEST_F(PickupTest, AmmoRefillsEachShortWeaponToItsRefillOrTheLimit) {
    struct Case {
        int ammo, maxAmmo, refill;
        int want;
    };
    const Case cases[] = {
        {10, 240, 120, 120},   // short: the refill
        {237, 240, 120, 240},  // the pickup's 5 would pass the limit: the limit
        {240, 240, 120, 240},  // full: untouched
        {200, 240, 120, 200},  // above the refill: keeps its rounds
    };
    AmmoPickup* p = nullptr;
    level = [&](engine::Scene& s) { p = &pickup<AmmoPickup>(s, "Ammo"); };
    ready();
    // One pickup serves all four cases, so it must survive each use.
    p->removeOnUse = false;
    // With 5 to add, 10 would reach only 15, so the refill of 120 wins, while 237 would reach 242
    // and is held at 240. At 200 the refill is already passed, and even the 5 is not added.
    p->ammoToAdd = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ammo);
        for (int s : {kStartWeapon, kRifleSlot}) {
            slot(s).ammo = c.ammo;
            slot(s).maxAmmo = c.maxAmmo;
            slot(s).AmmoToRefil = c.refill;
        }
        p->PickUpItem(nullptr);
        EXPECT_EQ(slot(kStartWeapon).ammo, c.want);
        EXPECT_EQ(slot(kRifleSlot).ammo, c.want) << "weapons not held are refilled too";
    }
}

TEST_F(PickupTest, AnAmmoPickupGoesOnlyWhenItRefilledSomething) {
    AmmoPickup* p = nullptr;
    level = [&](engine::Scene& s) { p = &pickup<AmmoPickup>(s, "Ammo"); };
    ready();
    // Taken before the pickup is used, since `p` would dangle after a destroy while the Ref turns
    // false.
    engine::Ref<engine::GameObject> alive = &p->gameObject();
    // Every weapon is filled, held or not, because a single short one would be enough to use the
    // pickup up.
    for (const auto& weapon : inv().weaponOrder)
        if (weapon)
            if (auto* w = weapon->getComponent<WeaponBehavior>()) w->ammo = w->maxAmmo;
    p->PickUpItem(nullptr);
    frames(1);
    ASSERT_TRUE(alive) << "everything full: it stays";
    // One short weapon is enough, even one the player does not hold.
    slot(kRifleSlot).ammo = 0;
    p->PickUpItem(nullptr);
    frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(PickupTest, APooledAmmoPickupReturnsToThePool) {
    engine::GameObject* poolObj = nullptr;
    YoltObjectPool* pool = nullptr;
    level = [&](engine::Scene& s) {
        poolObj = &s.create("Pool");
        pool = &poolObj->addComponent<YoltObjectPool>();
        auto& tmpl = s.createTemplate("Ammo");
        tmpl.addComponent<AmmoPickup>().objectPoolIndex = 1;
        // Two entries are needed for index 1 to exist, and that index has to match the
        // objectPoolIndex set on the template.
        pool->objRegistry.resize(2);
        pool->objRegistry[1].poolSize = 1;
        pool->objRegistry[1].templateObj = &tmpl;
    };
    ready();
    engine::GameObject* copy = pool->SpawnPooledObj(1, {0, 0.5f, 3}, {});
    ASSERT_NE(copy, nullptr);
    frames(1);
    // Without a short weapon the pickup would not be used and would never go back.
    slot(kStartWeapon).ammo = 0;
    copy->getComponent<AmmoPickup>()->PickUpItem(nullptr);
    frames(1);
    engine::Ref<engine::GameObject> alive = copy;
    EXPECT_TRUE(alive) << "kept by the pool";
    // A returned entry is switched off and hangs under the pool object again, rather than being
    // destroyed.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), poolObj);
}

TEST_F(PickupTest, WhatIsStuckInAPickupLeavesIt) {
    AmmoPickup* p = nullptr;
    engine::GameObject *poolObj = nullptr, *entry = nullptr, *arrowObj = nullptr;
    level = [&](engine::Scene& s) {
        p = &pickup<AmmoPickup>(s, "Ammo");
        poolObj = &s.create("Pool");
        poolObj->addComponent<YoltObjectPool>();
        // The mark is a child of the pickup, and the decal below it names the mark as its
        // parentObj. The mark is therefore what has to go back to the pool, and it would be lost
        // with the pickup if it stayed attached.
        entry = &s.create("BulletMark", &p->gameObject());
        s.create("Decal", entry).addComponent<FadeOutDecals>().parentObj = entry;
        arrowObj = &s.create("Arrow", &p->gameObject());
        // Trigger collider and kinematic body are the state of an arrow that is stuck. The checks
        // below expect both undone, so that the arrow can drop and be collected.
        arrowObj->addComponent<engine::BoxCollider>().setIsTrigger(true);
        arrowObj->addComponent<engine::Rigidbody>().setIsKinematic(true);
        arrowObj->addComponent<ArrowObject>();
    };
    ready();
    p->FreePooledObjects();
    EXPECT_EQ(entry->parent(), poolObj);
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_EQ(arrowObj->parent(), nullptr);
    EXPECT_FALSE(arrowObj->getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(arrowObj->getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_EQ(arrowObj->tag(), "Usable");
    EXPECT_TRUE(arrowObj->getComponent<ArrowObject>()->falling);
}

TEST_F(PickupTest, WeaponPickupsTopUpAHeldWeaponByAClip) {
    struct Case {
        const char* what;
        bool older;  ///< WeaponPickup, not WeaponPickup2
        int ammo;
        float melee;
        int want;
        bool consumed;
    };
    // With a clip of 12 and a limit of 240, 100 becomes 112, and 235 would become 247 but stops at
    // 240. The two kinds differ at the limit: the newer pickup is consumed although it adds
    // nothing, the older one stays.
    const Case cases[] = {
        {"newer: one clip", false, 100, 0, 112, true},
        {"newer: capped", false, 235, 0, 240, true},
        {"newer: at the limit still goes", false, 240, 0, 240, true},
        {"older: one clip", true, 100, 0, 112, true},
        {"older: at the limit stays", true, 240, 0, 240, false},
        {"older: melee stays", true, 100, 0.2f, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* g = nullptr;
        level = [&](engine::Scene& s) {
            if (c.older) {
                auto& p = pickup<WeaponPickup>(s, "Gun");
                p.weaponNumber = kStartWeapon;
                g = &p.gameObject();
            } else {
                auto& p = pickup<WeaponPickup2>(s, "Gun");
                p.weaponNumber = kStartWeapon;
                g = &p.gameObject();
            }
        };
        // Each case loads the level again, so neither the pickup nor the ammo carries over from
        // the case before.
        ready();
        WeaponBehavior& held = slot(kStartWeapon);
        held.bulletsPerClip = 12;  // the clip and limit the cases are written for
        held.maxAmmo = 240;
        held.ammo = c.ammo;
        held.meleeSwingDelay = c.melee;
        engine::Ref<engine::GameObject> alive = g;
        if (c.older)
            g->getComponent<WeaponPickup>()->PickUpItem(nullptr);
        else
            g->getComponent<WeaponPickup2>()->PickUpItem();
        frames(1);
        EXPECT_EQ(held.ammo, c.want);
        EXPECT_EQ(!alive, c.consumed);
    }
}

TEST_F(PickupTest, AFullInventoryMakesRoomOnlyWithSomethingDroppable) {
    WeaponPickup2* p = nullptr;
    level = [&](engine::Scene& s) {
        p = &pickup<WeaponPickup2>(s, "Rifle");
        p->weaponNumber = kRifleSlot;
        // Names a slot that will no longer be droppable, to show that an old choice is not reused.
        p->weaponToDrop = kStartWeapon;  // a stale choice
    };
    ready();
    // The limit is set to the number of weapons already carried, so the next one finds no room.
    inv().maxWeapons = inv().totalWeapons;  // full
    for (const auto& weapon : inv().weaponOrder)
        if (weapon)
            if (auto* w = weapon->getComponent<WeaponBehavior>()) w->droppable = false;
    // The held slots are noted before the pickup, and the list must not be empty or the loop of
    // checks below would pass without testing anything.
    std::vector<int> held;
    for (int i = 0; i < int(inv().weaponOrder.size()); ++i)
        if (inv().behaviourAt(i) && slot(i).haveWeapon) held.push_back(i);
    ASSERT_FALSE(held.empty());
    p->PickUpItem();
    for (int i : held)
        EXPECT_TRUE(slot(i).haveWeapon) << "slot " << i << ": nothing droppable, nothing goes";
    // The rifle is still taken, so the inventory ends above its limit.
    EXPECT_TRUE(slot(kRifleSlot).haveWeapon);
}

TEST_F(PickupTest, AFullInventoryLetsTheCurrentWeaponGo) {
    WeaponPickup2* p = nullptr;
    level = [&](engine::Scene& s) {
        p = &pickup<WeaponPickup2>(s, "Rifle");
        p->weaponNumber = kRifleSlot;
        p->removeOnUse = false;  // a pickup that stays: the old weapon is let go, not thrown
    };
    ready();
    // Gives the start weapon time to come into the hands; the two assertions confirm it is current
    // and droppable, which the rest of the test depends on.
    seconds(2.2f);
    ASSERT_EQ(inv().currentWeapon, kStartWeapon);
    ASSERT_TRUE(slot(kStartWeapon).droppable);
    inv().maxWeapons = inv().totalWeapons;  // full
    p->PickUpItem();
    EXPECT_FALSE(slot(kStartWeapon).haveWeapon);
    EXPECT_TRUE(slot(kRifleSlot).haveWeapon);
    // The mark shows that makeRoom let the old weapon go instead of throwing it out.
    EXPECT_TRUE(slot(kRifleSlot).dropWillDupe);
    EXPECT_TRUE(slot(kBackupSlot).haveWeapon) << "the backup is not what is let go";
    // The switch to the new weapon takes a moment, so the current slot is checked only afterwards.
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, kRifleSlot);
}

TEST_F(PickupTest, AWeaponPickupDestroysItselfAfterItsTime) {
    WeaponPickup* p = nullptr;
    level = [&](engine::Scene& s) { p = &pickup<WeaponPickup>(s, "Dropped"); };
    ready();
    engine::Ref<engine::GameObject> alive = &p->gameObject();
    // The wait is 1 s, checked on both sides: still there at 0.9 s, gone by 1.1 s.
    p->startRoutine(p->DestroyWeapon(1));
    seconds(0.9f);
    EXPECT_TRUE(alive);
    seconds(0.2f);
    EXPECT_FALSE(alive);
}

TEST(GrenadeFuse, GoesOffOnceItsTimeHasPassed) {
    engine::Engine e;
    engine::GameObject& g = e.createObject("GrenadeProjectile");
    auto& boom = g.addComponent<ExplosiveObject>();
    auto& fuse = g.addComponent<GrenadeObject>();
    fuse.fuseTimeAmt = 1;
    e.frame(1.0f / 30);
    for (int i = 0; i < 27; ++i)
        e.frame(1.0f / 30);
    // One frame plus 27 makes 28 frames of 1/30 s, or 0.93 s, just short of the 1 s fuse. Three
    // more make 31 frames, or 1.03 s.
    EXPECT_FLOAT_EQ(boom.hitPoints, 100) << "0.93 s";
    for (int i = 0; i < 3; ++i)
        e.frame(1.0f / 30);
    EXPECT_LT(boom.hitPoints, 0) << "1.03 s: more damage than it had";
}

TEST(GrenadeFuse, WithoutItsExplosiveItSaysSo) {
    engine::Engine e;
    // The message is expected, so it is kept from being echoed, while the log can still be
    // searched for it.
    e.log().setEcho(false);
    e.createObject("Dud").addComponent<GrenadeObject>();
    e.frame(1.0f / 30);
    EXPECT_TRUE(e.log().contains("no ExplosiveObject"));
}

}  // namespace
}  // namespace game
