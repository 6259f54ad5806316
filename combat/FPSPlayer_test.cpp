// The player component with the content's rig: the reach ray and the "Usable" pickups, the
// weapon-pickup panel, the fixed step that follows the time scale, healing and damage, the
// zoom modes, the wave HUD and the inert sniper-position copy.
#include "combat/FPSPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/AmmoPickup.h"
#include "combat/HealthPickup.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup2.h"
#include "content/rig/PlayerRig.h"
#include "content/testing/GameTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::Vec3;

// Pickups are placed at this height so that the level ray from the camera meets them.
constexpr float kEye = 1.89f;  ///< m, the standing camera above the feet

// Loads nothing by itself. A test first fills the `level` or `designer` hook with what its scene
// needs and then calls load(), which runs them.
class PlayerTest : public GameTest {
protected:
    /// A "Usable" box straight ahead of the camera, `distance` m from it.
    template <class T>
    static T& usable(engine::Scene& s, const char* name, float distance) {
        // The distance runs along z from the origin to the middle of the box, so its near face is
        // a little closer to the camera.
        engine::GameObject& g = s.create(name);
        g.setTag(std::string(tag::kUsable));
        g.transform().setPosition({0, kEye, distance});
        g.transform().setLocalScale({0.3f, 0.3f, 0.3f});
        g.addComponent<engine::BoxCollider>();
        return g.addComponent<T>();
    }
    ButtonController& hudController() { return *ButtonController::Instance.get(); }
    engine::Text* pickupText() { return hudController().PickUpText->getComponent<engine::Text>(); }
    WeaponBehavior& slot(int i) { return *PlayerWeapons::Instance->behaviourAt(i); }
    /// Past the start's weapon switch, which holds the reach ray back.
    void settle() { seconds(1); }
};

TEST_F(PlayerTest, TheReachIsTheDistancePlusTheHeightModifier) {
    load();
    frames(1);
    EXPECT_NEAR(player().reachLength(), 2.1f + (2 - 2.24f), 1e-5f);
}

// Ammo is taken as soon as the ray finds it, unlike a weapon, which waits for the panel's button.
TEST_F(PlayerTest, AUsableAmmoPickupWithinReachIsCollectedWithoutAButton) {
    engine::GameObject* pickup = nullptr;
    level = [&](engine::Scene& s) { pickup = &usable<AmmoPickup>(s, "Ammo", 1.5f).gameObject(); };
    load();
    // The raw pointer would dangle once the pickup is removed, while the reference then tests
    // false. It can be taken only after load(), because the level hook sets `pickup` during the
    // load.
    engine::Ref<engine::GameObject> alive = pickup;
    settle();
    EXPECT_FALSE(alive) << "used and removed";
    // The one pickup fills more than the weapon in hand: both slot 1 and the rifle slot reach
    // their refill amount.
    EXPECT_EQ(slot(1).ammo, slot(1).AmmoToRefil);
    EXPECT_EQ(slot(content::rig::kRifleSlot).ammo, slot(content::rig::kRifleSlot).AmmoToRefil);
    ASSERT_TRUE(hudController().PickUpText->activeSelf());
    EXPECT_EQ(pickupText()->text, "Ammo Pickup");
    EXPECT_TRUE(engine.log().contains("Pickup"));
    // Slightly more than the 2 s the text stays, so the check does not fall on the very frame it
    // is hidden.
    seconds(2.1f);
    EXPECT_FALSE(hudController().PickUpText->activeSelf()) << "the text goes after 2 s";
}

// Waits as long as the test above, so the distance is what keeps the pickup in place and not the
// weapon switch.
TEST_F(PlayerTest, AUsablePickupBeyondReachIsLeftAlone) {
    engine::GameObject* pickup = nullptr;
    level = [&](engine::Scene& s) { pickup = &usable<AmmoPickup>(s, "Ammo", 2.3f).gameObject(); };
    load();
    engine::Ref<engine::GameObject> alive = pickup;
    settle();
    EXPECT_TRUE(alive);
    const content::rig::WeaponDef* start = content::rig::findWeapon("LUGER");
    ASSERT_NE(start, nullptr);
    // The starting weapon still has the count from its definition, so nothing was added without
    // the pickup being removed.
    EXPECT_EQ(slot(content::rig::kStartWeapon).ammo, start->ammo);
    EXPECT_FALSE(hudController().PickUpText->activeSelf());
}

// The pickup is in reach from the start. It survives the first 0.5 s and is gone by 1.1 s, so the
// switch has to end between the two; a change to its length can break this test.
TEST_F(PlayerTest, APickupIsNotUsedWhileTheStartSwitchRuns) {
    engine::GameObject* pickup = nullptr;
    level = [&](engine::Scene& s) { pickup = &usable<AmmoPickup>(s, "Ammo", 1.5f).gameObject(); };
    load();
    engine::Ref<engine::GameObject> alive = pickup;
    seconds(0.5f);
    EXPECT_TRUE(alive);
    seconds(0.6f);
    EXPECT_FALSE(alive);
}

// The player starts with 100 points and the pickup adds 25. The bar has to follow the healing, not
// just damage.
TEST_F(PlayerTest, AHealthPickupHealsAndTheBarShowsTheHitPoints) {
    level = [&](engine::Scene& s) { usable<HealthPickup>(s, "Health", 1.4f); };
    load();
    settle();
    EXPECT_FLOAT_EQ(player().hitPoints, 125);
    EXPECT_EQ(pickupText()->text, "Health Pickup");
    EXPECT_FLOAT_EQ(hudController().HealthbarObj->getComponent<engine::Slider>()->value(), 125);
}

TEST_F(PlayerTest, AHealthPickupAtFullHealthStays) {
    engine::GameObject* pickup = nullptr;
    level = [&](engine::Scene& s) {
        pickup = &usable<HealthPickup>(s, "Health", 1.4f).gameObject();
    };
    // Filled up during the load, so the player is already at the maximum of 200 when the ray first
    // finds the pickup.
    designer = [this](engine::Scene&) { player().hitPoints = player().maximumHitPoints; };
    load();
    engine::Ref<engine::GameObject> alive = pickup;
    settle();
    EXPECT_TRUE(alive);
    EXPECT_FLOAT_EQ(player().hitPoints, 200);
}

// Follows the two steps of a weapon pickup: the ray opens the panel and leaves the object alone,
// then the button gives the weapon, selects it, removes the object and closes the panel.
TEST_F(PlayerTest, TheWeaponPanelOffersTheRifleAndItsButtonGivesIt) {
    engine::GameObject* pickup = nullptr;
    level = [&](engine::Scene& s) {
        auto& p = usable<WeaponPickup2>(s, "Rifle", 1.5f);
        p.weaponNumber = content::rig::kRifleSlot;
        pickup = &p.gameObject();
    };
    load();
    engine::Ref<engine::GameObject> alive = pickup;
    settle();
    engine::GameObject* panel = hud.weaponPickupPanel;
    ASSERT_TRUE(panel->activeSelf());
    // The rifle is not owned yet, so the group for a new weapon shows and the one for a held
    // weapon stays hidden.
    EXPECT_TRUE(panel->child(FPSPlayer::kPickupNewGroup)->activeSelf());
    EXPECT_FALSE(panel->child(FPSPlayer::kPickupHeldGroup)->activeSelf());
    EXPECT_TRUE(panel->child(FPSPlayer::kPickupNewGroup)->child(0)->activeSelf());   // QK
    EXPECT_FALSE(panel->child(FPSPlayer::kPickupNewGroup)->child(1)->activeSelf());  // AK
    EXPECT_EQ(panel->child(FPSPlayer::kPickupText)->getComponent<engine::Text>()->text, "K98");
    EXPECT_TRUE(alive) << "the panel waits for its button";

    // Called directly in place of a click on the panel. The frame after it lets the pickup be
    // carried out before the results are read.
    player().PickupWeaponButton();
    frames(1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(slot(content::rig::kRifleSlot).haveWeapon);
    EXPECT_EQ(PlayerWeapons::Instance->currentWeapon, content::rig::kRifleSlot);
    EXPECT_FALSE(panel->activeSelf());
}

// No weapon sits in slot 42, so the number must be caught before it is used for a lookup; the
// player sees no panel and the log names the bad number.
TEST_F(PlayerTest, AWeaponPickupForAnUnknownSlotOffersNothing) {
    level = [&](engine::Scene& s) { usable<WeaponPickup2>(s, "Odd", 1.5f).weaponNumber = 42; };
    load();
    settle();
    EXPECT_FALSE(hud.weaponPickupPanel->activeSelf());
    EXPECT_TRUE(engine.log().contains("names weapon 42"));
}

// The step is worked out from the stored initial value and not from the current step. That is why
// half speed gives half the step however many frames pass, and why normal speed brings back the
// full step.
TEST_F(PlayerTest, TheFixedStepFollowsTheTimeScaleEveryFrame) {
    load();
    frames(1);
    const float initial = player().initialFixedTime;
    EXPECT_NEAR(initial, kStep, 1e-7f);
    engine.time().setTimeScale(0.5f);
    frames(1);
    EXPECT_NEAR(engine.time().fixedDeltaTime(), initial * 0.5f, 1e-7f);
    engine.time().setFixedDeltaTime(0.05f);  // another component's step is overwritten
    frames(1);
    EXPECT_NEAR(engine.time().fixedDeltaTime(), initial * 0.5f, 1e-7f);
    engine.time().setTimeScale(0);  // paused: the step is left alone
    frames(1);
    // Still half of the initial step, the value from before the pause, because a time scale of 0
    // must not produce a step of 0.
    EXPECT_NEAR(engine.time().fixedDeltaTime(), initial * 0.5f, 1e-7f);
    engine.time().setTimeScale(1);
    frames(1);
    EXPECT_NEAR(engine.time().fixedDeltaTime(), initial, 1e-7f);
}

struct HealCase {
    const char* name;
    float start, amount;
    bool hungryThirsty;
    float expected;
};

class HealTest : public PlayerTest, public ::testing::WithParamInterface<HealCase> {};

// The load and the first frame come before the hit points are set, so HealPlayer() starts from
// exactly the value in the table.
TEST_P(HealTest, HealPlayer) {
    const HealCase& c = GetParam();
    load();
    frames(1);
    player().hitPoints = c.start;
    player().HealPlayer(c.amount, c.hungryThirsty);
    EXPECT_FLOAT_EQ(player().hitPoints, c.expected) << c.name;
}

// Both rows with -10 end at 90 but by different ways: plain healing turns it into damage, while
// hunger and thirst add it directly. A start of 0.5 counts as dead, so 25 more does not revive the
// player, and NaN leaves the points as they were.
INSTANTIATE_TEST_SUITE_P(
    Amounts, HealTest,
    ::testing::Values(HealCase{"adds", 100, 25, false, 125},
                      HealCase{"up to the maximum", 190, 25, false, 200},
                      // A negative heal hurts by its size; it never raises the hit points.
                      HealCase{"negative heal hurts", 100, -10, false, 90},
                      HealCase{"hunger and thirst add their negative amount", 100, -10, true, 90},
                      HealCase{"nothing for the dead", 0.5f, 25, false, 0.5f},
                      HealCase{"not a number", 100, NAN, false, 100}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "up to the maximum" becomes
        // "up_to_the_maximum". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The hit points keep their fraction while the bar is rounded: 50 - 9 is 41 and no button, then
// 40.5 shows as 40 and the button appears although the points themselves are above 40.
TEST_F(PlayerTest, DamageRoundsTheBarAndShowsTheEarnHealthButtonAtForty) {
    load();
    frames(1);
    auto* bar = hudController().HealthbarObj->getComponent<engine::Slider>();
    player().hitPoints = 50;
    player().ApplyDamage(9);  // 41
    EXPECT_FLOAT_EQ(bar->value(), 41);
    EXPECT_FALSE(hudController().EarnHealthButtonObj->activeSelf());
    player().ApplyDamage(0.5f);  // 40.5 shows 40 (halves to even)
    EXPECT_FLOAT_EQ(bar->value(), 40);
    EXPECT_TRUE(hudController().EarnHealthButtonObj->activeSelf());
}

// Looks at the visible side of the death, the screen fade, and at what later hits do to the
// remaining points.
TEST_F(PlayerTest, DamageBelowOneHitPointStartsTheDeathOnce) {
    load();
    // The same fade object serves the start of the level, so without this wait it could be active
    // for that reason and the check below would pass without a death.
    seconds(2);  // past the level's fade-in
    player().hitPoints = 1.5f;
    player().ApplyDamage(1);
    EXPECT_FLOAT_EQ(player().hitPoints, 0.5f);
    EXPECT_TRUE(hud.levelFade->activeSelf()) << "the screen fades to black";
    player().ApplyDamage(5);
    EXPECT_FLOAT_EQ(player().hitPoints, 0.5f) << "a hit while dead changes nothing";
    // With this flag off, the next hit on a dead player writes 0 in place of the leftover half
    // point.
    player().showHpUnderZero = false;
    player().ApplyDamage(5);
    EXPECT_FLOAT_EQ(player().hitPoints, 0);
}

// Taken as they are, -20 would raise the points to 120 and NaN would make them useless for every
// later comparison.
TEST_F(PlayerTest, NegativeOrUndefinedDamageIsRefused) {
    load();
    frames(1);
    player().ApplyDamage(-20);
    player().ApplyDamage(NAN);
    EXPECT_FLOAT_EQ(player().hitPoints, 100);
}

// Only the loss of points is skipped, so the pain fade is used as the sign that the hit was
// otherwise handled.
TEST_F(PlayerTest, InvulnerableDamageLeavesTheHitPoints) {
    load();
    frames(1);
    player().invulnerable = true;
    player().ApplyDamage(30);
    EXPECT_FLOAT_EQ(player().hitPoints, 100);
    EXPECT_TRUE(hud.painFade->activeSelf()) << "the pain effects still play";
}

struct ZoomCase {
    const char* name;
    int mode;
    float hold;           ///< s the first press is held
    bool afterFirst;      ///< zoomed after the first press and release
    bool afterSecondTap;  ///< zoomed after a second short press
};

class ZoomTest : public PlayerTest, public ::testing::WithParamInterface<ZoomCase> {
protected:
    // The queued callbacks each change the button once; it stays down for the given time in
    // between. The two frames at the end let the release reach the player before `zoomed` is read.
    void pressZoom(float seconds_) {
        input.once.push_back([](engine::Input& in) { in.setButton("Zoom", true); });
        seconds(seconds_);
        input.once.push_back([](engine::Input& in) { in.setButton("Zoom", false); });
        frames(2);
    }
};

// Checks the aim after each of two releases, since the state left by the first press decides what
// the second one does.
TEST_P(ZoomTest, ZoomModes) {
    const ZoomCase& c = GetParam();
    load();
    frames(2);
    // The mode is read from the Ironsights component, so it is set there and before the first
    // press.
    rig.player->getComponent<Ironsights>()->zoomMode = c.mode;
    pressZoom(c.hold);
    EXPECT_EQ(player().zoomed, c.afterFirst) << c.name;
    pressZoom(0.1f);
    EXPECT_EQ(player().zoomed, c.afterSecondTap) << c.name;
}

// Mode 0 aims only while the button is down. Mode 1 switches on one press and off on the next,
// however long it is held. Mode 2 depends on the length: a tap switches, but a hold of 1 s ends
// with its release, so the tap after it turns the aim on.
INSTANTIATE_TEST_SUITE_P(
    Modes, ZoomTest,
    ::testing::Values(ZoomCase{"hold mode ends on release", 0, 0.1f, false, false},
                      ZoomCase{"toggle mode keeps a long hold", 1, 1, true, false},
                      ZoomCase{"toggle mode on a tap", 1, 0.1f, true, false},
                      ZoomCase{"tap mode toggles on a tap", 2, 0.1f, true, false},
                      ZoomCase{"tap mode ends a long hold", 2, 1, false, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The table above looks only after the release, where hold mode gives false both times; that would
// also pass if the aim did not work at all. This test looks while the button is down.
TEST_F(PlayerTest, HoldingZoomAimsInHoldMode) {
    load();
    frames(2);
    rig.player->getComponent<Ironsights>()->zoomMode = 0;
    input.once.push_back([](engine::Input& in) { in.setButton("Zoom", true); });
    frames(2);
    EXPECT_TRUE(player().zoomed);
    input.once.push_back([](engine::Input& in) { in.setButton("Zoom", false); });
    frames(1);
}

class WaveHudTest : public PlayerTest, public ::testing::WithParamInterface<int> {};

// A value of -1 stands for a preference that was not written, which has to hide the wave display
// just like types 0 and 1.
TEST_P(WaveHudTest, TheWaveHudShowsOnlyForGameTypeTwo) {
    const int gameType = GetParam();
    if (gameType >= 0) engine.prefs().setInt(pref::kGameType, gameType);
    engine::GameObject* wave = nullptr;
    // The object is handed over during the load, so it is in place when the player decides whether
    // to show it.
    designer = [&](engine::Scene& s) {
        wave = &s.create("Wave");
        player().waveUiObj = wave;
    };
    load();
    frames(1);
    EXPECT_EQ(wave->activeSelf(), gameType == 2) << "Game Type " << gameType;
}

INSTANTIATE_TEST_SUITE_P(GameTypes, WaveHudTest, ::testing::Values(-1, 0, 1, 2));

// The copy gets values that a normally running player would change: low points with regeneration
// on, and a slowed clock. After two frames they must be untouched.
TEST_F(PlayerTest, ASniperCopyOnlyRegistersItself) {
    load();
    frames(1);
    engine::GameObject& sniper = engine.createObject("Sniper Rig");
    auto& copy = sniper.addComponent<FPSPlayer>();
    copy.Sniper = true;
    copy.hitPoints = 10;
    copy.regenerateHealth = true;
    engine.time().setTimeScale(0.5f);
    frames(2);
    // The copy takes over the shared instance, so code that goes through it now reaches the copy
    // and not the rig's player.
    EXPECT_EQ(FPSPlayer::Instance.get(), &copy);
    EXPECT_FLOAT_EQ(copy.hitPoints, 10);
    // Still 0 because the copy did not store the initial step, which the normal player does at its
    // start.
    EXPECT_FLOAT_EQ(copy.initialFixedTime, 0);
    engine.time().setTimeScale(1);
}

TEST_F(PlayerTest, BulletTimeEndsAfterItsDuration) {
    load();
    frames(1);
    player().startRoutine(player().ActivateBulletTime(0.5f));
    // Holds without running a frame, because the routine sets the flag before its first wait.
    EXPECT_TRUE(player().bulletTimeActive);
    // The checks fall at 0.3 s and 0.7 s, on either side of the 0.5 s duration.
    seconds(0.3f);
    EXPECT_TRUE(player().bulletTimeActive);
    seconds(0.4f);
    EXPECT_FALSE(player().bulletTimeActive);
}

// The image stays enabled and is hidden through its alpha alone, so a check of enabled() would not
// tell whether the crosshair can be seen.
TEST_F(PlayerTest, WithoutTheBriefingsCrosshairFlagTheCrosshairIsInvisible) {
    designer = [this](engine::Scene&) { player().crosshairEnabled = false; };
    load();
    seconds(1);
    auto* img = hud.crosshair->getComponent<engine::Image>();
    EXPECT_TRUE(img->enabled());
    EXPECT_EQ(img->color.a, 0);
    player().crosshairEnabled = true;
    // One frame is enough, so the flag is read while the game runs and not just at the start.
    frames(1);
    EXPECT_GT(img->color.a, 0);
}

}  // namespace
}  // namespace game
