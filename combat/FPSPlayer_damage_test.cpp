// The player's damage on the content's rig: the death that starts once, the pain sound and
// its gate, the block of an aimed blocking weapon, and the three-value damage adapter.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/WeaponBehavior.h"
#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"

namespace game {
namespace {

using content::testing::GameTest;

/// Counts the "Die" messages its object receives.
class DieProbe : public engine::Behaviour<DieProbe> {
public:
    int calls = 0;
    // Registers the method under its message name, which is how sendMessage finds it.
    static void reflect(engine::Reflector<DieProbe>& r) { r.method("Die", &DieProbe::Die); }
    void Die() { ++calls; }
};

// Each test starts from a loaded level after one frame, with the player at 100 hit points. The
// expected values below count down from there.
class DamageTest : public GameTest {
protected:
    void SetUp() override {
        load();
        frames(1);
    }
    /// The current weapon set to block half of a hit while aimed.
    WeaponBehavior& blockingWeapon() {
        WeaponBehavior& w = *player().WeaponBehaviorComponent;
        w.zoomIsBlock = true;
        w.blockDefenseAmt = 0.5f;
        // A cosine of 0.45 is an angle of about 63 degrees, so an attacker at 60 degrees is
        // blocked and one at 70 is not.
        w.blockCoverage = 0.45f;
        w.hitCancelsBlock = false;
        // Puts the last shot far in the past. Right after loading the clock is near zero, and a
        // start time of 0 could count as mid-shot.
        w.shootStartTime = -100;
        player().zoomed = true;
        return w;
    }
    /// An attacker `distance` m away from the player, `angle` degrees off its facing.
    engine::Transform& attackerAt(float angle, float distance = 5) {
        engine::GameObject& a = engine.createObject("Attacker");
        const engine::Transform& me = player().transform();
        // Turns the facing about the vertical axis, so the attacker stays at the player's height
        // and blockAngle comes out as the cosine of `angle`.
        const engine::Vec3 dir = engine::Quat::euler(0, angle, 0) * me.forward();
        a.transform().setPosition(me.position() + dir * distance);
        return a.transform();
    }
};

// Half a hit point already counts as dead, so the first hit sends the message and the two later
// ones return early without touching the points.
TEST_F(DamageTest, DamageThatLeavesHalfAHitPointSendsDieOnce) {
    // The probe sits on the player's own object because that is where the message is sent.
    auto& probe = rig.player->addComponent<DieProbe>();
    player().hitPoints = 1.5f;
    player().ApplyDamage(1);
    EXPECT_FLOAT_EQ(player().hitPoints, 0.5f);
    player().ApplyDamage(1);
    player().ApplyDamage(40);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FLOAT_EQ(player().hitPoints, 0.5f);
}

struct PainCase {
    const char* name;
    float hitPointsAfter;  ///< the hit points once the hit is taken
    float damage;
    bool underWater;
    enum { Little, Big, Drown } clip;
};

class PainSoundTest : public DamageTest, public ::testing::WithParamInterface<PainCase> {};

// Asks painSound() directly instead of dealing damage, so the time gate plays no part and the hit
// points can be set straight to their value after the hit.
TEST_P(PainSoundTest, PainSound) {
    const PainCase& c = GetParam();
    player().hitPoints = c.hitPointsAfter;
    walker().holdingBreath = c.underWater;
    const FPSPlayer::Clip expected = c.clip == PainCase::Big      ? player().painBig
                                     : c.clip == PainCase::Little ? player().painLittle
                                                                  : player().painDrown;
    // Without this check an empty expected clip could match an empty result and the case would
    // prove nothing.
    ASSERT_TRUE(expected) << "the rig carries every pain clip";
    EXPECT_EQ(player().painSound(c.damage), expected);
}

// The rows sit on both sides of the strict limits: 31 damage and 39 points are big, while 30
// damage and 40 points are little. The last row uses damage that would be big on land, to show
// that holding breath comes first.
INSTANTIATE_TEST_SUITE_P(
    Hits, PainSoundTest,
    ::testing::Values(PainCase{"over_thirty_is_big", 69, 31, false, PainCase::Big},
                      PainCase{"thirty_at_fifty_is_little", 50, 30, false, PainCase::Little},
                      PainCase{"below_forty_is_big", 39, 1, false, PainCase::Big},
                      PainCase{"forty_is_little", 40, 1, false, PainCase::Little},
                      PainCase{"under_water_drowns", 90, 31, true, PainCase::Drown}),
    [](const auto& info) { return std::string(info.param.name); });

// The gap is random, so the steps are chosen to work for any draw: 0.4 s is below the shortest gap
// of 0.5 s, and 0.8 s in total is past the longest of 0.75 s.
TEST_F(DamageTest, APainSoundWaitsHalfASecondAtLeast) {
    const float now = engine.time().time();
    player().ApplyDamage(5);
    const float gate = player().gotHitTimer;
    EXPECT_GE(gate, now + 0.5f);
    EXPECT_LE(gate, now + 0.75f);
    seconds(0.4f);
    player().ApplyDamage(5);
    EXPECT_EQ(player().gotHitTimer, gate) << "no sound, so the gate stays";
    seconds(0.4f);
    player().ApplyDamage(5);
    EXPECT_GT(player().gotHitTimer, gate) << "past the gate the next sound plays";
}

// Half of 20 is taken off, which leaves 90. At 10 degrees the cosine is about 0.98, hence the
// check against 0.9.
TEST_F(DamageTest, ABlockingWeaponTakesItsShareOfAHitFromAhead) {
    blockingWeapon();
    player().ApplyDamage(20, &attackerAt(10));
    EXPECT_FLOAT_EQ(player().hitPoints, 90);
    EXPECT_GT(player().blockAngle, 0.9f);
    EXPECT_FALSE(player().blockState) << "the hit ends the block";
    EXPECT_TRUE(player().zoomed) << "this weapon's hits leave the aim on";
}

struct BlockCase {
    const char* name;
    float angle;  ///< degrees between the facing and the attacker
    bool aimed, meleeOnly, melee, midShot, attacker;
    float hitPointsAfter;
};

class BlockTest : public DamageTest, public ::testing::WithParamInterface<BlockCase> {};

// Tells a blocked hit from a whole one by the points left: 100 - 20 * 0.5 is 90, and 100 - 20 is
// 80.
TEST_P(BlockTest, Block) {
    const BlockCase& c = GetParam();
    WeaponBehavior& w = blockingWeapon();
    // Overrides the aim that blockingWeapon() has just switched on, so it has to come after that
    // call.
    player().zoomed = c.aimed;
    w.onlyBlockMelee = c.meleeOnly;
    // A shot that starts now is still within its fire rate, so the block is refused.
    if (c.midShot) w.shootStartTime = engine.time().time();
    player().ApplyDamage(20, c.attacker ? &attackerAt(c.angle) : nullptr, c.melee);
    EXPECT_FLOAT_EQ(player().hitPoints, c.hitPointsAfter);
}

// The first row is the plain block; the others vary the angle, the aim, the melee flags, the shot
// or the attacker. The two melee-only rows differ just in the kind of hit, which decides between
// 80 and 90.
INSTANTIATE_TEST_SUITE_P(
    Hits, BlockTest,
    ::testing::Values(
        BlockCase{"ahead", 0, true, false, false, false, true, 90},
        BlockCase{"inside_the_coverage", 60, true, false, false, false, true, 90},
        BlockCase{"outside_the_coverage", 70, true, false, false, false, true, 80},
        BlockCase{"behind", 180, true, false, false, false, true, 80},
        BlockCase{"not_aimed", 0, false, false, false, false, true, 80},
        BlockCase{"shot_for_a_melee_only_block", 0, true, true, false, false, true, 80},
        BlockCase{"melee_for_a_melee_only_block", 0, true, true, true, false, true, 90},
        BlockCase{"while_the_shot_is_fired", 0, true, false, false, true, true, 80},
        BlockCase{"without_an_attacker", 0, true, false, false, false, false, 80}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs as one sequence on the same player, so the points carry over: 90 after the blocked hit,
// unchanged by the refused calls, then 70.
TEST_F(DamageTest, TheThreeValueAdapterTakesOnlyDamageAttackerAndMeleeFlag) {
    blockingWeapon();
    const engine::Ref<engine::GameObject> attacker = &attackerAt(0).gameObject();
    const engine::Arg good[] = {20.f, attacker, false};
    player().ApplyDamageEmerald(good);
    EXPECT_FLOAT_EQ(player().hitPoints, 90) << "blocked, as ApplyDamage with the attacker";

    const engine::Arg twoValues[] = {20.f, attacker};
    // The 20 here is an int, not a float, and the adapter does not convert it.
    const engine::Arg wrongTypes[] = {20, attacker, false};
    const engine::Arg noAttacker[] = {20.f, engine::Ref<engine::GameObject>{}, false};
    player().ApplyDamageEmerald(twoValues);
    player().ApplyDamageEmerald(wrongTypes);
    EXPECT_FLOAT_EQ(player().hitPoints, 90) << "refused";
    EXPECT_TRUE(engine.log().contains("damage refused"));
    // The weapon is still aimed and able to block, so it is the missing attacker that lets the
    // full 20 through.
    player().ApplyDamageEmerald(noAttacker);
    EXPECT_FLOAT_EQ(player().hitPoints, 70) << "no attacker: the whole hit";
}

}  // namespace
}  // namespace game
