// Shots of the held weapon beyond the plain raycast: pooled projectiles, the window after a
// sprint, the weapons whose names bring parts of their own, and bad shot values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/BreakableObject.h"
#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

using testing::WeaponTest;

// Adds pooled projectiles to the weapon test world. Tests set the hooks entries, targets and tune
// first and then call SetUp() themselves, which builds the world with them; in a loop each case
// gets a fresh one.
class WeaponFireTest : public WeaponTest {
protected:
    static constexpr int kProjectileIndex = 2;
    static constexpr float kProjectileMass = 0.5f;  ///< kg

    /// A pool entry of three plain bodies without gravity, fired by the held weapon.
    void withProjectiles(float force, bool pulled) {
        // This only stores the setup, so withProjectiles() has to be called before SetUp(). No
        // gravity and a known mass make the launch speed easy to check: an impulse of 5 on 0.5 kg
        // gives 10 m/s.
        entries = [](engine::Scene& s, YoltObjectPool& p) {
            engine::GameObject& body = s.createTemplate("Projectile");
            body.transform().setLocalScale({0.05f, 0.05f, 0.2f});
            body.addComponent<engine::BoxCollider>();
            auto& rb = body.addComponent<engine::Rigidbody>();
            rb.setMass(kProjectileMass);
            rb.setUseGravity(false);
            // The entry can't be number 0, because the weapon treats a projectilePoolIndex of 0 as
            // a plain ray cast.
            p.objRegistry.resize(kProjectileIndex + 1);
            p.objRegistry[kProjectileIndex].templateObj = &body;
            p.objRegistry[kProjectileIndex].poolSize = 3;
        };
        // Force and flag are captured by value, since the hook runs after this function has
        // returned and its parameters are gone.
        tune = [force, pulled](WeaponBehavior& w) {
            w.projectilePoolIndex = kProjectileIndex;
            w.projectileForce = force;
            w.pullProjectileForce = pulled;
        };
    }
    engine::GameObject* projectileCopy(int i) {
        return YoltObjectPool::instance.get()
            ->objRegistry[kProjectileIndex]
            .pooledObjs[size_t(i)]
            .get();
    }
    /// Frames of holding the trigger until the first round leaves the clip; s it took.
    float firstShotAfter(float maxSeconds) {
        const int left = weapon().bulletsLeft;
        const float from = now();
        holdFire();
        const bool shot = until([&] { return weapon().bulletsLeft < left; }, maxSeconds);
        holdFire(false);
        return shot ? now() - from : -1;
    }
};

// ---------------------------------------------------------------------------------------------
// Pooled projectiles

TEST_F(WeaponFireTest, AProjectileLeavesFromBeforeTheCameraWithItsLaunchImpulse) {
    struct Case {
        const char* name;
        float force;
        bool pulled;
        float impulse;  ///< N s applied
    };
    // The last case follows projectileForce * fireHoldMult + minimumProjForce: without a hold this
    // is 5 * 0 + 1.5.
    const Case cases[] = {{"no force", 0, false, 0},
                          {"plain launch", 5, false, 5},
                          {"pulled without a hold: the least impulse", 5, true, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withProjectiles(c.force, c.pulled);
        SetUp();
        seconds(kSettle);
        const engine::Transform& cam = rig.camera->transform();
        // The expected start is taken before the shot, because the recoil turns the camera.
        const engine::Vec3 spawn = cam.position() + cam.forward() * weapon().projSpawnForward;
        pressFire();
        engine::GameObject* p = projectileCopy(0);
        ASSERT_TRUE(p->activeSelf());
        EXPECT_EQ(weapon().projectile.get(), p);
        EXPECT_FLOAT_EQ(weapon().projectileForceAmt, c.impulse);
        EXPECT_EQ(weapon().hitCount, 0);
        const engine::Vec3 v = p->getComponent<engine::Rigidbody>()->velocity();
        EXPECT_NEAR(v.length(), c.impulse / kProjectileMass, 0.01f);
        // A resting projectile has no flight direction, so the angle is compared only when there
        // was an impulse.
        if (c.impulse > 0) {
            EXPECT_NEAR(engine::Vec3::angle(v, weapon().direction), 0, 0.5f);
        }
        // Back along its flight: one frame of physics since it left.
        const engine::Vec3 from = p->transform().position() - v * frameTime;
        EXPECT_NEAR(engine::Vec3::distance(from, spawn), 0, 0.1f);
        EXPECT_NEAR(engine::Vec3::angle(p->transform().forward(), cam.forward()), 0, 0.5f);
    }
}

TEST_F(WeaponFireTest, ProjectilesGoRoundThePoolAndCastNoRay) {
    BreakableObject* wall = nullptr;
    targets = [&](engine::Scene& s) {
        wall = &box(s, "Wall", 30, {6, 6, 1}, "Wood", layer::kBreakable)
                    .addComponent<BreakableObject>();
    };
    withProjectiles(1, false);
    SetUp();
    seconds(kSettle);
    // The pool holds three copies, so the fourth shot must take the first one again.
    const int expected[] = {0, 1, 2, 0};
    for (int n = 0; n < 4; ++n) {
        pressFire();
        EXPECT_EQ(weapon().projectile.get(), projectileCopy(expected[n])) << "shot " << n;
        // Longer than the time between two shots, so the next press isn't refused by the fire
        // rate.
        seconds(0.3f);
    }
    // The clip of 8 lost one round for each of the four shots. Ray shots would have taken 10
    // points each from the wall and left it at 110 instead of 150.
    EXPECT_EQ(weapon().bulletsLeft, 4);
    EXPECT_FLOAT_EQ(wall->hitPoints, 150);  // only the projectiles could reach it
}

// ---------------------------------------------------------------------------------------------
// Leaving the sprint

TEST_F(WeaponFireTest, AfterASprintTheFirstShotWaitsTheRecoveryWindow) {
    struct Case {
        bool pistolSprint;
        float window;  ///< s
    };
    for (const Case& c : {Case{false, WeaponBehavior::kSprintRecovery},
                          Case{true, WeaponBehavior::kPistolSprintRecovery}}) {
        SCOPED_TRACE(c.pistolSprint);
        tune = [&](WeaponBehavior& w) {
            w.PistolSprintAnim = c.pistolSprint;
            // The trigger is held through the whole window. In semi-automatic mode the first
            // refused attempt would use up the press, and no shot would follow until it was
            // released.
            w.semiAuto = false;
        };
        SetUp();
        seconds(kSettle);
        hold(0, 1);
        // Both conditions have to hold before the trigger is pulled; otherwise the shot could
        // leave without any recovery and the measured wait would mean nothing.
        ASSERT_TRUE(until([&] { return walker().sprintActive && !weapon().canShoot; }, 2));
        seconds(0.5f);
        EXPECT_FALSE(weapon().sprintState);
        // Firing leaves the sprint pose; the shot waits for the window.
        input.each = [](engine::Input& in) {
            in.setAxis("Joystick Move Y", 1);
            in.setButton("Fire", true);
        };
        const int left = weapon().bulletsLeft;
        const float from = now();
        ASSERT_TRUE(until([&] { return weapon().bulletsLeft < left; }, 1));
        const float waited = now() - from;
        // The recovery gate demands more than the window, so the wait must be strictly longer. The
        // upper bound leaves room for whole frames: noticing the trigger, leaving the pose and
        // seeing the round go.
        EXPECT_GT(waited, c.window);
        EXPECT_LT(waited, c.window + 2.5f * frameTime);
        EXPECT_TRUE(weapon().sprintState);
        holdFire(false);
        frames(1);
    }
}

// ---------------------------------------------------------------------------------------------
// Weapons known by name

TEST_F(WeaponFireTest, TheHeavyGunsBarrelSpinsWhileTheTriggerIsHeldAndStopsAfterIt) {
    engine::Animator* spin = nullptr;
    engine::AudioSource* whirr = nullptr;
    tune = [&](WeaponBehavior& w) {
        // The barrel code in triggerModes() is chosen by the object's name, so a weapon under its
        // usual name would ignore HMG2Barrel.
        w.gameObject().setName(std::string(weapon::kHmg2));
        w.semiAuto = false;
        w.bulletsLeft = w.bulletsPerClip = w.bulletsToReload = 100;
        engine::GameObject& barrel = w.gameObject().scene()->create("Barrel", &w.gameObject());
        spin = &barrel.addComponent<engine::Animator>();
        whirr = &barrel.addComponent<engine::AudioSource>();
        w.HMG2Barrel = &barrel;
    };
    SetUp();
    seconds(kSettle);
    // Even an untouched trigger requests the stop, so the components, enabled when they were
    // added, are off after settling.
    EXPECT_FALSE(spin->enabled());  // the trigger has rested since the start
    EXPECT_FALSE(whirr->enabled());
    holdFire();
    seconds(0.5f);
    EXPECT_TRUE(spin->enabled());
    EXPECT_TRUE(whirr->enabled());
    holdFire(false);
    frames(1);
    const float released = now();
    // Looks just before and just after the deadline: the barrel still turns 0.05 s ahead of it and
    // has stopped about 0.1 s past it.
    until([&] { return now() - released > WeaponBehavior::kHmg2SpinDown - 0.05f; }, 1);
    EXPECT_TRUE(spin->enabled());
    seconds(0.15f);
    EXPECT_FALSE(spin->enabled());
    EXPECT_FALSE(whirr->enabled());
}

TEST_F(WeaponFireTest, TheRocketLeavesTheLauncherAndReturnsOnlyWhileReserveRemains) {
    struct Case {
        int reserve;
        bool back;  ///< shown again after the return time
    };
    for (const Case& c : {Case{4, true}, Case{0, false}}) {
        SCOPED_TRACE(c.reserve);
        engine::GameObject* rocket = nullptr;
        tune = [&](WeaponBehavior& w) {
            w.gameObject().setName(std::string(weapon::kRpg));
            w.bulletsLeft = w.bulletsPerClip = w.bulletsToReload = 1;
            // The reserve alone decides whether the rocket comes back. The clip holds one round in
            // both cases, so the shot itself is possible with a reserve of 0 as well.
            w.ammo = c.reserve;
            rocket = &w.gameObject().scene()->create("Rocket", &w.gameObject());
            w.Rocket = rocket;
        };
        SetUp();
        seconds(kSettle);
        pressFire();
        EXPECT_FALSE(rocket->activeSelf());
        // The first look falls 0.2 s before the return time and the second 0.1 s after it, so a
        // rocket that returns too early or too late fails the case with a reserve.
        seconds(WeaponBehavior::kRocketReturn - 0.2f);
        EXPECT_FALSE(rocket->activeSelf());
        seconds(0.3f);
        EXPECT_EQ(rocket->activeSelf(), c.back);
    }
}

TEST_F(WeaponFireTest, TheLeverShotgunsEightPelletsEachReachTheTarget) {
    BreakableObject* wall = nullptr;
    targets = [&](engine::Scene& s) {
        wall = &box(s, "Wall", 6, {6, 6, 1}, "Wood", layer::kBreakable)
                    .addComponent<BreakableObject>();
    };
    tune = [](WeaponBehavior& w) {
        w.gameObject().setName(std::string(weapon::kTenchShootGun));
        w.projectileCount = 8;
        // At 6 m this spread moves a pellet about 0.3 m to a side before any recoil factor, far
        // inside the 3 m from the wall's middle to its edge, so no pellet can miss by chance.
        w.shotSpread = 0.05f;
        w.bulletsToReload = 1;
    };
    SetUp();
    seconds(kSettle);
    pressFire();
    EXPECT_EQ(weapon().bulletsLeft, 7);  // one round for all eight
    // Each pellet deals 10 points, so the wall drops from 150 to 70. A pellet lost or counted
    // twice would show as a difference of 10.
    EXPECT_FLOAT_EQ(wall->hitPoints, 150 - 8 * 10);
}

TEST_F(WeaponFireTest, ARoundHitsWhatStandsRightBeforeThePlayerInEitherView) {
    // In third person the round leaves from the eye towards the aim point, and a hit closer
    // than 1.5 m is the one that counts; in first person it leaves from the camera.
    for (const bool thirdPerson : {false, true}) {
        SCOPED_TRACE(thirdPerson ? "third person" : "first person");
        BreakableObject* wall = nullptr;
        targets = [&](engine::Scene& s) {
            // At 1 m the wall is inside the 1.5 m limit, so the third-person case is settled by
            // the ray from the eye, not by the one from the camera.
            wall = &box(s, "Wall", 1, {6, 6, 0.2f}, "Wood", layer::kBreakable)
                        .addComponent<BreakableObject>();
        };
        SetUp();
        seconds(kSettle);
        // The view can be switched only after SetUp(), which creates the camera that carries this
        // component.
        rig.mainCamera->getComponent<CameraControl>()->thirdPersonActive = thirdPerson;
        pressFire();
        EXPECT_EQ(weapon().bulletsLeft, 7);
        EXPECT_FLOAT_EQ(wall->hitPoints, 150 - 10);
    }
}

TEST_F(WeaponFireTest, TwinPistolsEjectFromTheSideThatFired) {
    engine::GameObject* eject = nullptr;
    tune = [&](WeaponBehavior& w) {
        w.gameObject().setName(std::string(weapon::kDualM1911));
        // The count starts odd, so the clip runs 7, 6, 5 and the sides must come out left, right,
        // left. The check after each press reads the position that shot has set.
        w.bulletsLeft = 7;
        w.DualGun_ShellLeftPos = {-0.1f, 0, 0.1f};
        w.DualGun_ShellRightPos = {0.1f, 0, 0.1f};
        eject = &w.gameObject().scene()->create("Eject", &w.gameObject());
        w.shellEjectPosition = eject;
    };
    SetUp();
    seconds(kSettle);
    for (float side : {-0.1f, 0.1f, -0.1f}) {
        pressFire();
        EXPECT_FLOAT_EQ(eject->transform().localPosition().x, side) << weapon().bulletsLeft;
        seconds(0.3f);
    }
}

// ---------------------------------------------------------------------------------------------
// Bad shot values

TEST_F(WeaponFireTest, BadTimingAndSpreadValuesAreLoggedOnceAndTheWeaponStillFires) {
    struct Case {
        const char* field;
        float WeaponBehavior::*value;
        float given, used;
    };
    // Each field is tried with a NaN and a negative value. NaN needs its own case, because
    // ordinary comparisons with it are false and a plain test for values below zero would let it
    // through.
    const Case cases[] = {{"fireRate", &WeaponBehavior::fireRate, std::nanf(""), 0.097f},
                          {"fireRate", &WeaponBehavior::fireRate, -0.1f, 0.097f},
                          {"reloadTime", &WeaponBehavior::reloadTime, std::nanf(""), 1.75f},
                          {"reloadTime", &WeaponBehavior::reloadTime, -1, 1.75f},
                          {"shotSpread", &WeaponBehavior::shotSpread, std::nanf(""), 0},
                          {"shotSpread", &WeaponBehavior::shotSpread, -0.2f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " " << c.given);
        tune = [&](WeaponBehavior& w) { w.*c.value = c.given; };
        const int before = warningsWith(c.field);  // the log outlives each case's scene
        SetUp();
        seconds(kSettle);
        EXPECT_FLOAT_EQ(weapon().*c.value, c.used);
        pressFire();
        EXPECT_EQ(weapon().bulletsLeft, 7);
        // A NaN spread left in place would carry through SprayDirection() into the direction of
        // the shot, where a correct round count alone would not reveal it.
        EXPECT_TRUE(std::isfinite(weapon().direction.x));
        // The second initialization finds the value already replaced, so the count since the start
        // of the case must still be one warning.
        weapon().InitializeWeapon();
        EXPECT_EQ(warningsWith(c.field) - before, 1);
    }
}

}  // namespace
}  // namespace game
