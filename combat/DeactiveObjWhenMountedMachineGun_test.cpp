// The gunner mode: switched on when the scene wakes, the on-foot parts off, the gunner's HUD
// shown and the aim driver steering the turret from the camera, or at its target. The gunner's
// turned-aside layer and hand IK follow the camera and the gun.
#include "combat/DeactiveObjWhenMountedMachineGun.h"

#include <gtest/gtest.h>

#include <memory>

#include "combat/GunnerTestWorld.h"
#include "combat/IKControlS.h"
#include "combat/MachineGunCharacterAnimationHandling.h"
#include "combat/TurretAimDriver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

namespace game {
namespace {

using engine::Vec3;

// Builds one scene holding both sides of the mode, so that a test can compare them after waking.
// The raw pointers are filled while the scene is built and belong to it.
class GunnerModeTest : public testing::GunnerTest {
protected:
    engine::GameObject *onFoot = nullptr, *gunnerHud = nullptr, *look = nullptr, *gunner = nullptr;
    TurretAimDriver* driver = nullptr;

    void SetUp() override {
        // The lambda fills the pointers only when it runs, and it captures the fixture, so it has
        // to be assigned before build() is called.
        extra = [this](engine::Scene& s) {
            onFoot = &s.create("Rig");
            gunnerHud = &s.create("Gunner HUD");
            // The HUD starts transparent and inactive, and further down the driver starts
            // disabled. That is the opposite of what the mode sets, so the checks after waking
            // would fail if awake() did nothing.
            gunnerHud->addComponent<engine::CanvasGroup>().alpha = 0;
            gunnerHud->setActive(false);
            look = &s.create("Look Camera");
            look->setTag(std::string(engine::Camera::kMainCameraTag));
            look->transform().setPosition({0, 2, 0});
            look->addComponent<engine::Camera>();
            driver = &look->addComponent<TurretAimDriver>();
            driver->turret = rotation;
            driver->setEnabled(false);
            gunner = &s.create("Gunner Body");
            auto controller = std::make_shared<engine::AnimatorController>("Gunner");
            controller->addLayer("Base").addState("Hold");
            // The second layer added, hence index 1 in the tests that read getLayerWeight(1) on
            // the animator.
            auto& upper = controller->addLayer("Turned", 0);
            upper.addState("Aside");
            upper.ikPass = true;
            gunner->addComponent<engine::Animator>().setRuntimeAnimatorController(controller);
            gunner->addComponent<MachineGunCharacterAnimationHandling>();
            auto& ik = gunner->addComponent<IKControlS>();
            ik.ikActive = true;
            ik.rightHandObj = barrels;
            auto& mode = s.create("Mode").addComponent<DeactiveObjWhenMountedMachineGun>();
            // The null entry takes awake() through its check for empty references in DeactiveObjs;
            // without that check the scene would crash on waking.
            mode.DeactiveObjs = {onFoot, nullptr};
            mode.ActiveObjs = {gunnerHud, look};
        };
        build();
    }
    engine::Animator& animator() { return *gunner->getComponent<engine::Animator>(); }
};

TEST_F(GunnerModeTest, WakingSwitchesTheSceneIntoTheModeAndTheCameraSteersTheGun) {
    EXPECT_FALSE(onFoot->activeSelf());
    EXPECT_TRUE(gunnerHud->activeSelf());
    EXPECT_FLOAT_EQ(gunnerHud->getComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(driver->enabled());
    // No target is set yet, so the aim point is expected on the camera's own forward ray,
    // kAimDistance from its position, once a frame has run.
    look->transform().setRotation(engine::Quat::euler(0, -30, 0));
    frames(1);
    EXPECT_LT(Vec3::distance(rotation->aimPoint,
                             look->transform().position() +
                                 look->transform().forward() * TurretAimDriver::kAimDistance),
              1e-3f);
    EXPECT_TRUE(rotation->aiming);
    EXPECT_FALSE(rotation->atRest);
    engine::GameObject& mark = engine.createObject("Mark");
    mark.transform().setPosition({5, 0, 40});
    // A target takes precedence over the camera's ray: the camera still looks 30 degrees aside,
    // yet the aim point must become the mark's position.
    driver->target = &mark;
    frames(1);
    EXPECT_LT(Vec3::distance(rotation->aimPoint, {5, 0, 40}), 1e-4f);
}

TEST_F(GunnerModeTest, TheTurnedLayerPlaysWhileTheCameraLooksMoreThan15DegreesAside) {
    // 10 degrees is under the limit of 15, so the layer's weight stays 0; the 20 degrees below are
    // over it and give 1.
    look->transform().setRotation(engine::Quat::euler(0, 10, 0));
    frames(1);
    EXPECT_NEAR(MachineGunCharacterAnimationHandling::angle, 10, 0.1f);
    EXPECT_FLOAT_EQ(animator().getLayerWeight(1), 0);
    // The yaw is negative while the expected angle is +20, so the test also fixes that the angle
    // carries no sign and that turning to either side counts alike.
    look->transform().setRotation(engine::Quat::euler(-20, -20, 0));  // the pitch does not count
    frames(1);
    EXPECT_NEAR(MachineGunCharacterAnimationHandling::angle, 20, 0.1f);
    EXPECT_FLOAT_EQ(animator().getLayerWeight(1), 1);
}

TEST_F(GunnerModeTest, TheGunnersRightHandHoldsTheGripUntilTheIKIsCleared) {
    frames(1);
    using engine::AvatarIKGoal;
    // The grip is the barrels object given as rightHandObj, so with ikActive set the goal has full
    // weight and lies at that object's position.
    EXPECT_FLOAT_EQ(animator().getIKPositionWeight(AvatarIKGoal::RightHand), 1);
    EXPECT_LT(Vec3::distance(animator().getIKPosition(AvatarIKGoal::RightHand),
                             barrels->transform().position()),
              1e-4f);
    // The flag alone changes nothing on the animator; the weight is expected to drop to 0 in the
    // next frame.
    gunner->getComponent<IKControlS>()->ikActive = false;
    frames(1);
    EXPECT_FLOAT_EQ(animator().getIKPositionWeight(AvatarIKGoal::RightHand), 0);
}

}  // namespace
}  // namespace game
