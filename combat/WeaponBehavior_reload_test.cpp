// Reloads of the weapons known by name (the lever shotgun's rounds, the rifle's thrown clip, the
// staged revolvers and grenade launcher), and reloads and shots with parts or values missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/Ironsights.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponTestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

using testing::WeaponTest;

// Drives whole reloads through the buttons of a test world and checks the counts at moments
// measured from reloadStartTime. A test puts its weapon's values into tune and then calls SetUp,
// which builds the world again, because the framework's own SetUp has run before the test body.
// The expected times are sums of the waits in Reload, so a changed stage or reloadTime moves them.
// Tests that loop over cases rebuild the world for each one.
class WeaponReloadTest : public WeaponTest {
protected:
    bool reloading() { return player().IronsightsComponent->reloading; }
    /// Runs frames until `s` seconds have passed since `from`.
    void at(float from, float s) {
        // The small tolerance absorbs float rounding in the time difference. The result of the
        // wait is dropped, so a time never reached shows up only in the checks that follow.
        until([&] { return now() - from >= s - 1e-4f; }, s + 1);
    }
};

TEST_F(WeaponReloadTest, TheLeverShotgunLoadsOneRoundPerStepAfterItsLeverSequence) {
    engine::GameObject* round = nullptr;
    tune = [&](WeaponBehavior& w) {
        w.gameObject().setName(std::string(weapon::kTenchShootGun));
        w.bulletsLeft = 6;
        w.bulletsToReload = 1;
        w.ammo = 10;
        w.reloadTime = 0.5f;
        round = &w.gameObject().scene()->create("Shell In Hand", &w.gameObject());
        round->setActive(false);
        w.ShootgunBullet = round;
    };
    SetUp();
    seconds(kSettle);
    press("Reload");
    ASSERT_TRUE(reloading());
    // Kept in a local, because each later step overwrites reloadStartTime.
    const float start = weapon().reloadStartTime;
    at(start, 0.7f);
    EXPECT_FALSE(round->activeSelf());  // shown from 0.8 s
    at(start, 1);
    EXPECT_TRUE(round->activeSelf());
    at(start, 2.5f);
    EXPECT_EQ(weapon().bulletsLeft, 6);
    at(start, 2.7f);
    EXPECT_EQ(weapon().bulletsLeft, 7);  // the first step does not wait reloadTime
    // Falls in the gap between the hiding at 2.8 s and the second step's showing at 2.6 + 0.8 =
    // 3.4 s.
    at(start, 3);
    EXPECT_FALSE(round->activeSelf());  // hidden at 2.8 s
    at(start, 5.6f);
    EXPECT_EQ(weapon().bulletsLeft, 7);
    // The second round is due at 2.6 + 2.6 + 0.5 = 5.7 s, so the checks at 5.6 and 5.8 s enclose
    // it.
    at(start, 5.8f);
    EXPECT_EQ(weapon().bulletsLeft, 8);  // 2.6 s lever sequence and reloadTime a step
    EXPECT_EQ(weapon().ammo, 8);
    // A third pass still runs after the clip is full and ends near 5.7 + 3.1 = 8.8 s; it is the
    // one that resets the count.
    seconds(4);
    EXPECT_FALSE(reloading());
    EXPECT_EQ(weapon().bulletsReloaded, 0);
}

TEST_F(WeaponReloadTest, TheRiflesThrownClipGoesAfterItsLifetime) {
    tune = [](WeaponBehavior& w) {
        w.gameObject().setName(std::string(weapon::kM1Grand));
        engine::Scene& s = *w.gameObject().scene();
        engine::GameObject& clip = s.createTemplate("Thrown Clip");
        clip.transform().setLocalScale({0.02f, 0.05f, 0.01f});
        clip.addComponent<engine::BoxCollider>();
        clip.addComponent<engine::Rigidbody>().setMass(0.05f);
        w.clip = &clip;
        w.shellPos = &s.create("Clip Port", &w.gameObject());
        w.bulletsLeft = 0;
        w.reloadTime = 0.5f;
    };
    SetUp();
    seconds(kSettle);  // the empty clip reloads by itself
    ASSERT_TRUE(reloading());
    // The push follows one frame after the clip is created, so the velocity below needs the second
    // frame.
    frames(2);
    ASSERT_EQ(objectsNamed("Thrown Clip"), 1);
    engine::GameObject* thrown = engine.find("Thrown Clip");
    ASSERT_NE(thrown, nullptr);
    EXPECT_GT(thrown->getComponent<engine::Rigidbody>()->velocity().length(), 0);
    seconds(1);
    EXPECT_EQ(weapon().bulletsLeft, 8);
    // With the second already run, this ends half a second before the lifetime is over, and the
    // next wait half a second after it.
    seconds(WeaponBehavior::kClipLifetime - 1.5f);
    EXPECT_EQ(objectsNamed("Thrown Clip"), 1);
    seconds(1);
    EXPECT_EQ(objectsNamed("Thrown Clip"), 0);
}

TEST_F(WeaponReloadTest, StagedReloadsLastTheirStagesAndShowTheRoundsInTurn) {
    struct Case {
        std::string_view name;
        float extra;  ///< s past reloadTime
        float step;   ///< s between rounds shown
    };
    // The second value is the sum of both stage waits. Both revolvers show a round a second,
    // although their stage times differ.
    const Case cases[] = {{weapon::kRevolver, 0.6f + 3.5f, 1},
                          {weapon::kRevolver2, 1 + 5.5f, 1},
                          {weapon::kGrenadeLauncher, 0.9f + 5, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::GameObject*> rounds;
        tune = [&](WeaponBehavior& w) {
            w.gameObject().setName(std::string(c.name));
            w.bulletsLeft = 2;
            w.reloadTime = 0.5f;
            for (int i = 0; i < 2; ++i) {
                rounds.push_back(&w.gameObject().scene()->create("Round", &w.gameObject()));
                w.RevolverBullet.emplace_back(rounds.back());
            }
        };
        SetUp();
        seconds(kSettle);
        press("Reload");
        ASSERT_TRUE(reloading());
        const float start = weapon().reloadStartTime;
        // The rounds are hidden when the stages begin, which is after reloadTime and not at the
        // press.
        const float stage = start + 0.5f;
        at(stage, 0.1f);
        EXPECT_FALSE(rounds[0]->activeSelf());
        at(stage, c.step + 0.1f);
        EXPECT_TRUE(rounds[0]->activeSelf());
        EXPECT_FALSE(rounds[1]->activeSelf());
        at(stage, 2 * c.step + 0.1f);
        EXPECT_TRUE(rounds[1]->activeSelf());
        at(start, 0.5f + c.extra - 0.1f);
        EXPECT_EQ(weapon().bulletsLeft, 2);
        ASSERT_TRUE(until([&] { return weapon().bulletsLeft == 8; }, 1));
        // Waits end on a frame, hence the tolerance of one frame.
        EXPECT_NEAR(now() - start, 0.5f + c.extra, frameTime + 1e-3f);
    }
}

// ---------------------------------------------------------------------------------------------
// Bad content

TEST_F(WeaponReloadTest, AClipWeaponThatLoadsNoRoundsPerStepReloadsTheWholeClip) {
    // Zero and a negative step would never fill the clip; both must act as a step of the whole
    // clip and log one warning.
    for (int perStep : {0, -3}) {
        SCOPED_TRACE(perStep);
        tune = [&](WeaponBehavior& w) {
            w.bulletsLeft = 2;
            w.bulletsToReload = perStep;
            w.reloadTime = 0.5f;
        };
        const int before = warningsWith("bulletsToReload");  // the log outlives each scene
        SetUp();
        seconds(kSettle);
        press("Reload");
        seconds(1);
        EXPECT_EQ(weapon().bulletsLeft, 8);
        EXPECT_EQ(weapon().ammo, 26);
        EXPECT_FALSE(reloading());
        EXPECT_EQ(warningsWith("bulletsToReload") - before, 1);
    }
}

TEST_F(WeaponReloadTest, AHolderWithTwoSourcesFiresAndReloadsSilently) {
    seconds(kSettle);
    auto sources = rig.weapons->getComponents<engine::AudioSource>();
    ASSERT_GE(sources.size(), 3u);
    // The first two sources stay, so the holder has some sources but fewer than the weapon looks
    // for.
    for (size_t i = 2; i < sources.size(); ++i)
        engine.destroy(*sources[i]);
    frames(1);
    weapon().InitializeWeapon();
    pressFire();
    EXPECT_EQ(weapon().bulletsLeft, 7);
    // A reload is refused until more than a fireRate has passed since the shot.
    seconds(0.3f);
    press("Reload");
    seconds(2);
    EXPECT_EQ(weapon().bulletsLeft, 8);
    // A second setup must not repeat the warning.
    weapon().InitializeWeapon();
    EXPECT_EQ(warningsWith("audio sources"), 1);
}

TEST_F(WeaponReloadTest, NamedWeaponsWithoutTheirPartsStillFireAndReload) {
    for (std::string_view name : {weapon::kHmg2, weapon::kRpg, weapon::kM1Grand,
                                  weapon::kTenchShootGun, weapon::kRevolver, weapon::kDualM1911}) {
        SCOPED_TRACE(name);
        tune = [&](WeaponBehavior& w) {
            w.gameObject().setName(std::string(name));
            w.muzzleFlash = w.muzzleLightObj = nullptr;
            w.spawnShell = true;  // no ejection point
            w.useLight = true;    // no cone, spot or point
            // One empty entry takes the staged reloads through the null test of their rounds.
            w.RevolverBullet = {nullptr};
            w.reloadTime = 0.2f;
            w.semiAuto = false;
        };
        SetUp();
        seconds(kSettle);
        holdFire();
        seconds(0.4f);
        holdFire(false);
        frames(1);
        EXPECT_LT(weapon().bulletsLeft, 8);
        seconds(0.3f);  // a reload waits a fire interval after the last shot
        press("Reload");
        // The longest wait here is the revolver's, 0.2 + 4.1 = 4.3 s, so the limit leaves ample
        // room.
        EXPECT_TRUE(until([&] { return weapon().bulletsLeft == 8; }, 12));
        press("Toggle Flashlight");
        EXPECT_TRUE(weapon().lightOn);
    }
}

}  // namespace
}  // namespace game
