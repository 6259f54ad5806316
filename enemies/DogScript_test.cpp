// The dog: the follow distances, the stop without a complete path, the attack from the command
// to the kill (its timing, the bite's collider switch, the count) and the way back, a target
// lost on the way, the tutorial's dog step, and the death with the player.
#include "enemies/DogScript.h"

#include <gtest/gtest.h>

#include <limits>

#include "combat/SmoothMouseLook.h"
#include "enemies/CompanionNames.h"
#include "enemies/DogTestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Quat.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/TutorialHandling.h"

namespace game {
namespace {

using testing::DogTest;

struct BandCase {
    float distance;  ///< m from the player
    bool standingBefore;
    bool standingAfter;
};

class FollowBand : public DogTest, public ::testing::WithParamInterface<BandCase> {};

// isStopped is set by hand before the frame, so the result shows whether the band changed it or
// left it.
TEST_P(FollowBand, StopsNearGoesFarAndKeepsItsWayBetween) {
    const BandCase& c = GetParam();
    start();
    dogAtDistance(c.distance);
    agent().isStopped = c.standingBefore;
    frames(1);
    EXPECT_NEAR(dog().distance, c.distance, 0.02f);
    EXPECT_EQ(agent().isStopped, c.standingAfter);
}

// 3 m stops and 10 m goes, limits included; 5 m and 8 m belong to the gaps. At 4 m and 8 m both
// starting states appear, since there the dog must keep the one it had.
INSTANTIATE_TEST_SUITE_P(Bands, FollowBand,
                         ::testing::Values(BandCase{2.9f, false, true}, BandCase{3, false, true},
                                           BandCase{4, false, false}, BandCase{4, true, true},
                                           BandCase{5, true, true}, BandCase{6, true, false},
                                           BandCase{7.9f, true, false}, BandCase{8, true, true},
                                           BandCase{8, false, false}, BandCase{9.9f, true, true},
                                           BandCase{10, true, false}, BandCase{12, true, false}));

TEST_F(DogTest, WithoutACompletePathTheDogStands) {
    start();
    // At 12 m the dog would run if its path were complete, so standing can only come from the
    // failed path.
    dogAtDistance(12);
    engine::GameObject& away = engine.createObject("Off the mesh");
    away.transform().setPosition({0, 0, 300});
    dog().Target = &away;
    frames(1);
    EXPECT_FALSE(dog().CalculateNewPath());
    EXPECT_TRUE(agent().isStopped);
    const engine::Vec3 at = dogAt();
    frames(10);
    EXPECT_LT(engine::Vec3::distance(at, dogAt()), 0.05f);
}

class DogAttackTest : public DogTest {
protected:
    EnemyCount* counter = nullptr;
    engine::Text* left = nullptr;

    void SetUp() override {
        // The sight must pick the soldier at 9 m, not the one at 40 m; the check at the end of
        // SetUp() stops the test if it does not.
        posts = {{"Victim", {0, 0, 9}}, {"Other", {3, 0, 40}}};
        start();
        engine::GameObject& count = engine.createObject("Enemies");
        counter = &count.addComponent<EnemyCount>();
        frames(1);
        // Set after a frame, so nothing the component does when it starts can overwrite these
        // values.
        counter->KillAllEnemies = true;
        // Starting at 2, one kill gives 1 and a double count would show as 0.
        counter->Counter = 2;
        left = &engine.createObject("Enemy Left").addComponent<engine::Text>();
        counter->EnemyLeft = left;
        ASSERT_EQ(sight().DogTarget.get(), soldiers[0].root);
    }
    engine::CapsuleCollider& capsuleOf(engine::GameObject* g) {
        return *g->getComponent<engine::CapsuleCollider>();
    }
};

TEST_F(DogAttackTest, BitesKillsCountsOnceAndComesBack) {
    const Soldier& v = soldiers[0];
    sight().DogAttack();
    ASSERT_TRUE(dog().AttackMode);
    // The root's capsule going off is the sign that bite() has run; its time is the base for the
    // kill's timing.
    ASSERT_TRUE(until([&] { return !capsuleOf(v.root).enabled(); }, 5)) << "never bit";
    const float bitAt = engine.time().time();
    // The bite swaps the soldier's hit boxes for its low capsule and holds it.
    EXPECT_FALSE(capsuleOf(v.head).enabled());
    EXPECT_TRUE(capsuleOf(v.afterDeath).enabled());
    EXPECT_TRUE(v.stats->DogAttacking);
    EXPECT_EQ(v.ai->aiStates, EnemyAI::AIstates::alert);
    EXPECT_EQ(v.ai->target.get(), dog().gameObject().getComponent<CharacterStats>());
    frames(3);
    EXPECT_EQ(DogSigth::trackingTargets->size(), 1u) << "a switched-off capsule brings no exit";
    EXPECT_TRUE(clips().isPlaying(companion::kAttack));

    ASSERT_TRUE(until([&] { return v.stats->health <= 0; }, 5)) << "never killed";
    const float attack = content::dog::kAttackLength;
    // One clip length from the bite to AttackFunc() and one more to KillEnemy(); 0.1 s allows for
    // whole frames.
    EXPECT_NEAR(engine.time().time() - bitAt, 2 * attack, 0.1f);
    EXPECT_EQ(counter->Counter, 1);
    EXPECT_EQ(left->text, "1");
    EXPECT_TRUE(v.stats->EnemyNotDied) << "the dog's count reads no guard";
    EXPECT_TRUE(v.stats->killed());
    EXPECT_TRUE(v.pickup->activeSelf());
    EXPECT_TRUE(DogSigth::trackingTargets->empty());
    EXPECT_FALSE(sight().DogTarget);
    EXPECT_FALSE(dog().AttackMode);
    EXPECT_EQ(agent().stoppingDistance, dog().DefaultStoppingDistance);
    // Holds only in the frame of the kill: the next followStep() with a complete path replaces
    // PlayerBack with Player.
    EXPECT_EQ(dog().Target.get(), dog().PlayerBack.get());

    // A second press finds no pick; the dead soldier is not counted again.
    sight().DogAttack();
    frames(1);
    EXPECT_FALSE(dog().AttackMode);
    EXPECT_EQ(dog().Target.get(), dog().Player.get()) << "back to the player";
    // TargetToPlayer clears when pathComplete() reports the arrival.
    ASSERT_TRUE(until([&] { return !dog().TargetToPlayer; }, 8)) << "never came back";
    EXPECT_LT(engine::Vec3::distance(dogAt(), position()), 3.5f);
    EXPECT_EQ(counter->Counter, 1);
}

TEST_F(DogAttackTest, ATargetGoneOnTheWayTurnsTheDogBack) {
    sight().DogAttack();
    // Five frames in, the dog is still short of its target, so the loss happens on the run and not
    // in the bite.
    frames(5);
    engine.destroy(*soldiers[0].root);
    // In the second frame attackStep() finds no target and gives up.
    frames(2);  // gone at the end of the first
    EXPECT_FALSE(dog().AttackMode);
    EXPECT_EQ(dog().Target.get(), dog().PlayerBack.get());
    // One more frame lets followStep() swap PlayerBack for Player.
    frames(1);
    EXPECT_EQ(dog().Target.get(), dog().Player.get());
    // Giving up runs no kill step, so the count stays at 2.
    EXPECT_EQ(counter->Counter, 2);
}

TEST_F(DogAttackTest, AKillByAnotherHandDuringTheBiteIsNotCountedAgain) {
    sight().DogAttack();
    ASSERT_TRUE(until([&] { return !capsuleOf(soldiers[0].root).enabled(); }, 5));
    // Written straight into the record, so nothing is counted here; KillEnemy() then finds no
    // health left and skips its counting steps.
    soldiers[0].stats->health = 0;  // a bullet got there first
    ASSERT_TRUE(until([&] { return !dog().AttackMode; }, 4));
    EXPECT_EQ(counter->Counter, 2);
    EXPECT_EQ(dog().Target.get(), dog().PlayerBack.get());
}

TEST_F(DogAttackTest, TheTutorialsDogStepEndsWithTheCommand) {
    auto& tutorial = engine.createObject("Tutorial").addComponent<TutorialHandling>();
    tutorial.FPSCam = rig.camera;
    frames(1);
    // As after the dog step has shown: the gate is closed until the command re-arms it.
    TutorialHandling::OnlyOnce = false;
    tutorial.DogAttackButton = true;
    auto* lookComp = rig.camera->getComponent<SmoothMouseLook>();
    lookComp->setEnabled(false);
    sight().DogAttack();
    EXPECT_FALSE(tutorial.DogAttackButton);
    EXPECT_TRUE(tutorial.GameComplete);
    // 4.8 s and then 0.4 s more, 5.2 s in all, bracket the 5 s delay from both sides.
    seconds(4.8f);
    EXPECT_FALSE(lookComp->enabled());
    seconds(0.4f);
    EXPECT_TRUE(lookComp->enabled()) << "the touch look is back 5 s later";
}

TEST_F(DogTest, ATargetWithoutAIIsBittenAndCountedWithoutItsSoldierSteps) {
    start();
    engine::GameObject& bare = engine.createObject("Bare target");
    bare.setLayer(soldier::kLayer);
    bare.transform().setPosition({0, 0, 9});
    // Without an EnemyAI bite() leaves this capsule alone, so the test waits for the health to
    // fall rather than for the capsule to switch off.
    auto& capsule = bare.addComponent<engine::CapsuleCollider>();
    capsule.setCenter({0, 1, 0});
    auto& stats = bare.addComponent<CharacterStats>();
    stats.team = 1;
    auto& counter = engine.createObject("Enemies").addComponent<EnemyCount>();
    frames(3);
    counter.KillAllEnemies = true;
    counter.Counter = 1;
    ASSERT_EQ(sight().DogTarget.get(), &bare);
    sight().DogAttack();
    ASSERT_TRUE(until([&] { return stats.health <= 0; }, 8)) << "never killed";
    EXPECT_TRUE(capsule.enabled()) << "no collider switch without the soldier's AI";
    EXPECT_EQ(counter.Counter, 0);
    // A Ref turns false once its object is destroyed, which the plain reference bare cannot show.
    const engine::Ref<engine::GameObject> kept = &bare;
    seconds(5.5f);
    EXPECT_TRUE(kept) << "no death sequence";
}

TEST_F(DogTest, ATurnRateThatIsNoNumberTurnsNothing) {
    start();
    // Unless turnRate() caught it, the NaN would pass through the slerp into the rotation.
    dog().AgentrotSpeed = std::numeric_limits<float>::quiet_NaN();
    const engine::Quat before = dog().transform().rotation();
    // 5 m to the side, well over the 0.1 m below which InstantlyTurn() returns early, so the turn
    // rate is really used.
    dog().InstantlyTurn(dogAt() + engine::Vec3{5, 0, 0});
    EXPECT_LT(engine::Quat::angle(before, dog().transform().rotation()), 1e-3f);
    EXPECT_TRUE(engine.log().contains("turn rate is not a number"));
}

TEST_F(DogTest, DiesOnceWithThePlayerAndStopsReacting) {
    start();
    player().hitPoints = 0;
    frames(1);
    EXPECT_TRUE(clips().isPlaying(companion::kDeath));
    EXPECT_FALSE(dog().OnlyOnceDieAnimation);
    EXPECT_TRUE(agent().isStopped);
    // DisableObj() is due one clip length after the death; the extra 0.2 s covers the frame it
    // falls in.
    seconds(content::dog::kDeathLength + 0.2f);
    EXPECT_EQ(dog().gameObject().getComponent<engine::Animation>(), nullptr);
    EXPECT_EQ(dog().gameObject().getComponent<CharacterStats>(), nullptr);
    frames(5);  // and nothing after it fails for the clips and record being gone
    EXPECT_TRUE(agent().isStopped);
}

TEST_F(DogTest, WithoutThePlayerRigTheDogStandsAndTheCommandOnlyCalls) {
    start();
    // The rig's player component goes; its object stays, and the dog's sight on it.
    engine.destroy(*rig.player->getComponent<FPSPlayer>());
    // The component is gone at the end of the first frame, so the second is the one in which
    // update() finds no player.
    frames(2);
    EXPECT_TRUE(agent().isStopped);
    sight().DogAttack();
    EXPECT_FALSE(dog().AttackMode);
}

}  // namespace
}  // namespace game
