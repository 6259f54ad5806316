// The drive component: an AI driver's outputs become torques and its speed is written back;
// the player's car answers the move stick (forward drives, back brakes, then reverses).
#include "enemies/VehicleControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/machines/Car.h"
#include "content/testing/GameTest.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarPath.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace game {
namespace {

using engine::Vec3;

// Needs no scene, since drive only reads the component's fields; the speed that fixedUpdate would
// measure is set by hand for each case.
TEST(VehicleControlDrive, TurnsThrottleSteeringAndBrakeIntoTorques) {
    VehicleControl v;
    v.maxMotorTorque = 400;
    v.maxBrakeTorque = 1500;
    v.maxSteerAngle = 30;
    v.topSpeed = 60;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Inputs on the left, expected results on the right. Half throttle gives 0.5 * 400 = 200; a
    // throttle of 2 and steering of 1.5 are held to 1, giving 400 and 30 degrees. At the top speed
    // of 60 forward torque is 0 but reverse still works, and inputs that are not numbers give
    // zeros.
    struct Case {
        float speed, throttle, steer;
        bool brake;
        float motor, brakeTorque, angle;
    } const cases[] = {
        {0, 0.5f, 0, false, 200, 0, 0},
        {0, 2, 1.5f, false, 400, 0, 30},
        {0, -0.25f, -0.5f, false, -100, 0, -15},
        {20, 1, 0, true, 0, 1500, 0},
        {60, 1, 0, false, 0, 0, 0},
        {60, -0.5f, 0, false, -200, 0, 0},
        {0, nan, nan, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " " << c.throttle << " " << c.steer);
        v.vehicleSpeed = c.speed;
        const auto d = v.drive(c.throttle, c.steer, c.brake);
        EXPECT_FLOAT_EQ(d.motor, c.motor);
        EXPECT_FLOAT_EQ(d.brake, c.brakeTorque);
        EXPECT_FLOAT_EQ(d.steer, c.angle);
    }
}

class DriveTest : public content::testing::GameTest {
protected:
    content::machines::Car car;
    // Puts the car on a floor 300 long and wide whose top lies at y = 0, then adds either a
    // traffic driver or a bare VehicleControl for the stick.
    void build(bool ai) {
        engine.time().setFixedDeltaTime(kStep);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {300, 1, 300});
            car = content::machines::buildCar(s, "Car", {0.2f, 0.3f, 0.6f, 1});
            if (ai) {
                AIVehicle& d = content::machines::addTrafficDriver(car);
                // Deliberately not a number, so that the AI test can see the driver replace it
                // with 0 and log it.
                d.forwardSpeed = std::numeric_limits<float>::quiet_NaN();
                return;
            }
            // Without the AI driver the wheels are wired here, in the order front left, front
            // right, rear left, rear right.
            auto& v = car.root->addComponent<VehicleControl>();
            v.wheelFL = car.wheels[0];
            v.wheelFR = car.wheels[1];
            v.wheelRL = car.wheels[2];
            v.wheelRR = car.wheels[3];
        }));
    }
    float z() const { return car.root->transform().position().z; }
};

TEST_F(DriveTest, ThePlayersCarAnswersTheStick) {
    build(false);
    hold(0, 1);
    seconds(3);
    auto* v = car.root->getComponent<VehicleControl>();
    EXPECT_GT(z(), 5);
    EXPECT_GT(v->vehicleSpeed, 10);
    hold(0, -1);  // brakes while rolling forward
    // One frame is enough to see the change while the car still rolls forward: a rear wheel brakes
    // and a front wheel has lost its drive.
    frames(1);
    EXPECT_GT(car.wheels[2]->brakeTorque, 0);
    EXPECT_EQ(car.wheels[0]->motorTorque, 0);
    seconds(3);
    // By now the car has had three seconds to brake, so the further two on the same stick must
    // carry it back by more than 1.
    const float stopped = z();
    seconds(2);  // then reverses
    EXPECT_LT(z(), stopped - 1);
}

TEST_F(DriveTest, AnAIDriversOutputsDriveTheCarAndItsSpeedComesBack) {
    build(true);
    // The bad value has to be seen and replaced in this frame, before a usable speed is set below.
    frames(1);
    auto* ai = car.root->getComponent<AIVehicle>();
    EXPECT_EQ(ai->forwardSpeed, 0) << "not a number counts as 0";
    EXPECT_TRUE(engine.log().contains("forwardSpeed is not a number"));
    ai->forwardSpeed = 25;
    ai->nextNode = &engine.createObject("Ahead");
    // Placed 200 ahead so that the node stays in front of the car for the whole three seconds.
    ai->nextNode->transform().setPosition({0, 0, 200});
    seconds(3);
    EXPECT_GT(z(), 5);
    EXPECT_GT(ai->vehicleSpeed, 10) << "written by the drive";
    EXPECT_FLOAT_EQ(ai->AIAccel, 0.5f);
}

TEST(CarPathLines, AClosedLoopFromTwoNodesAndSpheresAtEach) {
    content::testing::GameWorld w;
    ASSERT_TRUE(w.scene([](engine::Scene& s) {
        engine::GameObject& p = s.create("Path");
        p.addComponent<CarPath>();
        s.create("A", &p).transform().setPosition({0, 0, 0});
        s.create("B", &p).transform().setPosition({0, 0, 10});
    }));
    auto* path = w.engine.find("Path")->getComponent<CarPath>();
    std::vector<engine::DebugLine> lines;
    path->debugLines(lines);
    // Each node is drawn as a sphere of three circles, so two nodes give two spheres and the two
    // lines of the loop.
    const size_t sphere = 3 * CarPath::kCircleSegments;
    EXPECT_EQ(lines.size(), 2 + 2 * sphere) << "A to B, B back to A";
    EXPECT_EQ(path->nodes.size(), 2u);
    // Moving B out to the root leaves A as the only child, and the next call must notice this by
    // itself. The lines are cleared first so that the second count starts from zero.
    w.engine.find("Path/B")->setParent(nullptr);
    lines.clear();
    path->debugLines(lines);
    EXPECT_EQ(lines.size(), sphere) << "one node: no line";
}

}  // namespace
}  // namespace game
