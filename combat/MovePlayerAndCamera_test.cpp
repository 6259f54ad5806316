// Placing the rig: the move request, the view it faces at once, a yaw of 0 that keeps the
// view, and an inactive player that is not moved.
#include "combat/MovePlayerAndCamera.h"

#include <gtest/gtest.h>

#include "combat/CameraShake.h"
#include "content/testing/GameTest.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::Vec3;

class MoveTest : public GameTest {
protected:
    engine::GameObject* target = nullptr;
    void SetUp() override {
        level = [this](engine::Scene& s) {
            target = &s.create("Start");
            target->transform().setPosition({5, 0, -3});
        };
        load();
        frames(2);
    }
};

TEST_F(MoveTest, AMoveRequestPlacesThePlayerAndFacesTheViewAtOnce) {
    MovePlayerAndCamera* m = MovePlayerAndCamera::Instance.get();
    ASSERT_NE(m, nullptr);
    m->movePos = target;
    m->moveCamYaw = 90;
    m->moveCamPitch = 10;
    m->MovePlayer1 = true;
    frames(1);
    EXPECT_FALSE(m->MovePlayer1);
    EXPECT_NEAR(position().x, 5, 0.01f);
    EXPECT_NEAR(position().y, 1, 0.02f);  // half the capsule above the target
    EXPECT_NEAR(position().z, -3, 0.01f);
    // Euler(-10, 90, 0): facing +X, 10 degrees up, with no smoothing on the way.
    const Vec3 f = rig.camera->transform().forward();
    EXPECT_NEAR(f.x, 0.9848f, 0.002f);
    EXPECT_NEAR(f.y, 0.1736f, 0.002f);
    EXPECT_NEAR(look().rotationX, 90, 1e-3f);
    EXPECT_NEAR(look().rotationY, 10, 1e-3f);
    seconds(1);
    EXPECT_NEAR(position().x, 5, 0.02f) << "the player stays where it was put";
    EXPECT_NEAR(rig.camera->transform().forward().x, 0.9848f, 0.002f);
}

TEST_F(MoveTest, AYawOfZeroMovesThePlayerButKeepsTheView) {
    look().rotationX = 30;
    seconds(1);
    MovePlayerAndCamera* m = MovePlayerAndCamera::Instance.get();
    m->movePos = target;
    m->moveCamYaw = 0;
    m->moveCamPitch = 45;
    m->MovePlayer1 = true;
    frames(2);
    EXPECT_NEAR(position().x, 5, 0.01f);
    EXPECT_NEAR(look().rotationX, 30, 1e-3f);
    EXPECT_NEAR(look().rotationY, 0, 1e-3f);
}

TEST_F(MoveTest, MovingCancelsAimingAndStances) {
    player().zoomed = true;
    walker().prone = true;
    MovePlayerAndCamera::Instance->MovePlayer({5, 1, -3}, 45, 0);
    EXPECT_FALSE(player().zoomed);
    EXPECT_FALSE(walker().prone);
    EXPECT_FALSE(walker().sprintActive);
}

TEST_F(MoveTest, AnInactivePlayerIsNotMoved) {
    rig.player->setActive(false);
    MovePlayerAndCamera::Instance->MovePlayer({5, 1, -3}, 90, 0);
    EXPECT_NEAR(rig.player->transform().position().x, 0, 1e-4f);
    rig.player->setActive(true);
}

TEST_F(MoveTest, AShakeEndsOnTimeAndPutsTheCameraBackExactly) {
    auto* shake = rig.mainCamera->getComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    const Vec3 rest = rig.mainCamera->transform().localPosition();
    shake->shakeDuration = 0.5f;
    frames(3);
    EXPECT_NE(rig.mainCamera->transform().localPosition(), rest);
    seconds(0.4f);  // 0.5 s of shake have passed by the next frame
    frames(2);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(rig.mainCamera->transform().localPosition(), rest);
}

}  // namespace
}  // namespace game
