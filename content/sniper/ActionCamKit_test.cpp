// The action camera end to end on the target range, where the surveillance camera is the
// action target: a shot at it becomes the slow bullet (HUD faded, input and the weapon off,
// the fly-in shown, time slowed through the fly-in, the free flight and the approach), the
// bullet destroys the camera, and the game comes back at time scale 1 with all of it restored.
#include "content/sniper/ActionCamKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "combat/InputControl.h"
#include "combat/PathFollower.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/bulletRotation.h"
#include "content/range/TargetRange.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameTest.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/ScorePoints.h"

namespace content::sniper {
namespace {

class ActionShotRun : public content::testing::GameTest {
protected:
    void SetUp() override {
        targetrange::registerScenes(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(targetrange::kScene));
        seconds(1.5f);
        inv = game::PlayerWeapons::Instance.get();
        ASSERT_TRUE(inv);
    }
    /// Turns the rig's look onto `point` and lets it settle.
    void aimAt(const engine::Vec3& point) {
        auto* mouse = engine.findObjectOfType<game::SmoothMouseLook>();
        ASSERT_TRUE(mouse);
        const engine::Vec3 eye = inv->NormalCamera->transform().position();
        const engine::Vec3 d = point - eye;
        mouse->rotationX = std::atan2(d.x, d.z) * engine::mathf::kRad2Deg;
        mouse->rotationY = std::atan2(d.y, std::hypot(d.x, d.z)) * engine::mathf::kRad2Deg;
        seconds(1);
    }
    double timeScale() { return engine::Dump(engine).json()["timeScale"].get<double>(); }

    game::PlayerWeapons* inv = nullptr;
};

TEST_F(ActionShotRun, AShotAtTheCameraFliesTheBulletInAndGivesTheGameBack) {
    aimAt(targetrange::kCameraAt);
    ASSERT_TRUE(inv->CheckingToEnableActionCamOrNot()) << "the centre ray meets the camera";
    engine::GameObject* camera = engine.find("Cameras/Surveillance Camera");
    ASSERT_TRUE(camera);
    game::WeaponBehavior* pistol = inv->behaviourAt(content::rig::kStartWeapon);
    ASSERT_TRUE(pistol);
    const int score = game::ScorePoints::Instance->LevelTotalScore;

    inv->FireProjectile = true;  // the shot wins the draw
    input.press("Fire");
    frames(2);
    ASSERT_TRUE(game::bulletRotation::insctance) << "the slow bullet flies";
    EXPECT_EQ(game::bulletRotation::insctance->Target.get(), camera);
    EXPECT_TRUE(inv->Model_ActionCam->activeInHierarchy());
    EXPECT_FALSE(inv->inputControl->enabled());
    EXPECT_FALSE(pistol->enabled());
    EXPECT_EQ(inv->gameplayGUI->alpha, 0);

    // The ramp: fly-in, free flight once the path has ended, then the approach.
    std::set<int> scales;  // thousandths
    const bool ended = until(
        [&] {
            if (inv->ActionSlowMotion) scales.insert(int(std::lround(timeScale() * 1000)));
            return !game::bulletRotation::insctance;
        },
        60);
    ASSERT_TRUE(ended) << "the shot ends";
    EXPECT_TRUE(scales.count(85) && scales.count(415) && scales.count(65))
        << "scales seen: " << scales.size();
    frames(1);

    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(camera->activeSelf()) << "the bullet destroyed it";
    EXPECT_EQ(game::ScorePoints::Instance->LevelTotalScore,
              score + game::ScorePoints::Instance->VehicleDestroyPoints);
    EXPECT_FALSE(inv->ActionSlowMotion);
    EXPECT_FALSE(inv->CurvyPathEnd);
    EXPECT_FALSE(inv->Model_ActionCam->activeSelf());
    EXPECT_TRUE(inv->inputControl->enabled());
    EXPECT_TRUE(pistol->enabled());
    EXPECT_EQ(inv->gameplayGUI->alpha, 1);
    EXPECT_FALSE(game::bulletRotation::SniperTarget);
}

}  // namespace
}  // namespace content::sniper
