// Ejected shells: how long they follow the weapon, what they inherit, their landing sound and
// their return to the pool.
#include "combat/ShellEjection.h"

#include <gtest/gtest.h>

#include "combat/PlayerWeapons.h"
#include "combat/TempAudioTimer.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "content/testing/GameTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

// A level with a two-entry pool: entry 0 holds the objects that play landing sounds, entry
// kShellIndex the shells.
class ShellEjectionTest : public content::testing::GameTest {
protected:
    static constexpr int kShellIndex = 1;
    engine::GameObject* poolObj = nullptr;

    void SetUp() override {
        // Assigned before load, which builds the level from it.
        level = [this](engine::Scene& s) {
            engine::GameObject& sound = s.createTemplate("Sound");
            sound.addComponent<engine::AudioSource>().playOnAwake = false;
            sound.addComponent<TempAudioTimer>();
            engine::GameObject& shell = s.createTemplate("Shell");
            shell.transform().setLocalScale({0.01f, 0.01f, 0.03f});
            shell.addComponent<engine::BoxCollider>();
            shell.addComponent<engine::Rigidbody>().setMass(0.01f);
            // Five seconds of silence, 48000 * 5 samples, so that a sound started at landing has
            // not run out when a test looks at it two seconds after the ejection.
            shell.addComponent<ShellEjection>().shellSounds = {std::make_shared<engine::AudioClip>(
                "tink", 1, 48000, std::vector<float>(48000 * 5, 0.f))};
            poolObj = &s.create("Pool");
            auto& pool = poolObj->addComponent<YoltObjectPool>();
            pool.objRegistry.resize(2);
            pool.objRegistry[0].templateObj = &sound;
            pool.objRegistry[0].poolSize = 2;
            pool.objRegistry[kShellIndex].templateObj = &shell;
            pool.objRegistry[kShellIndex].poolSize = 4;
            pool.objRegistry[kShellIndex].ignorePlayerCollision = true;
        };
        load();
        seconds(1);  // past the first weapon's switch-in
    }

    /// Ejects a shell as the weapon does: placed by the weapon, parented to the view, spun.
    ShellEjection& eject(bool dzAiming = false) {
        WeaponBehavior* w = PlayerWeapons::Instance->CurrentWeaponBehaviorComponent.get();
        w->shellRBPoolIndex = kShellIndex;
        const engine::Vec3 at = rig.weapons->transform().position() + engine::Vec3{0.2f, 0, 0.4f};
        engine::GameObject* obj = YoltObjectPool::instance.get()->SpawnPooledObj(
            kShellIndex, at, engine::Quat::identity());
        EXPECT_NE(obj, nullptr);
        obj->setParent(rig.weapons);
        auto& shell = *obj->getComponent<ShellEjection>();
        // The weapon goes in before InitializeShell, which copies its spin and duration. dzAiming
        // is written each time because a reused shell would keep the value of its last ejection.
        shell.WeaponBehaviorComponent = w;
        shell.RBPoolIndex = kShellIndex;
        shell.dzAiming = dzAiming;
        shell.InitializeShell();
        return shell;
    }
    bool followsWeapon(const ShellEjection& s) { return s.gameObject().parent() == rig.weapons; }
};

// Each case brackets the moment of release: a standing player's shell must still be held at 0.4 s
// and be free by 0.6 s, and a runner's must be free within 0.04 s, little more than a frame.
TEST_F(ShellEjectionTest, AShellLeavesTheWeaponAfterItsParentTime) {
    struct Case {
        const char* name;
        bool dzAiming;
        bool run;
        float stillWith;  ///< s; still following the weapon then (negative: not even then)
        float goneBy;     ///< s
    };
    const Case cases[] = {
        {"standing", false, false, 0.4f, 0.6f},
        {"dead-zone aiming", true, false, 0.03f, 0.2f},
        {"running", false, true, -1, 0.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.run) {
            hold(0, 1);
            seconds(1);
            ASSERT_TRUE(walker().sprintActive);
        }
        ShellEjection& s = eject(c.dzAiming);
        if (c.stillWith >= 0) {
            seconds(c.stillWith);
            EXPECT_TRUE(followsWeapon(s));
            EXPECT_TRUE(s.parentState);
        }
        // goneBy counts from the ejection, so the time already waited is taken off: 0.6 - 0.4
        // leaves 0.2 s for the standing case. The running case's -1 counts as 0 and leaves the
        // full 0.04 s.
        seconds(c.goneBy - std::max(c.stillWith, 0.f));
        EXPECT_FALSE(followsWeapon(s));
        EXPECT_FALSE(s.parentState);
        // The stick is released and a second passes, so that the next case does not start with
        // this one's movement.
        hold(0, 0);
        seconds(1);
    }
}

TEST_F(ShellEjectionTest, AWalkingPlayerGivesTheShellHisSpeedAStandingOneNone) {
    for (bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "standing");
        if (walking) {
            // Walk mode is needed because CalcShellPos passes speed on only while canRun is false;
            // a player able to run would give the shell none.
            walkMode();
            hold(0, 1);
            seconds(1);
            ASSERT_TRUE(walker().moving);
            ASSERT_FALSE(walker().canRun);
        }
        ShellEjection& s = eject();
        seconds(0.5f);
        // Read while the player walks steadily, close to the release; by the check 0.1 s later the
        // shell must be free. Only x and z are compared, since gravity changes y.
        const engine::Vec3 player = velocity();
        seconds(0.1f);
        ASSERT_FALSE(followsWeapon(s));
        const engine::Vec3 v = s.getComponent<engine::Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, walking ? player.x : 0, 0.1f);
        EXPECT_NEAR(v.z, walking ? player.z : 0, 0.1f);
        if (walking) {
            // Guards the comparison above: with a player who hardly moved, a shell that inherited
            // nothing would pass as well.
            EXPECT_GT(player.z, 1);
        }
    }
}

TEST_F(ShellEjectionTest, AShellSoundsOnceWhenItLandsAndGoesBackAfterItsDuration) {
    ShellEjection& s = eject();
    // The pair must be ignored, or touching the player could use up the single landing sound
    // before the shell reaches the floor.
    const auto& capsule = *rig.player->getComponent<engine::CapsuleCollider>();
    EXPECT_TRUE(engine.system<engine::PhysicsWorld>()->getIgnoreCollision(
        *s.getComponent<engine::BoxCollider>(), capsule));
    seconds(2);
    EXPECT_FALSE(s.soundState);
    // The pool has two sound objects, so a second landing sound would show as the second one being
    // active.
    auto& sounds = YoltObjectPool::instance.get()->objRegistry[0].pooledObjs;
    EXPECT_TRUE(sounds[0]->activeSelf());
    EXPECT_FALSE(sounds[1]->activeSelf());  // once, however often it bounces
    // 2 + 2.8 = 4.8 s after the ejection, just short of the shell's removal; the next wait takes
    // it to 5.2 s, just past.
    seconds(2.8f);
    EXPECT_TRUE(s.gameObject().activeSelf());
    seconds(0.4f);  // 5 s, the weapon's shellDuration
    EXPECT_FALSE(s.gameObject().activeSelf());
    // Being back under the pool object shows that the pool took the shell; the fallback in update
    // only deactivates it.
    EXPECT_EQ(s.gameObject().parent(), poolObj);
}

TEST_F(ShellEjectionTest, AShellAtRestSoonStopsBeingSimulated) {
    ShellEjection& s = eject();
    seconds(0.6f);  // let go of the weapon, then dropped away from the player, who never rests
    ASSERT_FALSE(s.parentState);
    s.transform().setPosition(rig.player->transform().position() + engine::Vec3{3, 0, 0});
    auto& body = *s.getComponent<engine::Rigidbody>();
    float atRest = 0, waited = 0;
    // The bound ends the loop if the body never sleeps. With the 0.6 s before it, the wait stops
    // at about 4.6 s, before the shell's 5 s are over, so the shell is still active for the last
    // check.
    while (!body.isSleeping() && waited < 4) {
        frames(1);
        waited += frameTime;
        // Stillness is judged by the engine's general limits, not by the shell's kRestSpeed and
        // kRestSpin.
        const bool still = body.velocity().length() < engine::Rigidbody::kSleepLinearSpeed &&
                           body.angularVelocity().length() < engine::Rigidbody::kSleepAngularSpeed;
        // Only unbroken rest counts: one frame of faster movement sets the sum back to 0.
        atRest = still ? atRest + frameTime : 0;
    }
    EXPECT_TRUE(body.isSleeping());
    // At most 0.1 + 0.2 = 0.3 s of rest may pass before the body sleeps.
    EXPECT_LT(atRest, ShellEjection::kSleepDelay + 0.2f);  // well before the usual 2 s
    EXPECT_TRUE(s.gameObject().activeSelf());
}

}  // namespace
}  // namespace game
