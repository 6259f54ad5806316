// The held weapon in the rig: fire modes, the fire clock, bursts, spread, hits by layer and
// surface, the twin pistols, the off-hand melee, reloads, the flash and the HUD it writes.
#include "combat/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/AppleFall.h"
#include "combat/BreakableObject.h"
#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Ironsights.h"
#include "combat/WeaponTestWorld.h"
#include "enemies/AIR.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

using testing::WeaponTest;

// Plays the held weapon through button presses and stepped frames, then reads its public state,
// the scene's targets and the HUD. Tests fill tune with weapon values and targets with scene
// objects, and call SetUp again so that the world is rebuilt with them; targets runs first, since
// some tune functions use the objects it made. Most tests then let kSettle pass, because reloads
// are refused early in a level. Expected numbers rest on the rig's defaults, a clip of 8 with 32
// in reserve and 10 damage a shot.
class WeaponBehaviorTest : public WeaponTest {
protected:
    /// Frames of holding the trigger until the clip has spent `shots` rounds (at most 3 s).
    void fireUntilSpent(int shots) {
        // Counted from the present clip, so the helper also works later in a test. The target must
        // not be below 0, or the wait runs to its limit.
        const int target = weapon().bulletsLeft - shots;
        holdFire();
        until([&] { return weapon().bulletsLeft <= target; }, 3);
        holdFire(false);
        // One frame with the trigger up lets the weapon see the release before the test goes on.
        frames(1);
    }
};

// ---------------------------------------------------------------------------------------------
// Fire modes

TEST_F(WeaponBehaviorTest, FireModeButtonCyclesTheModesOfASelectableWeapon) {
    struct Case {
        bool selectable, burstAndAuto;
        const char* modes;  ///< after each of three presses: S semi, B burst, A automatic
    };
    // The weapon starts in semi-automatic. With all modes a press leads to burst, automatic and
    // back; without burst it toggles; a weapon that is not selectable ignores the button.
    const Case cases[] = {{true, true, "BAS"}, {true, false, "ASA"}, {false, true, "SSS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes);
        tune = [&](WeaponBehavior& w) {
            w.fireModeSelectable = c.selectable;
            w.burstAndAuto = c.burstAndAuto;
        };
        SetUp();
        seconds(kSettle);
        std::string seen;
        for (int i = 0; i < 3; ++i) {
            press("Fire Mode");
            const WeaponBehavior& w = weapon();
            // The semi-automatic flag is read first, so a burst flag left set beside it does not
            // count as burst.
            seen += w.semiAuto ? 'S' : w.burstFire ? 'B' : 'A';
        }
        EXPECT_EQ(seen, c.modes);
    }
}

// The clip is set to 2 because a full clip would refuse the reload, and the mode press would then
// not meet one.
TEST_F(WeaponBehaviorTest, FireModePressWhileReloadingChangesNothing) {
    tune = [](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.bulletsLeft = 2;
    };
    SetUp();
    seconds(kSettle);
    press("Reload");
    ASSERT_TRUE(player().IronsightsComponent->reloading);
    press("Fire Mode");
    EXPECT_TRUE(weapon().semiAuto);
}

TEST_F(WeaponBehaviorTest, ASwitchInSetsTheReadyDelayOnlyAfterTheLevelsFirstTwoSeconds) {
    struct Case {
        float at;     ///< s into the level
        float delay;  ///< s
    };
    // The switches start at 1 s and 2.5 s and are read 0.3 s later, so the first case stays below
    // two seconds throughout and the second lies wholly above.
    for (const Case& c : {Case{1, 0}, Case{2.5f, 0.6f}}) {
        SCOPED_TRACE(c.at);
        SetUp();
        seconds(c.at);
        PlayerWeapons& inv = *PlayerWeapons::Instance.get();
        // The slot is marked as owned before it is selected; the assertion below makes sure that
        // the switch took place before the delay is read.
        inv.behaviourAt(content::rig::kRifleSlot)->haveWeapon = true;
        inv.startRoutine(inv.SelectWeapon(content::rig::kRifleSlot));
        seconds(0.3f);
        ASSERT_EQ(inv.currentWeapon, content::rig::kRifleSlot);
        EXPECT_FLOAT_EQ(weapon().readyTimeAmt, c.delay);
    }
}

// ---------------------------------------------------------------------------------------------
// The fire clock

TEST_F(WeaponBehaviorTest, AutomaticFireKeepsItsScheduleAt60AndRestartsItAt30FramesASecond) {
    struct Case {
        float frame;     ///< s
        double spacing;  ///< s between scheduled shots
    };
    // At 60 frames a second the schedule keeps the exact rate of 0.097 s although shots fall on
    // frames. At 30 the rate is 2.91 frames, which rounds up to 3 frames, or 0.1 s.
    for (const Case& c : {Case{1.0f / 60, 0.097f}, Case{1.0f / 30, 0.1}}) {
        SCOPED_TRACE(c.frame);
        tune = [](WeaponBehavior& w) {
            w.semiAuto = false;
            w.fireRate = 0.097f;
            // A hundred rounds last the whole second of fire, so no automatic reload breaks the
            // series.
            w.bulletsLeft = w.bulletsPerClip = w.bulletsToReload = 100;
        };
        SetUp();
        frameTime = c.frame;
        seconds(kSettle);
        std::vector<double> scheduled;
        int left = weapon().bulletsLeft;
        holdFire();
        for (int i = 0; i < int(1 / c.frame); ++i) {
            frames(1);
            if (weapon().bulletsLeft != left) {
                left = weapon().bulletsLeft;
                // Records the scheduled time and not the frame's time, which would hide the
                // difference between the two cases.
                scheduled.push_back(weapon().lastFireTime);
            }
        }
        ASSERT_GE(scheduled.size(), 9u);
        EXPECT_FALSE(weapon().audioDisabled);
        // Starts at the third shot, so the gap between the first two is not judged.
        for (size_t i = 2; i < scheduled.size(); ++i)
            EXPECT_NEAR(scheduled[i] - scheduled[i - 1], c.spacing, 1e-4) << i;
    }
}

// The same weapon fires at 0.1 s and then at 0.3 s between shots. The first rate keeps the audio
// clock, the second must switch to the game clock and write lastFireTime in game time, without
// carrying over the old schedule.
TEST_F(WeaponBehaviorTest, SlowWeaponsUseTheGameClockAndTheSwitchRestartsTheSchedule) {
    tune = [](WeaponBehavior& w) {
        w.semiAuto = false;
        w.fireRate = 0.1f;
    };
    SetUp();
    seconds(kSettle);
    fireUntilSpent(1);
    ASSERT_FALSE(weapon().audioDisabled);
    // Longer than either fire rate, so the next shot is not held back by the last one.
    seconds(0.5f);
    weapon().fireRate = 0.3f;
    fireUntilSpent(1);
    EXPECT_TRUE(weapon().audioDisabled);
    EXPECT_NEAR(weapon().lastFireTime, weapon().shootStartTime, 1e-4);  // game time, from 0
}

TEST_F(WeaponBehaviorTest, AtHalfTimeScaleShotsAreAFireRateOfGameTimeApart) {
    tune = [](WeaponBehavior& w) {
        w.semiAuto = false;
        w.fireRate = 0.1f;
    };
    SetUp();
    seconds(kSettle);
    // Set after settling, so only the shots run at half speed. Each frame then moves game time by
    // half as much, and a schedule kept in real time would show gaps of about 0.05 s.
    engine.time().setTimeScale(0.5f);
    std::vector<float> shots;
    int left = weapon().bulletsLeft;
    holdFire();
    for (int i = 0; i < 45; ++i) {
        frames(1);
        if (weapon().bulletsLeft != left) {
            left = weapon().bulletsLeft;
            shots.push_back(weapon().shootStartTime);
        }
    }
    ASSERT_GE(shots.size(), 3u);
    // Only a lower bound is checked, since a shot waits for the next frame and may come late, but
    // never early.
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GE(shots[i] - shots[i - 1], 0.1f - 1e-4f);
}

// Holding for 1.5 s would allow far more than three shots at 0.1 s each, so a clip of 27 shows
// that the burst stops by itself. A new press after a release gives three more, down to 24.
TEST_F(WeaponBehaviorTest, ABurstFiresExactlyItsShotsPerPress) {
    tune = [](WeaponBehavior& w) {
        w.semiAuto = false;
        w.burstFire = true;
        w.fireRate = 0.1f;
        w.bulletsLeft = w.bulletsPerClip = w.bulletsToReload = 30;
    };
    SetUp();
    seconds(kSettle);
    holdFire();
    seconds(1.5f);
    EXPECT_EQ(weapon().bulletsLeft, 27);
    holdFire(false);
    // The release needs frames of its own, or both holds would count as one press.
    frames(2);
    holdFire();
    seconds(1);
    EXPECT_EQ(weapon().bulletsLeft, 24);
}

TEST_F(WeaponBehaviorTest, SpreadHalvesInSemiAutomaticAndNarrowsWhileAiming) {
    struct Case {
        bool semi, zoomed;
        float spread;
    };
    // Semi-automatic halves 0.3 to 0.15 and aiming takes a third, 0.1. Together they give 0.06, a
    // fifth, and not the 0.05 that multiplying both would give.
    const Case cases[] = {
        {false, false, 0.3f}, {true, false, 0.15f}, {false, true, 0.1f}, {true, true, 0.06f}};
    tune = [](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.shotSpread = 0.3f;
    };
    SetUp();
    seconds(1);
    for (const Case& c : cases) {
        weapon().semiAuto = c.semi;
        player().zoomed = c.zoomed;
        // Called directly, without a shot, because the call itself works out shotSpreadAmt from
        // the two flags just set.
        weapon().SprayDirection();
        EXPECT_NEAR(weapon().shotSpreadAmt, c.spread, 1e-6) << c.semi << c.zoomed;
    }
}

// ---------------------------------------------------------------------------------------------
// Hits

TEST_F(WeaponBehaviorTest, OnlyThreeFleshPelletsOfAShotReachTheImpactEffects) {
    engine::ParticleSystem* burst = nullptr;
    targets = [&](engine::Scene& s) {
        box(s, "Dummy", 6, {4, 4, 1}, "Flesh", 0);
        engine::GameObject& fx = s.create("Flesh Impact");
        burst = &s.create("Burst", &fx).addComponent<engine::ParticleSystem>();
        // Keeps the effect still until a hit plays it, so that its particles count the hits.
        burst->playOnAwake = false;
        burst->rateOverTime = 1;
    };
    tune = [&](WeaponBehavior& w) {
        w.projectileCount = 8;
        // The effect is the parent object, with the particle system on its child.
        effects().fleshImpact = burst->gameObject().parent();
    };
    SetUp();
    seconds(kSettle);
    pressFire();
    // All 8 pellets are counted as hits; the limit applies to the impact effects and not to the
    // hits.
    EXPECT_EQ(weapon().hitCount, 8);
    EXPECT_EQ(burst->particleCount(), WeaponBehavior::kMaxFleshHits);
}

TEST_F(WeaponBehaviorTest, HitsReachTheReceiverOfTheirLayer) {
    struct Case {
        const char* name;
        int layer;
        float breakable, character;  ///< hit points after one shot of 10
    };
    // Full values are 150 for the prop and 100 for the character, so 140 or 90 marks the receiver
    // that took the shot. Layer 5 reaches neither.
    const Case cases[] = {{"breakable layer", layer::kBreakable, 140, 100},
                          {"prop layer", layer::kProp, 140, 100},
                          {"npc layer", layer::kNpc, 150, 90},
                          {"other layer", 5, 150, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BreakableObject* prop = nullptr;
        CharacterDamage* npc = nullptr;
        targets = [&](engine::Scene& s) {
            // One target carries both receivers in each case, so the layer alone decides which of
            // them is hit.
            engine::GameObject& t = box(s, "Target", 6, {4, 4, 1}, "Wood", c.layer);
            prop = &t.addComponent<BreakableObject>();
            npc = &t.addComponent<CharacterDamage>();
            t.addComponent<AIR>();
        };
        SetUp();
        seconds(kSettle);
        pressFire();
        EXPECT_FLOAT_EQ(prop->hitPoints, c.breakable);
        EXPECT_FLOAT_EQ(npc->hitPoints, c.character);
    }
}

// The falling prop and the barrel sit on one object and both must answer a single shot: gravity
// goes on for the one, and the other drops from 100 to 90.
TEST_F(WeaponBehaviorTest, APropLayerHitReachesTheFallingPropAndOnlyTheFirstOtherProp) {
    AppleFall* apple = nullptr;
    ExplosiveObject* barrel = nullptr;
    CharacterDamage* idleNpc = nullptr;
    targets = [&](engine::Scene& s) {
        engine::GameObject& t = box(s, "Props", 6, {4, 4, 1}, "Metal", layer::kProp);
        t.addComponent<engine::Rigidbody>().setUseGravity(false);  // hangs until hit
        apple = &t.addComponent<AppleFall>();
        barrel = &t.addComponent<ExplosiveObject>();
        // Stands at 9, behind the props at 6, and would lose hit points if the shot went on
        // through them.
        engine::GameObject& n = box(s, "Npc", 9, {4, 4, 1}, "Flesh", layer::kNpc);
        idleNpc = &n.addComponent<CharacterDamage>();
        n.addComponent<AIR>().setEnabled(false);
    };
    SetUp();
    seconds(kSettle);
    pressFire();
    EXPECT_TRUE(apple->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_FLOAT_EQ(barrel->hitPoints, 90);
    EXPECT_FLOAT_EQ(idleNpc->hitPoints, 100);  // behind the props
}

TEST_F(WeaponBehaviorTest, AShotIntoWaterHitsWhatLiesBelowWithoutASecondEffect) {
    BreakableObject* below = nullptr;
    engine::GameObject* splash = nullptr;
    engine::GameObject* wall = nullptr;
    targets = [&](engine::Scene& s) {
        // Centred at 4 with a depth of 0.2, so its near face lies at 3.9, where the splash is
        // expected.
        box(s, "Water", 4, {4, 4, 0.2f}, "Water", layer::kWaterSurface);
        engine::GameObject& t = box(s, "Below", 8, {4, 4, 1}, "Wood", layer::kBreakable);
        below = &t.addComponent<BreakableObject>();
        splash = &s.create("Water Impact");
        wall = &s.create("Wood Impact");
    };
    tune = [&](WeaponBehavior&) {
        effects().waterImpact = splash;
        effects().woodImpact = wall;
        // Mark textures are supplied so that a mark could be made; without them the loop at the
        // end would prove nothing.
        effects().woodMarksID = effects().dirtMarksID = {kMarkIndex};
    };
    SetUp();
    seconds(kSettle);
    pressFire();
    EXPECT_FLOAT_EQ(below->hitPoints, 140);
    EXPECT_NEAR(splash->transform().position().z, 3.9f, 0.01f);
    // The wood effect would be moved to the hit at about 7.5 if the target below got an effect of
    // its own.
    EXPECT_NEAR(wall->transform().position().z, 0, 1e-6);  // never moved
    // Passes when no decal exists at all; each one found is reported with its depth, which tells
    // whether it lies on the water or on the target.
    for (FadeOutDecals* d : engine.findObjectsOfType<FadeOutDecals>())
        ADD_FAILURE() << "a mark at " << d->transform().position().z;
}

TEST_F(WeaponBehaviorTest, TwinPistolsAlternateMuzzlesByTheRoundsLeft) {
    tune = [](WeaponBehavior& w) {
        w.gameObject().setName(std::string(weapon::kDualM1911));
        // An odd count comes first: the shot fired with 7 left uses the left muzzle at -0.1, and
        // the one with 6 left the right muzzle at 0.1.
        w.bulletsLeft = 7;
        w.DualGun_MuzzleLeftPos = {-0.1f, 0, 0.3f};
        w.DualGun_MuzzleRightPos = {0.1f, 0, 0.3f};
    };
    SetUp();
    seconds(kSettle);
    pressFire();
    EXPECT_FLOAT_EQ(flash->transform().localPosition().x, -0.1f);
    // Lets the fire interval pass, or the second press would not fire and the muzzle would stay on
    // the left.
    seconds(0.3f);
    pressFire();
    EXPECT_FLOAT_EQ(flash->transform().localPosition().x, 0.1f);
}

// The time of the last attack tells whether a press was accepted: it must stay exactly the same
// within meleeAttackTime and grow once 0.4 s have passed.
TEST_F(WeaponBehaviorTest, AnOffhandMeleeSpendsNoRoundAndWaitsItsAttackTime) {
    tune = [](WeaponBehavior& w) { w.offhandMeleeAttack = true; };
    SetUp();
    seconds(kSettle);
    press("Melee Attack");
    EXPECT_EQ(weapon().bulletsLeft, 8);
    const float first = weapon().lastMeleeTime;
    EXPECT_NEAR(first, now(), 0.1f);
    press("Melee Attack");  // within meleeAttackTime
    EXPECT_EQ(weapon().lastMeleeTime, first);
    seconds(0.4f);
    press("Melee Attack");
    EXPECT_GT(weapon().lastMeleeTime, first);
}

// ---------------------------------------------------------------------------------------------
// Reloads

TEST_F(WeaponBehaviorTest, ReloadsMoveRoundsFromTheReserve) {
    struct Case {
        const char* name;
        int perClip, left, perStep, reserve;
        float wait;  ///< s after the press
        int clip, rest;
    };
    // Round by round, the first round goes in at once and each further one takes 0.5 s: six rounds
    // need 5 * 0.5 = 2.5 s, just under the wait of 2.6 s. With a reserve of 3 the chain stops at 5
    // rounds.
    const Case cases[] = {{"whole clip", 30, 10, 30, 100, 0.6f, 30, 80},
                          {"short reserve", 30, 10, 30, 5, 0.6f, 15, 0},
                          {"round by round", 8, 2, 1, 10, 2.6f, 8, 4},
                          {"round by round, empty reserve", 8, 2, 1, 3, 2.6f, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tune = [&](WeaponBehavior& w) {
            w.bulletsPerClip = c.perClip;
            w.bulletsLeft = c.left;
            w.bulletsToReload = c.perStep;
            w.ammo = c.reserve;
            w.reloadTime = 0.5f;
        };
        SetUp();
        seconds(kSettle);
        press("Reload");
        EXPECT_TRUE(player().IronsightsComponent->reloading);
        seconds(c.wait);
        EXPECT_EQ(weapon().bulletsLeft, c.clip);
        EXPECT_EQ(weapon().ammo, c.rest);
        // Covers the closing pass, which finds the clip full at 3.0 s and clears the flag; 2.6 +
        // 0.6 = 3.2 s lies behind it.
        seconds(0.6f);
        EXPECT_FALSE(player().IronsightsComponent->reloading);
        // With an empty reserve the chain ends at Reload's ammo test, before the pass that would
        // set the count to 0.
        if (c.rest > 0) {
            EXPECT_EQ(weapon().bulletsReloaded, 0);
        }
    }
}

// The press at 1 s is dropped and not kept for later: the counts are still the same at 3 s. Two
// rounds stay in the clip because an empty one would reload by itself.
TEST_F(WeaponBehaviorTest, ReloadsDoNothingInTheLevelsFirstTwoSeconds) {
    tune = [](WeaponBehavior& w) { w.bulletsLeft = 2; };
    SetUp();
    seconds(1);
    press("Reload");
    seconds(2);
    EXPECT_EQ(weapon().bulletsLeft, 2);
    EXPECT_EQ(weapon().ammo, 32);
}

TEST_F(WeaponBehaviorTest, LoweringTheWeaponPastHalfTheReloadFillsTheClipBeforeItCancels) {
    struct Case {
        float after;  ///< s into a 1 s reload
        int clip, rest;
    };
    // The half of the 1 s reload is 0.5 s. At 0.7 s the 6 missing rounds are moved, 32 - 6 = 26;
    // at 0.3 s the reload is dropped.
    for (const Case& c : {Case{0.7f, 8, 26}, Case{0.3f, 2, 32}}) {
        SCOPED_TRACE(c.after);
        tune = [](WeaponBehavior& w) {
            w.bulletsLeft = 2;
            w.reloadTime = 1;
        };
        SetUp();
        seconds(kSettle);
        weapon().sprintReloadState = false;
        press("Reload");
        weapon().sprintReloadState = false;  // the button's reload counts as a sprint reload
        seconds(c.after);
        walker().holdingObject = true;  // the walker lowers the weapon
        // Leaves a frame for the walker to lower the weapon and one for the weapon to notice it.
        frames(2);
        walker().holdingObject = false;
        // Runs past the time at which the reload would have ended, so a routine that was not
        // stopped would fill the clip in the second case too.
        seconds(1.5f);
        EXPECT_EQ(weapon().bulletsLeft, c.clip);
        EXPECT_EQ(weapon().ammo, c.rest);
    }
}

TEST_F(WeaponBehaviorTest, ARevolverReloadShowsItsRoundsAndLastsFourSecondsLonger) {
    std::vector<engine::GameObject*> rounds;
    tune = [&](WeaponBehavior& w) {
        w.gameObject().setName(std::string(weapon::kRevolver));
        w.bulletsLeft = 0;
        w.reloadTime = 0.5f;
        for (int i = 0; i < 3; ++i) {
            rounds.push_back(&w.gameObject().scene()->create("Round", &w.gameObject()));
            w.RevolverBullet.emplace_back(rounds.back());
        }
    };
    SetUp();
    seconds(kSettle);  // the empty clip reloads by itself
    ASSERT_TRUE(player().IronsightsComponent->reloading);
    const float start = weapon().reloadStartTime;
    // The rounds are hidden at 0.5 s, when the stages begin, and return one a second: the first at
    // 1.5 s and the second at 2.5 s. The looks at 0.7 and 1.7 s fall between these changes.
    ASSERT_TRUE(until([&] { return now() > start + 0.5f + 0.2f; }, 1));
    EXPECT_FALSE(rounds[0]->activeSelf());
    ASSERT_TRUE(until([&] { return now() > start + 0.5f + 1.2f; }, 2));
    EXPECT_TRUE(rounds[0]->activeSelf());
    EXPECT_FALSE(rounds[1]->activeSelf());
    ASSERT_TRUE(until([&] { return weapon().bulletsLeft == 8; }, 6));
    // The stages add 0.6 + 3.5 = 4.1 s to reloadTime, and the clip fills only at their end.
    EXPECT_NEAR(now() - start, 0.5f + 4.1f, frameTime + 1e-3f);
}

// The click itself is not heard here; cantFireState stands for it. It is cleared by the click,
// stays cleared while the trigger is held and is set again by the release. The reserve must be 0,
// or the empty clip would reload.
TEST_F(WeaponBehaviorTest, AnEmptyReserveClicksOncePerPress) {
    tune = [](WeaponBehavior& w) {
        w.bulletsLeft = 0;
        w.ammo = 0;
    };
    SetUp();
    seconds(kSettle);
    holdFire();
    frames(1);
    EXPECT_FALSE(weapon().cantFireState);
    frames(5);
    EXPECT_FALSE(weapon().cantFireState);
    holdFire(false);
    frames(1);
    EXPECT_TRUE(weapon().cantFireState);
}

// ---------------------------------------------------------------------------------------------
// Flash and HUD

TEST_F(WeaponBehaviorTest, TheFlashFadesAtTheRateOfItsFireMode) {
    struct Case {
        bool semi;
        int pellets;
        float rate;  ///< alpha per s
    };
    // Automatic fire fades fastest, a single semi-automatic shot at 3.5 and one with several
    // pellets at 2. A flash that starts at 0.4 thus lasts 0.4 / 2 = 0.2 s in the last case.
    for (const Case& c : {Case{false, 1, 6.5f}, Case{true, 1, 3.5f}, Case{true, 8, 2}}) {
        SCOPED_TRACE(c.rate);
        tune = [&](WeaponBehavior& w) {
            w.semiAuto = c.semi;
            w.projectileCount = c.pellets;
        };
        SetUp();
        frameTime = 1.0f / 60;
        seconds(kSettle);
        auto* r = flash->getComponent<engine::MeshRenderer>();
        ASSERT_FALSE(r->enabled());
        holdFire();
        frames(1);
        holdFire(false);
        // The starting alpha varies between 0.4 and 0.5, so the expected duration is worked out
        // from the value actually seen.
        const float alpha = weapon().muzzleFlashColor.a;
        EXPECT_GE(alpha, 0.4f);
        EXPECT_LE(alpha, 0.5f);
        EXPECT_TRUE(r->enabled());
        const float shot = now();
        until([&] { return !r->enabled(); }, 1);
        // The renderer goes off on a frame, hence one frame of tolerance.
        EXPECT_NEAR(now() - shot, alpha / c.rate, frameTime + 1e-3f);
    }
}

TEST_F(WeaponBehaviorTest, TheMuzzleLightHoldsForATenthThenFallsWithinFourFrames) {
    SetUp();
    // The frame counts below hold for this frame length only.
    frameTime = 1.0f / 60;
    seconds(kSettle);
    auto* light = flashLight->getComponent<engine::Light>();
    holdFire();
    frames(1);
    holdFire(false);
    EXPECT_TRUE(light->enabled());
    EXPECT_FLOAT_EQ(light->intensity, WeaponBehavior::kMuzzleLight);
    frames(5);  // 0.083 s
    EXPECT_FLOAT_EQ(light->intensity, WeaponBehavior::kMuzzleLight);
    // With the five frames before, this makes 11 frames or 0.183 s after the shot; the light needs
    // 0.18 s, which is 10.8 frames.
    frames(6);  // 0.1 s + 8 / 100 s, rounded up to frames
    EXPECT_FALSE(light->enabled());
}

// The slider shows clip and reserve together: 7 + 32 = 39 after the shot. The reload only moves a
// round between the two, and the maximum stays at the initial 8 + 32 = 40.
TEST_F(WeaponBehaviorTest, TheHudFollowsShotsAndReloads) {
    SetUp();
    seconds(kSettle);
    pressFire();
    frames(1);
    EXPECT_EQ(current->getComponent<engine::Text>()->text, "7");
    EXPECT_EQ(remaining->getComponent<engine::Text>()->text, "32");
    EXPECT_FLOAT_EQ(ammoSlider->getComponent<engine::Slider>()->value(), 39);
    EXPECT_EQ(ammoText->getComponent<engine::Text>()->text, "Ammo : 7 / 32");
    seconds(0.3f);
    press("Reload");
    // The weapon keeps its default reloadTime here, so the wait is longer than in the tests that
    // shorten it.
    seconds(2);
    EXPECT_EQ(current->getComponent<engine::Text>()->text, "8");
    EXPECT_EQ(remaining->getComponent<engine::Text>()->text, "31");
    EXPECT_FLOAT_EQ(ammoSlider->getComponent<engine::Slider>()->maxValue, 40);
}

// ---------------------------------------------------------------------------------------------
// Bad content

TEST_F(WeaponBehaviorTest, BadDesignerValuesAreLoggedOnceAndReplaced) {
    tune = [](WeaponBehavior& w) {
        // Every comparison with NaN is false, so a plain test for values below zero would let it
        // through.
        w.fireRate = std::nanf("");
        w.reloadTime = -1;
        w.bulletsToReload = 0;
    };
    SetUp();
    seconds(1);
    EXPECT_FLOAT_EQ(weapon().fireRate, 0.097f);
    EXPECT_FLOAT_EQ(weapon().reloadTime, 1.75f);
    EXPECT_EQ(weapon().bulletsToReload, weapon().bulletsPerClip);
    // The weapon has run for a second by now, so a check repeated in each frame would have logged
    // many lines.
    EXPECT_EQ(warningsWith("fireRate"), 1);
}

// Both setups find no source at all, yet the log gets one line for the two. The two shots must
// still count, from 8 down to 6.
TEST_F(WeaponBehaviorTest, AWeaponHolderWithoutItsSourcesFiresSilentlyWithOneLogLine) {
    seconds(kSettle);
    for (engine::AudioSource* a : rig.weapons->getComponents<engine::AudioSource>())
        engine.destroy(*a);
    // Gives the destruction of the sources a frame to take effect before the weapon looks for them
    // again.
    frames(1);
    weapon().InitializeWeapon();  // as the inventory's next switch-in
    pressFire();
    seconds(0.3f);
    weapon().InitializeWeapon();
    pressFire();
    EXPECT_EQ(weapon().bulletsLeft, 6);
    EXPECT_EQ(warningsWith("audio sources"), 1);
}

}  // namespace
}  // namespace game
