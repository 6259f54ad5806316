// A tank's drive: the torque and brake states a frame leaves, the right track's records by
// model, the wheel placement by model, and a tank that drives on the ground.
#include "enemies/EnemyTankController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/testing/GameTest.h"
#include "enemies/MachineNames.h"
#include "enemies/TankTestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"

namespace game {
namespace {

using testing::TankSpec;
using testing::TestTank;

// Fixture shared by the single tests and the three table suites. Each test builds its own scene
// through build(), then changes the controller's public fields and calls update() by hand or lets
// frames run.
class TankDriveTest : public content::testing::GameTest {
public:
    TestTank tank;

    // With ground false there is no floor, so the wheels have no contact. The ASSERT returns from
    // build() alone: if the scene fails, the frame below is skipped but the calling test carries
    // on.
    void build(const TankSpec& spec, bool ground = true) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            if (ground) floorBox(s, "Ground", {0, -0.5f, 0}, {200, 1, 200});
            tank = testing::buildTank(s, spec);
        }));
        // One frame lets start() run, which fills the wheel records that wheel() and the tests
        // index.
        frames(1);
    }
    // Counts through the left records first and then the right ones. It dereferences the collider,
    // so it must not be used on an empty slot.
    engine::WheelCollider& wheel(size_t i) { return *tank.drive->wheels[i].col; }
};

// The first seven values are written to the controller before a single update(); the rest is what
// that update must leave behind.
struct DriveRow {
    const char* name;
    float accel, steer, speed, torque;
    bool forword, reverse, brake;
    // Expected after one frame.
    float brakeTorque, motorTorque;
    bool forwordAfter, reverseAfter, brakeAfter;
};

class TankDriveTable : public TankDriveTest, public ::testing::WithParamInterface<DriveRow> {};

TEST_P(TankDriveTable, OneFrameLeavesTheWheelsAndFlagsSo) {
    const DriveRow& r = GetParam();
    build(testing::tankSpec("Tank", "Untagged", 7, 7), false);
    EnemyTankController& d = *tank.drive;
    d.MaxSpeed = 20;
    d.accel = r.accel;
    d.steer = r.steer;
    d.Speed = r.speed;
    // A preset torque of 10 gives the expected motor torque of 10 * 0.7 = 7, so the ramp of the
    // same frame must not show in it yet.
    d.torque = r.torque;
    d.Forword = r.forword;
    d.Reverse = r.reverse;
    d.Brake = r.brake;
    // The rows expect 0 or 25 as a written brake torque and 0, 7 or -7 as a written motor torque.
    // Presetting -1 therefore tells a wheel that was set to 0 from one that was not touched.
    for (const WheelData& w : d.wheels) {
        w.col->brakeTorque = -1;
        w.col->motorTorque = -1;
    }
    // Calling frames(1) here could run a physics step, which rewrites Speed and resets steer
    // before the drive sees them.
    d.update();  // the frame's drive alone, Speed as set
    // With seven wheels a side, 0 is the first left record and 13 the last right one, so both
    // tracks and both ends of the list are checked.
    for (size_t i : {size_t(0), size_t(13)}) {
        EXPECT_FLOAT_EQ(wheel(i).brakeTorque, r.brakeTorque) << i;
        EXPECT_FLOAT_EQ(wheel(i).motorTorque, r.motorTorque) << i;
    }
    EXPECT_EQ(d.Forword, r.forwordAfter);
    EXPECT_EQ(d.Reverse, r.reverseAfter);
    // A Brake flag set on entry lasts one frame: the braked row leaves the wheels alone and ends
    // with the flag cleared, so the next frame can drive.
    EXPECT_EQ(d.Brake, r.brakeAfter);
}

// maxAccel is 25: both the torque's goal and the brake torque. "-1" is left untouched; a
// direction change brakes on top of the motor torque the same frame gave.
INSTANTIATE_TEST_SUITE_P(
    Drive, TankDriveTable,
    ::testing::Values(DriveRow{"stopped_brakes_with_max_accel", 0, 0, 5, 10, true, false, false, 25,
                               -1, true, false, true},
                      DriveRow{"forward_from_reverse_brakes_first", 0.7f, 0, 5, 10, false, true,
                               false, 25, 7, false, false, true},
                      DriveRow{"forward_engages_below_1_kmh", 0.7f, 0, 0.5f, 10, false, false,
                               false, 25, 7, true, false, true},
                      DriveRow{"braked_frame_keeps_the_wheels", 0.7f, 0, 5, 10, true, false, true,
                               -1, -1, true, false, false},
                      DriveRow{"driving_gives_torque_times_accel", 0.7f, 0, 5, 10, true, false,
                               false, 0, 7, true, false, false},
                      DriveRow{"no_motor_torque_at_max_speed", 0.7f, 0, 20, 10, true, false, false,
                               0, 0, true, false, false},
                      DriveRow{"reverse_engages_below_1_kmh", -0.7f, 0, 0.5f, 10, true, false,
                               false, 25, -7, false, true, true},
                      DriveRow{"reverse_gives_negative_torque", -0.7f, 0, 5, 10, false, true, false,
                               0, -7, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one drive torque through its ramp, the delayed reset, the cancelling of that reset and
// finally the reset itself. The steps build on each other's state, so their order matters.
TEST_F(TankDriveTest, TorqueRampsTowardsMaxAccelAndDropsASecondAfterStopping) {
    build({}, false);
    EnemyTankController& d = *tank.drive;
    d.AccelerationSpeed = 1;
    d.Forword = true;
    d.accel = 0.7f;
    d.Speed = 5;
    d.update();
    EXPECT_GT(d.torque, 0);
    EXPECT_LT(d.torque, d.maxAccel);

    // Stopped below 1 km/h: the drive torque goes 1 s later...
    d.accel = 0;
    d.Speed = 0.5f;
    // Stopping only schedules the reset, so the torque must still equal this value after the
    // update.
    const float before = d.torque;
    d.update();
    EXPECT_TRUE(d.isInvoking(method::kZeroTorque));
    EXPECT_FLOAT_EQ(d.torque, before);
    // ...unless a throttle for the other direction comes first, which cancels it.
    d.Forword = false;
    // Speed is still 0.5, so with Forword cleared this throttle engages forward as a new direction
    // instead of continuing to drive.
    d.accel = 0.7f;
    d.update();
    EXPECT_FALSE(d.isInvoking(method::kZeroTorque));

    // The earlier reset was cancelled, so the tank has to stop again to schedule a new one.
    d.accel = 0;
    d.update();
    d.setEnabled(false);  // the frames below must not drive
    // 1.1 s is just past the 1 s delay. The scheduled call has to run although the controller is
    // disabled.
    seconds(1.1f);
    EXPECT_FLOAT_EQ(d.torque, 0);
}

// The controller writes the gun's RecoilForce: 0 under throttle, and TempRecoilForce, here 4, once
// the throttle is back at 0.
TEST_F(TankDriveTest, TheGunKicksBackOnlyWhileTheTankStands) {
    build({}, false);
    EnemyTankController& d = *tank.drive;
    tank.gun->TempRecoilForce = 4;
    d.accel = 0.7f;
    d.update();
    EXPECT_FLOAT_EQ(tank.gun->RecoilForce, 0);
    d.accel = 0;
    d.update();
    EXPECT_FLOAT_EQ(tank.gun->RecoilForce, 4);
}

struct RecordRow {
    const char* name;
    const char* tag;
    int left, right;
    int firstRight;  ///< -1: no right records
    bool logged;
};

class TankRecordTable : public TankDriveTest, public ::testing::WithParamInterface<RecordRow> {};

// Right records must begin at the index equal to the number of left wheels, even where the model's
// usual count differs. In the Russian2 row, records 0 to 4 are left and 5 to 8 hold right
// colliders 0 to 3.
TEST_P(TankRecordTable, TheRightTrackStartsAfterTheLeftOne) {
    const RecordRow& r = GetParam();
    // Most rows expect no message, so one left from earlier would make them fail.
    engine.log().clear();
    build(testing::tankSpec(r.name, r.tag, r.left, r.right), false);
    const EnemyTankController& d = *tank.drive;
    // Empty slots count too: the Other row has 3 + 3 = 6 records, of which the last three hold no
    // collider.
    ASSERT_EQ(d.wheels.size(), size_t(r.left + r.right));
    for (int i = 0; i < r.left; ++i)
        EXPECT_EQ(d.wheels[size_t(i)].col.get(), d.LeftChainCollider[size_t(i)].get()) << i;
    for (int i = 0; i < r.right; ++i) {
        const auto& rec = d.wheels[size_t(r.left + i)];
        if (r.firstRight < 0)
            EXPECT_EQ(rec.col.get(), nullptr) << "an unknown model keeps its right slots empty";
        else
            EXPECT_EQ(rec.col.get(), d.rightChainCollider[size_t(i)].get()) << i;
    }
    // The message is due when the left wheel count differs from the model's, such as 5 against 7.
    // A model without right records gives none.
    EXPECT_EQ(engine.log().contains("the right track's records start at"), r.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TankRecordTable,
    ::testing::Values(RecordRow{"Tank", "Untagged", 7, 7, 7, false},
                      RecordRow{"Russian", "EnemyRussianTank", 5, 5, 5, false},
                      RecordRow{"Russian2", "EnemyRussianTank2", 5, 4, 5, false},
                      RecordRow{"American", "EnemyAmericanTank", 6, 6, 6, false},
                      RecordRow{"American2", "EnemyAmericanTank2", 6, 6, 6, false},
                      // The name wins over the tag; 5 left wheels where the model has 7.
                      RecordRow{"Tank", "EnemyAmericanTank", 5, 5, 5, true},
                      RecordRow{"Short", "EnemyRussianTank", 7, 7, 7, true},
                      RecordRow{"Other", "Untagged", 3, 3, -1, false}),
    [](const auto& info) {
        // Test names within a suite must be unique, and "Tank" occurs twice; the left count makes
        // them Tank_7 and Tank_5.
        return std::string(info.param.name) + "_" + std::to_string(info.param.left);
    });

TEST_F(TankDriveTest, ANaNDesignerValueCountsAsZeroWithALogLine) {
    engine.log().clear();
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        tank = testing::buildTank(s, testing::tankSpec("Tank", "Untagged", 2, 2));
        // Set while the scene is built, since the check for NaN happens in start() during the
        // first frame.
        tank.drive->maxAccel = std::nanf("");
        tank.turret->turnSpeed = std::nanf("");
    }));
    frames(1);
    // NaN compares unequal to everything, so this passes only if the value was really replaced.
    EXPECT_EQ(tank.drive->maxAccel, 0);
    EXPECT_EQ(tank.turret->turnSpeed, 0);
    EXPECT_TRUE(engine.log().contains("maxAccel is not a number; 0 is used"));
    EXPECT_TRUE(engine.log().contains("turnSpeed is not a number; 0 is used"));
}

// Each track is cut to its shortest array: six wheel models on the left and six bones on the right
// give 6 + 6 = 12 records.
TEST_F(TankDriveTest, UnequalArraysOfATrackUseTheShortest) {
    engine.log().clear();
    build(testing::tankSpec("Tank", "Untagged", 7, 7), false);
    EnemyTankController& d = *tank.drive;
    // Rebuilt with a wheel model missing on the left.
    d.LeftChainWheel.pop_back();
    d.rightTrackBones.pop_back();
    // This second start() must rebuild the list; appending to the 14 records from build() would
    // give 26.
    d.start();
    EXPECT_EQ(d.wheels.size(), size_t(12));
    EXPECT_TRUE(engine.log().contains("using 6"));
    // The right track follows the shortened left one, at 6 and not at the model's usual 7.
    EXPECT_EQ(d.wheels[6].col.get(), d.rightChainCollider[0].get());
}

struct PlaceRow {
    const char* name;
    const char* tag;
    float airborneBone, airborneWheel;  ///< from the start height less wheelOffset
    bool placed;
};

class TankPlaceTable : public TankDriveTest, public ::testing::WithParamInterface<PlaceRow> {};

// Wheel and bone are both placed from the wheel model's start height, not from the bone's own. For
// "Tank" the wheel ends at start - 0.1 + 0.03, 0.07 below its start, and the bone at start - 0.1 -
// 0.8, 0.9 below it.
TEST_P(TankPlaceTable, AnAirborneWheelHangsByTheModelsOffsets) {
    const PlaceRow& r = GetParam();
    // High up and without a floor no wheel has a ground contact, so the airborne offsets apply.
    build(testing::tankSpec(r.name, r.tag, 2, 2, {0, 50, 0}), false);
    EnemyTankController& d = *tank.drive;
    d.wheelOffset = 0.1f;
    const WheelData& w = d.wheels[0];
    // Read before the update, as the record keeps a start position for the wheel model but none
    // for the bone.
    const float bone0 = w.bones->transform().localPosition().y;
    d.update();
    const float y0 = w.wheelStartPos.y - 0.1f;
    if (r.placed) {
        EXPECT_NEAR(w.wheelTransform->transform().localPosition().y, y0 + r.airborneWheel, 1e-5f);
        EXPECT_NEAR(w.bones->transform().localPosition().y, y0 + r.airborneBone, 1e-5f);
    } else {
        // A model without known offsets must leave both heights as they were, wheelOffset
        // included.
        EXPECT_FLOAT_EQ(w.wheelTransform->transform().localPosition().y, w.wheelStartPos.y);
        EXPECT_FLOAT_EQ(w.bones->transform().localPosition().y, bone0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Place, TankPlaceTable,
    ::testing::Values(PlaceRow{"Tank", "Untagged", -0.8f, 0.03f, true},
                      PlaceRow{"Russian", "EnemyRussianTank", -0.25f, 0.04f, true},
                      PlaceRow{"Russian2", "EnemyRussianTank2", -0.35f, 0.03f, true},
                      PlaceRow{"American", "EnemyAmericanTank", -0.21f, 0.01f, true},
                      PlaceRow{"American2", "EnemyAmericanTank2", -0.25f, -0.02f, true},
                      PlaceRow{"Other", "Untagged", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TankDriveTest, AGroundedWheelSitsItsRadiusAndOffsetAboveTheContact) {
    build(testing::tankSpec("Tank", "Untagged", 7, 7, {0, 0.3f, 0}));
    seconds(1);  // settled on its springs
    EnemyTankController& d = *tank.drive;
    // Differs from the default 0.13 by more than the 0.02 tolerance, so a placement that ignored
    // the field would fail.
    d.wheelRadius = 0.2f;
    d.update();
    d.update();  // the placement reads its own last result: it holds still
    const WheelData& w = d.wheels[3];
    engine::WheelCollider::GroundHit hit;
    ASSERT_TRUE(w.col->getGroundHit(hit));
    // Measured in world space from the contact point: the wheel is expected 0.8 above it and the
    // bone 0.1 below it.
    const float above = w.wheelTransform->transform().position().y - hit.point.y;
    EXPECT_NEAR(above, 0.2f + 0.6f, 0.02f) << "the radius, then the model's +0.6";
    const float bone = w.bones->transform().position().y - hit.point.y;
    EXPECT_NEAR(bone, 0.2f - 0.3f, 0.02f);
}

TEST_F(TankDriveTest, ADrivingTankSpinsItsWheelsAndScrollsItsTracksWithinTheirRanges) {
    build(testing::tankSpec("Tank", "Untagged", 7, 7, {0, 0.3f, 0}));
    EnemyTankController& d = *tank.drive;
    d.maxAccel = 4000;
    d.AccelerationSpeed = 5;
    d.trackTextureSpeed = 40;
    d.MaxSpeed = 30;
    d.accel = 0.7f;
    // Both values wrap to 0, so the last frame alone could show 0 on a moving tank; these flags
    // remember movement seen in any frame.
    bool spun = false, scrolled = false;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        // The ranges are checked after every frame, because a later wrap would hide a value that
        // had left its range. The upper ends are excluded: 360 degrees and an offset of 1 must
        // already read as 0.
        for (const WheelData& w : d.wheels) {
            ASSERT_GE(w.rotation, 0);
            ASSERT_LT(w.rotation, 360);
            spun = spun || w.rotation > 0;
        }
        ASSERT_GE(d.leftTrackTextureOffset, 0);
        ASSERT_LT(d.leftTrackTextureOffset, 1);
        scrolled = scrolled || d.leftTrackTextureOffset > 0;
    }
    EXPECT_TRUE(spun);
    EXPECT_TRUE(scrolled);
    EXPECT_GT(d.Speed, 1) << "km/h from the body's speed";
    EXPECT_GT(tank.root->transform().position().z, 1) << "it rolled forward";
}

}  // namespace
}  // namespace game
