// The player's body on the game test world: the first-person copy and the renderer modes, the
// feet on the ground, the raised pose after a shot, the prone transitions that stop firing,
// the weapon-switch pose with its models, the bow's arrow, death, and a body without a head.
#include "combat/PlayerCharacter.h"

#include <gtest/gtest.h>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/ThirdPersonWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/rig/RigBody.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameTest.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::Vec3;
using PC = PlayerCharacter;
using engine::Log;

// The accessors look their components up on every call and dereference them unchecked, so they may
// be used only after load() has built the rig.
class BodyTest : public GameTest {
protected:
    void SetUp() override {
        load();
        seconds(1);  // past the start switch and the walker's stance delay
    }
    PC& body() { return *rig.body->getComponent<PC>(); }
    PlayerWeapons& inventory() { return *rig.weapons->getComponent<PlayerWeapons>(); }
    // Follows the inventory: after a completed switch this is another weapon, while rifle() stays
    // with its slot whatever is held.
    WeaponBehavior& weapon() { return *inventory().CurrentWeaponBehaviorComponent; }
    WeaponBehavior& rifle() { return *inventory().behaviourAt(content::rig::kRifleSlot); }
    // The slot must lie inside the model list. The result is null when the record has no such
    // model.
    engine::GameObject* model(int slot) {
        return body().weaponModels->thirdPersonWeaponModels[size_t(slot)].weaponObject.get();
    }
    float now() { return engine.time().time(); }
    /// Runs frames while `value` stays `expected`; the seconds it held.
    template <class F>
    float heldFor(F value, int expected, float maxSeconds) {
        // Counts whole frames, so the result can overshoot the true time by about one frame, which
        // the callers' tolerances allow for. A value that differs from the start gives about 0 and
        // fails a duration check; one that never changes ends the loop at maxSeconds instead of
        // hanging the test.
        const float t0 = now();
        while (value() == expected && now() - t0 < maxSeconds)
            frames(1);
        return now() - t0;
    }
    void switchTo(int slot) {
        // SelectWeapon refuses a slot above 0 whose weapon is not owned, so ownership comes first.
        // The routine then waits before it swaps the weapons, so callers must run frames before
        // they look at the new one.
        inventory().behaviourAt(slot)->haveWeapon = true;
        inventory().startRoutine(inventory().SelectWeapon(slot));
    }
};

TEST_F(BodyTest, TheFirstPersonCopyHasNoHeadNorUpperArmsAndTheBodyOnlyCastsShadows) {
    std::vector<engine::GameObject*> copies;
    // The copy is recognised by its build, an animator with a Hips child, and not through
    // fpBodyObj, so a second copy would be found too.
    engine.forEachObject([&](engine::GameObject& g) {
        if (g.getComponent<engine::Animator>() && g.findChild("Hips") && &g != rig.body)
            copies.push_back(&g);
    });
    ASSERT_EQ(copies.size(), 1u);  // the copy did not copy itself
    engine::GameObject& copy = *copies[0];
    EXPECT_EQ(body().fpBodyObj.get(), &copy);
    EXPECT_EQ(copy.getComponent<PC>(), nullptr);
    EXPECT_EQ(copy.getComponentInChildren<ThirdPersonWeapons>(true), nullptr);
    auto* a = copy.getComponent<engine::Animator>();
    for (auto bone : {engine::HumanBone::Head, engine::HumanBone::LeftUpperArm,
                      engine::HumanBone::RightUpperArm})
        EXPECT_FLOAT_EQ(a->getBoneTransform(bone)->localScale().x, PC::kShrunk);
    // A chest at full scale shows that single bones are shrunk and not the whole skeleton.
    EXPECT_FLOAT_EQ(a->getBoneTransform(engine::HumanBone::Chest)->localScale().x, 1);
    for (auto* mr : copy.getComponentsInChildren<engine::MeshRenderer>(true)) {
        EXPECT_EQ(mr->shadowCasting, engine::ShadowCasting::Off);
        EXPECT_TRUE(mr->enabled());
    }
    // The two sets of renderers share the work: the copy is seen and throws no shadow, the body
    // throws the shadow and is not seen. If both did both, the player would look into his own head
    // and arms.
    for (auto& mr : body().AllMeshRenderers)
        EXPECT_EQ(mr->shadowCasting, engine::ShadowCasting::ShadowsOnly);
    // The copy follows the body, and the body stands on the floor.
    EXPECT_NEAR((copy.transform().position() - rig.body->transform().position()).length(), 0,
                1e-4f);
    EXPECT_NEAR(rig.body->transform().position().y, feetY(), 0.02f);
    EXPECT_NEAR(feetY(), 0, 0.05f);
}

TEST_F(BodyTest, ThirdPersonShowsTheWholeBodyAndTheCopyGoesOff) {
    // This test writes the camera's flag directly, so frames must pass before the renderers can
    // show the change.
    rig.mainCamera->getComponent<CameraControl>()->thirdPersonActive = true;
    frames(2);
    for (auto& mr : body().AllMeshRenderers) {
        EXPECT_EQ(mr->shadowCasting, engine::ShadowCasting::On);
        EXPECT_TRUE(mr->enabled());
    }
    for (auto& mr : body().fpBodyMeshes)
        EXPECT_FALSE(mr->enabled());
    // The muzzle flash stays the weapon's to switch.
    EXPECT_FALSE(weapon().TPmuzzleRenderer->enabled());
}

TEST_F(BodyTest, AShotRaisesTheTorsoForTwoSecondsThenTheArmsGoDown) {
    body().mLookAng = {-1, 0, 0};
    // The spine is expected to take the look input with its sign turned, hence the minus in the
    // check below.
    look().rotationY = 20;  // looking up
    weapon().shooting = true;
    weapon().shootStartTime = now();  // the weapon holds "shooting" 0.2 s after a shot
    frames(3);
    weapon().shooting = false;
    frames(1);
    EXPECT_EQ(body().armsState, PC::kArmsFired);
    EXPECT_NEAR(body().spineAnglesAmt.x, -look().inputY, 0.01f);
    // Measured from the body's own fireTime and not from this line, because frames have already
    // passed since the shot. The limit of 3 s makes a pose that never drops fail the check below
    // instead of looping for ever.
    const float start = body().fireTime;
    while (body().armsState != PC::kArmsLowered && now() - start < 3)
        frames(1);
    EXPECT_NEAR(now() - start, body().fireUpTime, 0.05f);
    // The arms state changes at once, but the spine angle is given half a second to come back to
    // zero.
    seconds(0.5f);
    EXPECT_NEAR(body().spineAnglesAmt.x, 0, 0.01f);
    EXPECT_GT(body().torsoLayerWeight, 0.99f);  // an armed soldier keeps the weapon up
}

TEST_F(BodyTest, CrawlingWithoutShootingKeepsTheFireTimeLongPast) {
    input.press("Prone");
    ASSERT_TRUE(until([&] { return walker().prone; }, 2));
    // Lying down has its own transition, during which firing is disabled; the second lets it
    // finish so that only the crawl can affect the result.
    seconds(1);
    hold(0, 1);
    ASSERT_TRUE(until([&] { return walker().moving; }, 1));
    weapon().shooting = true;
    weapon().shootStartTime = now();  // the weapon holds "shooting" 0.2 s after a shot
    frames(1);
    weapon().shooting = false;
    frames(1);
    // The arms stay raised for fireUpTime after fireTime. With fireTime at kLongPast instead of
    // the moment of the shot, no such window is open while the soldier crawls.
    EXPECT_EQ(body().fireTime, PC::kLongPast);
    EXPECT_EQ(body().moveState, PC::kProne);
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores, as GoogleTest demands.
struct ProneCase {
    const char* name;
    const char* rise;  ///< the button that leaves prone
    int transition;    ///< while rising
};

class ProneTest : public BodyTest, public ::testing::WithParamInterface<ProneCase> {};

// Both directions are checked in one run, since a soldier has to be down before he can rise. Each
// time the walker changes first, the body gets one frame to notice, and firing must be off for as
// long as proneTransition holds its value.
TEST_P(ProneTest, GoingProneAndRisingTakeTheTransitionTimeAndStopFiring) {
    input.press("Prone");
    ASSERT_TRUE(until([&] { return walker().prone; }, 2));
    frames(1);
    EXPECT_TRUE(weapon().disableFiring);
    const auto transition = [&] { return body().proneTransition; };
    // The frame spent before measuring is missing from the result; the 0.05 s tolerance covers it.
    EXPECT_NEAR(heldFor(transition, PC::kGoingProne, 2), body().proneTransitionLength, 0.05f);
    EXPECT_FALSE(weapon().disableFiring);
    EXPECT_EQ(body().moveState, PC::kProne);

    // Stays down for a second so that the rise starts from a settled prone pose and not from the
    // tail of the first transition.
    seconds(1);
    input.press(GetParam().rise);
    ASSERT_TRUE(until([&] { return !walker().prone; }, 2));
    frames(1);
    EXPECT_EQ(body().proneTransition, GetParam().transition);
    EXPECT_TRUE(weapon().disableFiring);
    EXPECT_NEAR(heldFor(transition, GetParam().transition, 2), body().proneTransitionLength, 0.05f);
    EXPECT_FALSE(weapon().disableFiring);
}

// The same button that lies down brings the soldier up to a crouch, while Jump takes him straight
// to standing; the two cases expect different transition values for that reason.
INSTANTIATE_TEST_SUITE_P(Body, ProneTest,
                         ::testing::Values(ProneCase{"ToCrouch", "Prone", PC::kRisingToCrouch},
                                           ProneCase{"ToStand", "Jump", PC::kRisingToStand}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ASwitchShowsTheSwitchPoseAndHoldsOffAimingThenShowsTheNewModels) {
    // The callback stays installed until it is replaced, so the zoom button counts as held through
    // the whole switch below.
    input.each = [](engine::Input& in) { in.setButton("Zoom", true); };
    seconds(0.5f);
    ASSERT_TRUE(player().zoomed);
    EXPECT_EQ(body().armsState, PC::kArmsRaised);
    EXPECT_TRUE(model(content::rig::kStartWeapon)->activeSelf());

    switchTo(content::rig::kRifleSlot);
    frames(1);
    // SelectWeapon stamps switchTime when it accepts the switch, so the pose is timed from the
    // inventory's own start and not from the call in the test.
    const float t0 = inventory().switchTime;
    EXPECT_EQ(body().armsState, PC::kArmsSwitching);
    const auto arms = [&] { return body().armsState; };
    heldFor(arms, PC::kArmsSwitching, 1);
    EXPECT_NEAR(now() - t0, body().switchDuration, 0.04f);
    // The switch lowered the sights: aim again, and the arms come up with them.
    input.each = [](engine::Input& in) { in.setButton("Zoom", false); };
    // One frame with the button up makes the next one a new press. Holding it on would not do,
    // because SelectWeapon has set zoomed to false.
    frames(1);
    input.each = [](engine::Input& in) { in.setButton("Zoom", true); };
    while (body().armsState != PC::kArmsRaised && now() - t0 < 3)
        frames(1);
    EXPECT_TRUE(player().zoomed);
    // The raised arms must come later than the end of the switch pose by over a tenth of its
    // length, so renewed aiming cannot cut the pose short.
    EXPECT_GT(now() - t0, 1.1f * body().switchDuration);

    EXPECT_TRUE(model(content::rig::kRifleSlot)->activeSelf());
    EXPECT_FALSE(model(content::rig::kStartWeapon)->activeSelf());
    EXPECT_EQ(body().anim->getInteger(anim::kWeaponType), PC::kLongGun);
    // The body and its first-person copy have separate animators; both must get the weapon type,
    // or the shadow and the visible body would hold the weapon differently.
    EXPECT_EQ(body().fpBodyAnim->getInteger(anim::kWeaponType), PC::kLongGun);
    EXPECT_EQ(body().lastWeapon, content::rig::kRifleSlot);
}

struct BowArrowCase {
    const char* name;
    bool prone;
    float delay;  ///< s from the draw to the arrow
};

class BowArrowTest : public BodyTest, public ::testing::WithParamInterface<BowArrowCase> {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        // Set before the switch, so the slot already counts as a bow when the body first shows its
        // models. The extra second lets the switch pose end before a test draws the bow.
        rifle().tpWeaponAnimType = PC::kBow;  // its right-hand model stands for the arrow
        switchTo(content::rig::kRifleSlot);
        seconds(1);
    }
};

TEST_P(BowArrowTest, ADrawnBowShowsItsArrowAfterTheDelay) {
    if (GetParam().prone) {
        input.press("Prone");
        ASSERT_TRUE(until([&] { return walker().prone; }, 2));
        seconds(1);
    }
    engine::GameObject* arrow = model(content::rig::kRifleSlot);
    EXPECT_FALSE(arrow->activeSelf());  // a bow shows no arrow undrawn
    rifle().pullAnimState = true;
    // The arrow's delay runs from pullTimer. A draw at 10 s should show the arrow at 10.4 s
    // standing and at 10.12 s prone, within 0.04 s.
    rifle().pullTimer = now();
    const float shownAt = now() + GetParam().delay;
    ASSERT_TRUE(until([&] { return arrow->activeSelf(); }, 1));
    EXPECT_NEAR(now(), shownAt, 0.04f);
    // Ending the draw hides the arrow on the next frame, with no delay of its own.
    rifle().pullAnimState = false;
    frames(1);
    EXPECT_FALSE(arrow->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Body, BowArrowTest,
                         ::testing::Values(BowArrowCase{"Standing", false, 0.4f},
                                           BowArrowCase{"Prone", true, 0.12f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ReloadingPlaysThePistolsReloadAndHoldsTheReloadPose) {
    engine::Animator* pistol = weapon().tpPistolAnim.get();
    ASSERT_NE(pistol, nullptr);
    player().IronsightsComponent->reloading = true;
    frames(2);
    EXPECT_EQ(body().armsState, PC::kArmsReloading);
    // Two frames after the start the animator may still be blending into the state, in which case
    // Reload is the next state and not yet the current one.
    EXPECT_EQ(pistol->getCurrentStateInfo(0).isName("Reload") ||
                  pistol->getNextStateInfo(0).isName("Reload"),
              true);
    player().IronsightsComponent->reloading = false;
    // The pose gets its full duration plus a margin of 0.1 s before it must be gone; the test does
    // not ask that it drop together with the flag.
    seconds(body().reloadDurationPistol + 0.1f);
    EXPECT_NE(body().armsState, PC::kArmsReloading);
}

TEST_F(BodyTest, DeathLowersTheLayersAndHidesEveryWeaponModel) {
    player().hitPoints = 0;
    seconds(0.5f);
    EXPECT_EQ(body().moveState, PC::kDead);
    EXPECT_TRUE(body().deadState);
    EXPECT_FLOAT_EQ(body().torsoLayerWeight, 0);
    // A record can lack any of its three models, so empty references are skipped and those present
    // must all be hidden.
    for (auto& rec : body().weaponModels->thirdPersonWeaponModels)
        for (auto* part : {&rec.weaponObject, &rec.weaponObject2, &rec.weaponObjectBack})
            if (*part) {
                EXPECT_FALSE((*part)->activeSelf());
            }
}

TEST_F(GameTest, ABodyWithoutAHeadIsLoggedOnceAndStillFollowsThePlayer) {
    // Built on GameTest and not BodyTest because the avatar has to be replaced while the scene is
    // being set up, and BodyTest would already have loaded it. The callback must therefore be set
    // before load().
    designer = [this](engine::Scene&) {
        rig.body->getComponent<engine::Animator>()->setAvatar(
            std::make_shared<engine::Avatar>("Headless"));
    };
    load();
    seconds(0.5f);
    int errors = 0;
    // Half a second of frames has run by now, so an error logged on every frame would be counted
    // many times. The search covers the last kRingLines lines of the log.
    for (const auto& line : engine.log().last(Log::kRingLines))
        if (line.text.find("Player model avatar error") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    auto& pc = *rig.body->getComponent<PC>();
    EXPECT_FALSE(pc.headBone);
    EXPECT_NEAR(rig.body->transform().position().y, feetY(), 0.02f);
}

}  // namespace
}  // namespace game
