// The sniper rifle: its bolt, semi-automatic and reload cycles, the zoom steps and their
// limits, the action shot's ramp and the start of the action shot only with a bullet to fly.
#include "combat/Gun.h"

#include <gtest/gtest.h>

#include "combat/SniperTestWorld.h"
#include "combat/bulletRotation.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/ModelDestroy.h"

namespace game {
namespace {

using testing::SniperTest;

// One row of the cycle table: the rifle's setup, a single action, a wait, and the ammunition and
// state expected afterwards.
struct CycleCase {
    const char* name;
    bool semiAuto, infinity;
    int clip, pack;
    bool reload;  ///< Reload instead of Shoot
    float wait;   ///< s after the action
    int ammoIn, clipAfter, packAfter, state;
};

// The waits are part of the expectation. The first two rows differ only in waiting 0.7 s or 0.9 s,
// so the cooldown and bolt must end between them. In ReloadFromSpares the 10 spares become 9 in
// the magazine and 1 in the chamber, so the 5 rounds left in the old magazine are not added.
const CycleCase kCycles[] = {
    // The bolt waits for the cooldown, then takes a round from the magazine.
    {"BoltStillCooling", false, true, 5, 90, false, 0.7f, 0, 5, 90, Gun::kFired},
    {"BoltCycled", false, true, 5, 90, false, 0.9f, 1, 4, 90, Gun::kReady},
    {"SemiAutoChambersAtOnce", true, true, 5, 90, false, 0.05f, 1, 4, 90, Gun::kReady},
    {"LastRoundAsksForAReload", true, true, 0, 90, false, 0.05f, 1, 0, 90, Gun::kReloading},
    // A whole reload, then the bolt chambers from the new magazine.
    {"ReloadWithoutLimit", false, true, 5, 0, true, 1.5f, 1, 29, 0, Gun::kReady},
    {"ReloadFromSpares", false, false, 5, 10, true, 1.5f, 1, 9, 0, Gun::kReady},
    {"ReloadWithNothingToLoad", false, false, 5, 0, true, 1.5f, 1, 5, 0, Gun::kReady},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class GunCycles : public SniperTest, public ::testing::WithParamInterface<CycleCase> {};

// Runs once per row. The setup is written while the rig is being built, so the gun has these
// counts before its first frame.
TEST_P(GunCycles, EndAsTheTableSays) {
    const CycleCase& c = GetParam();
    ASSERT_TRUE(buildRig([&](engine::Scene&, Gun& g) {
        g.SemiAuto = c.semiAuto;
        g.InfinityAmmo = c.infinity;
        g.Clip = c.clip;
        g.AmmoPack = c.pack;
    }));
    seconds(0.5f);  // past the first FireRate of the clock
    if (c.reload)
        gun->Reload();
    else
        gun->Shoot();
    seconds(c.wait);
    EXPECT_EQ(gun->AmmoIn, c.ammoIn);
    EXPECT_EQ(gun->Clip, c.clipAfter);
    EXPECT_EQ(gun->AmmoPack, c.packAfter);
    EXPECT_EQ(gun->gunState, c.state);
}

// The row names become test names, so they must be unique and made of letters and digits, without
// spaces.
INSTANTIATE_TEST_SUITE_P(Rifle, GunCycles, ::testing::ValuesIn(kCycles),
                         [](const auto& info) { return std::string(info.param.name); });

// Shots come at 0.5, 1.0 and 1.5 s. The second is refused and must not restart the cooldown: the
// third comes only 0.5 s after it, too soon by the table above, yet has to fire.
TEST_F(SniperTest, AShotBeforeTheBoltHasCycledDoesNothing) {
    ASSERT_TRUE(buildRig());
    seconds(0.5f);  // past the first FireRate of the clock
    gun->Shoot();
    seconds(0.5f);
    gun->Shoot();
    EXPECT_EQ(gun->gunState, Gun::kFired);
    EXPECT_EQ(gun->Clip, 30);
    seconds(0.5f);
    gun->Shoot();
    EXPECT_EQ(gun->Clip, 29) << "one round for the bolt, the second shot fired";
    EXPECT_EQ(gun->AmmoIn, 0);
}

// The rig's list has three steps, 0 to 2. Toggling opens the scope on step 1, moves on to 2 and
// then closes it.
TEST_F(SniperTest, ZoomStepsStayInTheList) {
    ASSERT_TRUE(buildRig());
    seconds(0.5f);  // past the first FireRate of the clock
    gun->ZoomToggle();
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 1);
    gun->ZoomToggle();
    EXPECT_EQ(gun->IndexZoom, 2);
    gun->ZoomToggle();
    EXPECT_FALSE(gun->Zooming) << "past the last step the scope closes";
    EXPECT_EQ(gun->IndexZoom, 0);
    // Five steps each way are more than the list holds, so the index has to stop at both ends; the
    // scope is closed at this point, and the index moves all the same.
    for (int i = 0; i < 5; ++i)
        gun->ZoomDelta(1);
    EXPECT_EQ(gun->IndexZoom, 2);
    for (int i = 0; i < 5; ++i)
        gun->ZoomDelta(-1);
    EXPECT_EQ(gun->IndexZoom, 0);
}

// IndexZoom keeps the slider's whole number as given, 7 for 7.4, and zoomIndex brings it into the
// list when it is used. The views checked are the list's ends, 5 at step 2 and 30 at step 0.
TEST_F(SniperTest, ASliderIndexOutsideTheListZoomsToTheNearestStep) {
    ASSERT_TRUE(buildRig());
    seconds(0.5f);  // past the first FireRate of the clock
    gun->Zoom();
    gun->ZoomingFunc(7.4f);
    EXPECT_EQ(gun->IndexZoom, 7);
    EXPECT_EQ(gun->zoomIndex(), 2);
    // The view eases towards its step, so each check waits long enough for it to settle.
    seconds(3);
    EXPECT_NEAR(camera->fieldOfView, 5, 0.01f);
    gun->ZoomingFunc(-3);
    seconds(3);
    EXPECT_NEAR(camera->fieldOfView, 30, 0.01f);
    gun->Zoom();
    seconds(3);
    EXPECT_NEAR(camera->fieldOfView, gun->fovTemp, 0.01f) << "unzoomed: back to the rest view";
}

// With no steps there is no valid index to limit to, so zoomIndex has to give 0 and the field of
// view has to stay exactly as it was, even with the scope toggled.
TEST_F(SniperTest, AnEmptyZoomListLeavesTheView) {
    ASSERT_TRUE(buildRig([](engine::Scene&, Gun& g) { g.ZoomFOVLists.clear(); }));
    seconds(0.5f);  // past the first FireRate of the clock
    const float fov = camera->fieldOfView;
    gun->ZoomingFunc(3);
    gun->Zoom();
    seconds(1);
    EXPECT_EQ(gun->zoomIndex(), 0);
    EXPECT_FLOAT_EQ(camera->fieldOfView, fov);
}

// The physics step shrinks with the time scale, 0.085 * 0.02 = 0.0017 s, so the number of physics
// steps per frame stays the same in slow motion.
TEST_F(SniperTest, TheActionShotRampsTimeAndThePhysicsStep) {
    ASSERT_TRUE(buildRig());
    seconds(0.5f);  // past the first FireRate of the clock
    gun->ActiveSlowMotion();
    struct Row {
        bool pathEnd, near;
        float scale;
    } const rows[] = {{false, false, 0.085f}, {true, false, 0.415f}, {true, true, 0.065f}};
    // The rows build on one gun in order. In the last one both flags are set, and being close to
    // the target wins over the ended path.
    for (const Row& r : rows) {
        gun->CurvyPathEnd = r.pathEnd;
        gun->CloseToHitTarget = r.near;
        frames(1);
        EXPECT_NEAR(engine.time().timeScale(), r.scale, 1e-5f);
        EXPECT_NEAR(engine.time().fixedDeltaTime(), r.scale * 0.02f, 1e-6f);
    }
    // The flags are still those of the last row, so the limit of 1 is checked with the action shot
    // running.
    engine.time().setTimeScale(1.5f);
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1) << "a scale above 1 is cut to 1";
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 0.02f);
}

/// An objective marked for the action shot 20 m ahead on the scope's line.
class ActionShotTest : public SniperTest {
protected:
    // Filled in by build; bulletTemplate stays null without an action bullet.
    engine::GameObject *objective = nullptr, *bulletTemplate = nullptr, *ordinary = nullptr;
    engine::CanvasGroup* hud = nullptr;

    // The collider gives the centre ray something to hit at eye height, and ActiveActionCam is the
    // flag that marksActionShot asks for. Both tests share this scene, so withBullet is the only
    // difference between them.
    void build(bool withBullet) {
        ASSERT_TRUE(buildRig([&](engine::Scene& s, Gun& g) {
            objective = &s.create("Objective");
            objective->transform().setPosition({0, kEyeY, 20});
            objective->addComponent<engine::BoxCollider>();
            objective->addComponent<ModelDestroy>().ActiveActionCam = true;
            ordinary = &s.createTemplate("Ordinary Bullet");
            g.Bullets = ordinary;
            if (withBullet) {
                bulletTemplate = &s.createTemplate("Slow Bullet");
                bulletTemplate->addComponent<bulletRotation>();
                g.bulletslow = bulletTemplate;
            }
            hud = &s.create("HUD").addComponent<engine::CanvasGroup>();
            g.gameplayGUI = hud;
        }));
        seconds(0.5f);  // past the first FireRate of the clock
    }
};

// Shoot stages everything within the call, so the first checks need no frame. The time scale and
// the bullet's Target follow in later updates.
TEST_F(ActionShotTest, AnObjectiveShotBecomesTheActionShotWithItsBullet) {
    build(true);
    gun->Shoot();
    EXPECT_TRUE(gun->ActionSlowMotion);
    // An assertion rather than an expectation, because the lines below dereference the bullet.
    ASSERT_TRUE(bulletRotation::insctance.get());
    EXPECT_EQ(bulletRotation::SniperTarget.get(), objective);
    EXPECT_FALSE(bulletRotation::insctance->Target) << "taken once the fly-in has ended";
    EXPECT_FALSE(camera->gameObject().activeSelf()) << "the bullet's camera takes over";
    EXPECT_FLOAT_EQ(hud->alpha, 0);
    // Relies on find passing over templates, since one with this name exists in the scene.
    EXPECT_FALSE(engine.find("Ordinary Bullet")) << "no ordinary bullet in an action shot";
    frames(1);
    EXPECT_NEAR(engine.time().timeScale(), 0.085f, 1e-5f);
    gun->CurvyPathEnd = true;
    frames(1);
    EXPECT_EQ(bulletRotation::insctance->Target.get(), objective);
    EXPECT_NEAR(engine.time().timeScale(), 0.415f, 1e-5f);
}

// The objective is marked as before, but without bulletslow Shoot never starts the action shot.
// The camera, HUD and time scale therefore stay as they were, and an ordinary bullet is created.
TEST_F(ActionShotTest, WithoutAnActionBulletTheShotStaysOrdinary) {
    build(false);
    gun->Shoot();
    EXPECT_FALSE(gun->ActionSlowMotion);
    EXPECT_TRUE(camera->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(hud->alpha, 1);
    EXPECT_TRUE(engine.find("Ordinary Bullet"));
    frames(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1);
}

}  // namespace
}  // namespace game
