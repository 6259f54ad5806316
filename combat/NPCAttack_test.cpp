/*
 * Checks the gun's burst length, burst end, aim error and damage by layer in small scenes of NPCs.
 * The burst tests open with one call to Fire and let frames do the rest; the aim and damage tests
 * call FireOneShot directly, so neither the fire rate nor the burst count holds their shots back.
 * Targets are set by hand on the AI after quiet().
 */
#include "combat/NPCAttack.h"

#include <gtest/gtest.h>

#include <set>

#include "combat/FPSPlayer.h"
#include "enemies/NpcTestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/math/Random.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::testing {
namespace {

using engine::Vec3;

struct BurstCase {
    const char* name;
    int burstShots, randomShots;
};

class Burst : public NpcTest, public ::testing::WithParamInterface<BurstCase> {};

// Over the seeds the smallest count must equal burstShots and the largest must include the highest
// draw: 2 and 4 for burstShots 2 with randomShots 3.
TEST_P(Burst, FiresItsShotsPlusFewerThanRandomShotsExtraEachWithinDamageBounds) {
    const BurstCase& c = GetParam();
    yard = [this, c](engine::Scene& s) {
        npcs.push_back(npc(s, "Shooter", {0, 0, 8}, 2));
        npcs.push_back(npc(s, "Target", {0, 0, 14}, 3));
        npcs[0].gun->burstShots = c.burstShots;
        npcs[0].gun->randomShots = c.randomShots;
        npcs[0].gun->damage = 0.01f;
        // Enough to outlive the bursts of all twelve seeds, since losing the target would cut one
        // short.
        npcs[1].damage->hitPoints = 1e6f;
    };
    // Short against the default fireRate of 0.097 s, so each shot falls in a frame of its own and
    // is counted.
    frameTime = 0.01f;
    start();
    quiet();
    NPCAttack& gun = *npcs[0].gun;
    AIR& ai = *npcs[0].ai;
    std::set<int> counts;
    for (int seed = 1; seed <= 12; ++seed) {
        engine.random().seed(uint64_t(seed));
        ai.target = npcs[1].root;
        ai.TargetAIComponent = npcs[1].ai;
        ai.lastVisibleTargetPosition = npcs[1].at() + Vec3{0, 1.6f, 0};
        int shots = 0;
        // Read before Fire, so the opening shot is counted too. shotsFired would not do: update
        // sets it to 0 when the burst ends.
        float last = gun.shootStartTime;
        gun.Fire();
        for (int f = 0; f < 100; ++f) {
            if (gun.shootStartTime != last) {
                ++shots;
                last = gun.shootStartTime;
                EXPECT_GE(gun.damageAmt, gun.damage);
                EXPECT_LE(gun.damageAmt, 2 * gun.damage);
            }
            frames(1);
        }
        EXPECT_TRUE(gun.doneShooting);
        counts.insert(shots);
    }
    EXPECT_EQ(*counts.begin(), c.burstShots);
    EXPECT_EQ(*counts.rbegin(), c.burstShots + std::max(c.randomShots, 1) - 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Burst,
                         ::testing::Values(BurstCase{"ThreeNoExtra", 3, 1},
                                           BurstCase{"TwoUpToTwoExtra", 2, 3},
                                           BurstCase{"OneZeroBound", 1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(NpcTest, ABurstEndsWhenItsTargetDies) {
    yard = [this](engine::Scene& s) {
        npcs.push_back(npc(s, "Shooter", {0, 0, 8}, 2));
        npcs.push_back(npc(s, "Target", {0, 0, 14}, 3));
        npcs[0].gun->burstShots = 10;
    };
    start();
    quiet();
    AIR& ai = *npcs[0].ai;
    ai.target = npcs[1].root;
    ai.TargetAIComponent = npcs[1].ai;
    npcs[0].gun->Fire();
    // targetValid takes a disabled AI for a lost target, so the next update ends the burst well
    // short of its ten shots.
    npcs[1].ai->setEnabled(false);
    frames(2);
    EXPECT_TRUE(npcs[0].gun->doneShooting);
    EXPECT_EQ(npcs[0].gun->shotsFired, 0);
}

struct AimCase {
    const char* name;
    float distance;
    bool exact;
};

class Aim : public NpcTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, ErrsOnlyBeyondTwoAndAHalf) {
    const AimCase& c = GetParam();
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Shooter", {0, 0, 8}, 2)); };
    start();
    quiet();
    AIR& ai = *npcs[0].ai;
    NPCAttack& gun = *npcs[0].gun;
    const Vec3 aim = npcs[0].at() + Vec3{0, 0, c.distance};
    bool anyOff = false;
    for (int i = 0; i < 8; ++i) {
        ai.lastVisibleTargetPosition = aim;
        gun.FireOneShot();
        const Vec3 off = gun.targetPos - aim;
        // One offset in eight shots is enough to show the error, while the near shots must all be
        // exact.
        anyOff = anyOff || off.sqrLength() > 0;
        EXPECT_LE(std::abs(off.x), gun.inaccuracy);
        EXPECT_LE(std::abs(off.y), gun.inaccuracy);
        EXPECT_LE(std::abs(off.z), gun.inaccuracy);
    }
    EXPECT_EQ(anyOff, !c.exact);
}

INSTANTIATE_TEST_SUITE_P(Table, Aim,
                         ::testing::Values(AimCase{"Near", 2, true}, AimCase{"Far", 10, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(NpcTest, AShotDamagesWhatItHitsByItsLayer) {
    yard = [this](engine::Scene& s) {
        npcs.push_back(npc(s, "Shooter", {0, 0, 8}, 2));
        npcs.push_back(npc(s, "Rival", {0, 0, 14}, 3));
    };
    start();
    quiet();
    AIR& ai = *npcs[0].ai;
    NPCAttack& gun = *npcs[0].gun;
    // With no error both shots go where they are aimed.
    gun.inaccuracy = 0;
    ai.lastVisibleTargetPosition = npcs[1].at() + Vec3{0, 1.0f, 0};
    gun.FireOneShot();
    EXPECT_TRUE(gun.hitObject);
    EXPECT_FLOAT_EQ(100 - npcs[1].damage->hitPoints, gun.damageAmt);

    const float before = player().hitPoints;
    ai.target = rig.player;
    // At 4 m the aim can be raised for a standing player; 0 keeps it on position().
    ai.targetEyeHeight = 0;
    ai.lastVisibleTargetPosition = position();
    npcs[0].root->transform().setPosition({0, 0, 4});
    // No frame runs between the move and the shot, so the physics world is synced by hand.
    engine.system<engine::PhysicsWorld>()->syncTransforms();
    gun.FireOneShot();
    EXPECT_TRUE(gun.hitObject);
    EXPECT_LT(player().hitPoints, before);
}

}  // namespace
}  // namespace game::testing
