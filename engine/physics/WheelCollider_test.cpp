/*
 * Drives a four-wheeled car through the physics world and checks rest, driving, steering, braking,
 * free spin and removal. The fixture builds the car and lets it settle, so each test begins with a
 * car standing on its springs. Inputs are written to the wheels before a step and the results are
 * read after it.
 */
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// A 1200 kg car: a 1.8 x 0.6 x 4 m body with its floor 0.45 m up, four wheels of 0.35 m
/// radius at its corners, on a large floor.
class CarTest : public PhysicsTestWorld {
protected:
    Rigidbody* car = nullptr;
    WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    CarTest() {
        floor();
        GameObject& body = object("Car", {0, 1.2f, 0});
        auto& shell = body.addComponent<BoxCollider>();
        shell.setSize({1.8f, 0.6f, 4});
        // The centre is raised by half the height, which puts the underside of the box at the
        // object's origin, level with the wheel centres.
        shell.setCenter({0, 0.3f, 0});
        car = &body.addComponent<Rigidbody>();
        car->setMass(1200);
        car->setCenterOfMass({0, -0.1f, 0});
        int i = 0;
        // Front before rear and left before right fills wheels[] in its documented order; drive()
        // relies on 0 and 1 being the front pair.
        for (float z : {1.4f, -1.4f})
            for (float x : {-0.8f, 0.8f}) {
                GameObject& w = object("Wheel", body.transform().transformPoint({x, 0, z}), &body);
                wheels[i] = &w.addComponent<WheelCollider>();
                wheels[i]->radius = 0.35f;
                wheels[i]->suspensionDistance = 0.3f;
                wheels[i]->suspensionSpring = {30000, 4000, 0.5f};
                ++i;
            }
        step(100);  // settles on its springs
    }
    float speed() const { return car->velocity().length(); }
    // Torque and steering go to the front wheels only, the brake to all four. The values stay on
    // the wheels after the last step, until something overwrites them.
    void drive(float torque, float steer, float brake, int steps) {
        for (int i = 0; i < steps; ++i) {
            for (int w = 0; w < 2; ++w) {
                wheels[w]->motorTorque = torque;
                wheels[w]->steerAngle = steer;
            }
            for (WheelCollider* w : wheels)
                w->brakeTorque = brake;
            step();
        }
    }
};

TEST_F(CarTest, RestsOnItsSprings) {
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelCollider::GroundHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
        // Each wheel carries a quarter of the weight: 1200 * 9.81 / 4 = 2943 N.
        EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 300);
        Vec3 p;
        Quat q;
        w->getWorldPose(p, q);
        EXPECT_NEAR(p.y, 0.35f, 0.02f);  // the wheel touches the floor
    }
    EXPECT_LT(speed(), 0.05f);
    EXPECT_NEAR(Quat::angle(car->transform().rotation(), Quat::identity()), 0, 1);
}

TEST_F(CarTest, DrivesForwardTurnsRightAndBrakesToAStop) {
    drive(800, 0, 0, 150);
    const Vec3 p = car->transform().position();
    EXPECT_GT(p.z, 3);
    EXPECT_NEAR(p.x, 0, 0.1f);
    EXPECT_GT(car->velocity().z, 2);
    EXPECT_GT(wheels[0]->rpm(), 40);
    // Rolling without slip: speed over circumference, times 60. The circumference is about 2.2 m,
    // so 2.2 m/s is about 60 rpm.
    EXPECT_NEAR(wheels[0]->rpm(), car->velocity().z / (2 * mathf::kPi * 0.35f) * 60, 5);

    const float heading = car->transform().eulerAngles().y;
    drive(800, 25, 0, 100);
    float turned = mathf::deltaAngle(heading, car->transform().eulerAngles().y);
    EXPECT_GT(turned, 15);  // positive steering turns right (clockwise seen from above)
    EXPECT_GT(car->transform().position().x, 0.5f);

    drive(0, 0, 3000, 200);
    EXPECT_LT(speed(), 0.1f);
    for (WheelCollider* w : wheels)
        EXPECT_NEAR(w->rpm(), 0, 2);
}

TEST_F(CarTest, AWheelInTheAirSpinsUnderItsMotor) {
    // High enough that the wheel rays, well under a metre long, cannot reach the floor. The step
    // without torque comes first, so the contacts are refreshed before the motor starts.
    car->transform().setPosition({0, 20, 0});
    car->setVelocity(Vec3::zero());
    step();
    wheels[0]->motorTorque = 100;
    step(5);
    EXPECT_FALSE(wheels[0]->isGrounded());
    WheelCollider::GroundHit hit;
    EXPECT_FALSE(wheels[0]->getGroundHit(hit));
    EXPECT_GT(wheels[0]->rpm(), 0);
    // The other front wheel got no torque, so a motor must act on its own wheel alone.
    EXPECT_NEAR(wheels[1]->rpm(), 0, 1e-3f);
}

TEST_F(CarTest, WheelsLeaveWithTheirBody) {
    // Only the chassis is switched off; the wheel components stay enabled, yet must let go of the
    // body and find it again once it returns.
    car->setEnabled(false);
    for (WheelCollider* w : wheels) {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_EQ(w->attachedRigidbody(), nullptr);
    }
    car->setEnabled(true);
    step(2);
    for (WheelCollider* w : wheels)
        EXPECT_EQ(w->attachedRigidbody(), car);
    // The wheels are children of the car and go with it. The floor remains, so bodyCount() does
    // not include it.
    engine.destroy(car->gameObject());
    step();
    EXPECT_EQ(world.bodyCount(), 0u);
}

}  // namespace
}  // namespace engine
