// The sniper rig's look: the pitch limit, the yaw's wrap at a whole turn, the clamp of
// angles, breath holding, the kick's decay and the move input handed to the motor.
#include "combat/FPSController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/CharacterMotor.h"
#include "combat/NewFPSCameraRot.h"
#include "combat/SniperTestWorld.h"

namespace game {
namespace {

using testing::SniperTest;

// Folding comes before clamping, which decides the result: -400 becomes -40 and stays, where
// clamping first would give -60. 100 needs no fold and is cut to 60.
TEST(SniperLookClamp, FoldsOneTurnThenClamps) {
    struct Row {
        float angle, min, max, expected;
    } const rows[] = {
        {-370, -360, 360, -10}, {370, -360, 360, 10}, {50, -60, 60, 50},
        {100, -60, 60, 60},     {-400, -60, 60, -40}, {-90, -60, 60, -60},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(SniperLook::ClampAngle(r.angle, r.min, r.max), r.expected) << r.angle;
}

TEST_F(SniperTest, ThePitchStaysWithinSixtyDegrees) {
    ASSERT_TRUE(buildRig());
    for (float dir : {1.0f, -1.0f}) {
        look->Aim({0, 10 * dir});
        seconds(1);
        EXPECT_FLOAT_EQ(look->rotationY, 60 * dir);
        EXPECT_FLOAT_EQ(look->rotationYtemp, 60 * dir);
        // Euler angles read back here run from 0 to 360, so a pitch of 60 upwards, a rotation of
        // -60 about x, shows as 300.
        EXPECT_NEAR(pivot->transform().localEulerAngles().x, dir > 0 ? 300 : 60, 0.01f)
            << "a positive pitch looks up";
    }
}

TEST_F(SniperTest, AYawOfAWholeTurnSnapsBackToNought) {
    ASSERT_TRUE(buildRig());
    frames(1);
    for (float turn : {360.0f, -360.0f}) {
        // Both the yaw and its companion value are set to the whole turn, and both must snap: if
        // only one did, they would lie 360 degrees apart.
        look->rotationX = look->rotationXtemp = turn;
        frames(1);
        EXPECT_FLOAT_EQ(look->rotationX, 0);
        EXPECT_FLOAT_EQ(look->rotationXtemp, 0);
    }
}

TEST_F(SniperTest, HoldingTheBreathFadesTheScopeNoise) {
    ASSERT_TRUE(buildRig());
    frames(1);
    look->Noise = true;
    look->Holdbreath(0);
    // Each frame leaves nine tenths of the value, so 20 frames give 0.9 to the power of 20, about
    // 0.122.
    frames(20);
    EXPECT_NEAR(look->breathHolderVal, std::pow(0.9f, 20.0f), 1e-4f) << "about 12 % left";
    look->Noise = false;
    frames(1);
    EXPECT_FLOAT_EQ(look->noisedeltaX, 0);
}

TEST_F(SniperTest, TheKickDecaysByATwentiethAFrame) {
    ASSERT_TRUE(buildRig());
    frames(1);
    look->Stun(10);
    // One frame takes off a twentieth of the kick: 10 * 0.95 = 9.5.
    frames(1);
    EXPECT_FLOAT_EQ(look->stunY, 9.5f);
}

TEST_F(SniperTest, TheMoveInputReachesTheMotorTurnedAndEased) {
    CharacterMotor* motor = nullptr;
    ASSERT_TRUE(
        buildRig([&](engine::Scene&, Gun&) { motor = &root->addComponent<CharacterMotor>(); }));
    // The controller fetches its motor in start(), so a frame has to pass before Move() has
    // anywhere to write.
    frames(1);
    // A yaw of 90 degrees turns local forward, z, into world x, which is why the inputs below lie
    // on z and the results on x.
    pivot->transform().setLocalEulerAngles({0, 90, 0});
    struct Row {
        engine::Vec3 input, world;
    } const rows[] = {
        {{0, 0, 2}, {1, 0, 0}},         // longer than 1: unit length, along the heading
        {{0, 0, 0.5f}, {0.25f, 0, 0}},  // shorter: its length squared
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        look->Move(r.input);
        EXPECT_NEAR(motor->inputMoveDirection.x, r.world.x, 1e-5f);
        EXPECT_NEAR(motor->inputMoveDirection.z, r.world.z, 1e-5f);
        // `direction` keeps the raw input, neither turned nor eased.
        EXPECT_EQ(look->direction, r.input);
    }
}

TEST_F(SniperTest, TheTwinLookAdoptsItsObjectsThreeSecondsAfterItStarts) {
    NewFPSCameraRot* twin = nullptr;
    engine::GameObject *first = nullptr, *second = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        twin = &s.create("Look").addComponent<NewFPSCameraRot>();
        first = &s.create("Weapon Camera");
        first->transform().setPosition({2, 1, 3});
        second = &s.create("Arms");
        second->transform().setPosition({-5, 0, 0});
        twin->becomeParentOfTheseGameObject = {first, second};
    }));
    // 2.9 s is just short of the three-second delay and the next step passes it at 3.1 s, so the
    // two checks enclose the moment of adoption.
    seconds(2.9f);
    EXPECT_EQ(first->parent(), nullptr);
    seconds(0.2f);
    EXPECT_EQ(first->parent(), &twin->gameObject());
    EXPECT_EQ(second->parent(), &twin->gameObject());
    // The look itself moves to the first object's place, and the second, from 5 units off on the
    // other side, ends at the look's origin.
    EXPECT_NEAR(engine::Vec3::distance(twin->transform().position(), {2, 1, 3}), 0, 1e-4f);
    EXPECT_NEAR(engine::Vec3::distance(second->transform().localPosition(), {}), 0, 1e-5f);
}

}  // namespace
}  // namespace game
