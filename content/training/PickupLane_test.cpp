// The pickup lane's contract: the rig's start weapon and reserve, the pickups on the reach
// ray's line at their distances, the two drops beside the spawn; and the first pickup taken
// from the spawn.
#include "content/training/PickupLane.h"

#include <gtest/gtest.h>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup2.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameTest.h"
#include "engine/physics/PhysicsWorld.h"

namespace content::training {
namespace {

// Each test gets a newly loaded lane, so a pickup taken in one test is back in the next.
class PickupLaneTest : public testing::GameTest {
protected:
    void SetUp() override {
        registerPickupLane(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(std::string(kPickupLane)));
        // One frame lets the components start, so that the inventory has its instance and its
        // current weapon.
        frames(1);
    }
    // Dereferences the inventory and the slot directly, so it may be used only for slots the rig
    // fills, after the scene has loaded.
    game::WeaponBehavior& slot(int n) {
        return *game::PlayerWeapons::Instance->weaponOrder[size_t(n)]
                    ->getComponent<game::WeaponBehavior>();
    }
    /// The height of the ground straight below (x, z), from well above the lane.
    float groundBelow(float x, float z) {
        // Starting at y = 10 clears the 3 m wall, and 200 m of ray reaches y = -190, well past the
        // deeper drop. A miss gives -1000, which can't pass for any of the expected heights.
        auto hit = engine.system<engine::PhysicsWorld>()->raycast({x, 10, z}, {0, -1, 0}, 200);
        return hit ? hit->point.y : -1000;
    }
};

TEST_F(PickupLaneTest, TheLaneIsLaidOutAsItsContractSays) {
    ASSERT_TRUE(game::PlayerWeapons::Instance);
    EXPECT_EQ(game::PlayerWeapons::Instance->currentWeapon, rig::kStartWeapon);
    const game::WeaponBehavior& luger = slot(rig::kStartWeapon);
    EXPECT_EQ(luger.gameObject().name(), "LUGER");
    EXPECT_EQ(luger.bulletsLeft, 8);
    EXPECT_EQ(luger.ammo, 32);
    EXPECT_EQ(luger.maxAmmo, 120);
    EXPECT_EQ(luger.AmmoToRefil, 90);
    EXPECT_FALSE(slot(rig::kSmgSlot).haveWeapon);

    const struct {
        const char* name;
        float ahead;
    } pickups[] = {{"Ammo Pickup", kAmmoAhead},
                   {"Health Pickup", kHealthAhead},
                   {"MP 40 Pickup", kWeaponAhead}};
    for (const auto& p : pickups) {
        SCOPED_TRACE(p.name);
        engine::GameObject* g = engine.find(p.name);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->tag(), "Usable");
        EXPECT_NEAR(g->transform().position().x, 0, 1e-4f);
        EXPECT_NEAR(g->transform().position().y, kReachHeight, 1e-4f);
        // The tolerance is wide for the weapon's sake: its box is centred at 10 - 0.175 = 9.825 so
        // that its back touches the wall.
        EXPECT_NEAR(g->transform().position().z, p.ahead, 0.2f);
    }
    EXPECT_EQ(engine.find("MP 40 Pickup")->getComponent<game::WeaponPickup2>()->weaponNumber,
              rig::kSmgSlot);

    EXPECT_NEAR(groundBelow(0, -2), 0, 0.01f);  // behind the player
    // Half a metre past the ledge, at x = 2.5, the ray misses the tower and lands on the ground
    // below.
    EXPECT_NEAR(groundBelow(kLaneHalfWidth + 0.5f, 0), -kRightDrop, 0.01f);
    EXPECT_NEAR(groundBelow(-kLaneHalfWidth - 0.5f, 0), -kLeftDrop, 0.01f);
}

TEST_F(PickupLaneTest, TheAmmoPickupIsTakenFromTheSpawnAndTheOthersWait) {
    // The Ref turns false when the object is destroyed, whereas a plain pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> ammo = engine.find("Ammo Pickup");
    ASSERT_TRUE(ammo);
    // The test sends no input: a pickup within reach is taken just by facing it.
    ASSERT_TRUE(until([&] { return !ammo; }, 3)) << "the pickup 1.5 m ahead is in reach";
    // The reserve rises from 32 to the weapon's AmmoToRefil of 90, not to its maxAmmo of 120.
    EXPECT_EQ(slot(rig::kStartWeapon).ammo, 90) << "the reserve refilled to the pickup's 90";
    // The extra second gives the farther pickups a chance to be taken, so their survival shows
    // that they are out of reach.
    seconds(1);
    EXPECT_NE(engine.find("Health Pickup"), nullptr) << "5 m ahead: out of reach";
    EXPECT_NE(engine.find("MP 40 Pickup"), nullptr);
}

}  // namespace
}  // namespace content::training
