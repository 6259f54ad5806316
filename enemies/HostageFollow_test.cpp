// The following hostage: its speeds by distance and hurry, the walk round from the player's
// front to his back, the clips of the per-frame step and of FollowPlayer, the friendly
// soldier's variant, and the death with the player.
#include "enemies/HostageFollow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/hostages/HostageYard.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/CompanionNames.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStatic.h"

namespace game {
namespace {

// Fixture for the hostage tests: start() lays a walkable floor, places one hostage and loads the
// scene. The helpers below dereference the hostage, so each test calls start() before using them.
class HostageTest : public content::testing::GameTest {
protected:
    HostageFollow* hostage = nullptr;
    // Copied into the component while the scene is set up, so a test sets it before start(); a
    // later change has no effect.
    bool playerSoldier = false;

    void start(const engine::Vec3& at = {0, 0, 10}) {
        level = [](engine::Scene& s) {
            floorBox(s, "Walkable", {0, -0.5f, 0}, {120, 1, 120}).addComponent<engine::NavStatic>();
        };
        designer = [this, at](engine::Scene& s) {
            hostage = content::hostages::placeFollowingHostage(s, rig, "Hostage", at, {})
                          .getComponent<HostageFollow>();
            hostage->PlayerSoldier = playerSoldier;
        };
        load();
        frames(2);
    }
    engine::NavMeshAgent& agent() { return *hostage->agent.get(); }
    engine::Animation& clips() { return *hostage->anim.get(); }
    engine::Vec3 at() { return hostage->transform().position(); }
    /// `d` m from the player in a straight line, ahead of him.
    void placeAt(float d) {
        const engine::Vec3 p = position();
        const float dy = p.y - at().y;
        // d is the straight-line distance, so the height difference is taken out to get the step
        // along z: with d = 7 and dy = 1 it is sqrt(48), about 6.93. d must be at least |dy|, or
        // the root is NaN.
        hostage->transform().setPosition({p.x, at().y, p.z + std::sqrt(d * d - dy * dy)});
    }
};

struct SpeedCase {
    float distance;
    bool toPlayer;
    float factor;  ///< times the default speed
};

class HostageSpeed : public HostageTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(HostageSpeed, HurriesWhenFarOrCalled) {
    const SpeedCase& c = GetParam();
    start();
    hostage->TargetToPlayer = c.toPlayer;
    placeAt(c.distance);
    frames(1);  // measures the distance
    // The hostage can walk during the first frame; putting it back makes the second frame start
    // from the distance under test.
    placeAt(c.distance);
    frames(1);
    // The tolerance is half the 0.1 m between the 6.9 and 7 cases, so the two cannot be confused.
    EXPECT_NEAR(hostage->distance, c.distance, 0.05f);
    EXPECT_FLOAT_EQ(agent().speed, hostage->DefaultSpeed * c.factor);
    EXPECT_TRUE(clips().isPlaying(companion::kRun));
}

// 6.9 and 7 straddle kHurryFrom, and 7 itself already counts as far. A call to the player
// overrides the distance: at 12 m the factor is 2, not 4.
INSTANTIATE_TEST_SUITE_P(Speeds, HostageSpeed,
                         ::testing::Values(SpeedCase{6.9f, false, 1}, SpeedCase{7, false, 4},
                                           SpeedCase{12, false, 4}, SpeedCase{6.9f, true, 2},
                                           SpeedCase{12, true, 2}));

// Target serves as the progress marker: it changes to PlayerBack on arrival in front, then to
// Player once the back is reached.
TEST_F(HostageTest, MetInFrontItWalksRoundToThePlayersBackAndStaysThere) {
    start();
    EXPECT_FLOAT_EQ(hostage->DefaultSpeed, content::hostages::kHostageSpeed);
    ASSERT_TRUE(until([&] { return hostage->Target.get() == hostage->PlayerBack.get(); }, 20))
        << "never arrived in front";
    EXPECT_TRUE(clips().isPlaying(companion::kIdle));
    ASSERT_TRUE(until([&] { return hostage->Target.get() == hostage->Player.get(); }, 20))
        << "never reached the back";
    seconds(3);
    const engine::Vec3 fromPlayer = at() - position();
    // A negative dot product means the offset points against his forward: forward (0, 0, 1) and
    // offset (0, 0, -2) give -2.
    EXPECT_LT(engine::Vec3::dot(fromPlayer, rig.player->transform().forward()), 0) << "behind him";
    EXPECT_EQ(hostage->Target.get(), hostage->Player.get());
}

TEST_F(HostageTest, FollowPlayerWalksUnlessCalledToThePlayer) {
    // Starting 20 m off keeps it from arriving, which would end the walk or the hurry, before the
    // clips are checked.
    start({0, 0, 20});
    hostage->setEnabled(false);  // only the bound call moves it
    for (bool toPlayer : {false, true}) {
        hostage->TargetToPlayer = toPlayer;
        hostage->FollowPlayer();
        frames(1);
        EXPECT_TRUE(clips().isPlaying(toPlayer ? companion::kRun : companion::kWalk)) << toPlayer;
    }
}

TEST_F(HostageTest, AFriendlySoldierFollowsOnlyWhenCalledAndWithoutClips) {
    playerSoldier = true;
    start({0, 0, 20});
    frames(10);
    EXPECT_FALSE(agent().enabled()) << "no per-frame step";
    // The soldier's agent starts disabled, so it is switched on by hand before the call can move
    // it.
    agent().setEnabled(true);
    hostage->FollowPlayer();
    frames(30);
    // From z = 20, passing 18 takes more than 2 m of real movement, not just a settling shift.
    EXPECT_LT(at().z, 18.f) << "the call moves it";
    EXPECT_FALSE(clips().isPlaying(companion::kWalk));
    player().hitPoints = 0;
    hostage->FollowPlayer();
    frames(1);
    EXPECT_FALSE(clips().isPlaying(companion::kDeath)) << "it does not die with the player";
}

TEST_F(HostageTest, DiesOnceWithThePlayer) {
    start();
    player().hitPoints = 0;
    frames(1);
    EXPECT_TRUE(clips().isPlaying(companion::kDeath));
    // The flag starts true and is cleared by the death, which keeps later frames from starting it
    // again.
    EXPECT_FALSE(hostage->OnlyOnceDieAnimation);
    // Long enough for the delayed removal; from here clips() must not be used, as its component is
    // gone.
    seconds(1.5f);
    EXPECT_EQ(hostage->gameObject().getComponent<engine::Animation>(), nullptr);
    EXPECT_EQ(hostage->gameObject().getComponent<CharacterStats>(), nullptr);
    // More frames run without the removed components, and the agent must stay stopped.
    frames(3);
    EXPECT_TRUE(agent().isStopped);
}

}  // namespace
}  // namespace game
