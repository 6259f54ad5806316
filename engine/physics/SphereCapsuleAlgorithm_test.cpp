#include <gtest/gtest.h>

#include <string>

#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// Counts the trigger enters and exits its object hears.
class TriggerCount : public Behaviour<TriggerCount> {
public:
    int enters = 0, exits = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
};

struct Case {
    const char* name;
    Vec3 sphereAt;  ///< the sphere's centre (radius 0.5) near a capsule at the origin
    bool lying;     ///< the capsule lies along X instead of standing along Y
    bool touches;
};

// The capsule: radius 0.3, 2 tip to tip, so its caps' centres are 0.7 from its middle.
constexpr float kSphere = 0.5f, kCapsule = 0.3f, kCapsuleHeight = 2, kReach = kSphere + kCapsule;
constexpr float kSlop = PhysicsWorld::kContactSlop;

const Case kCases[] = {
    {"BesideTheMiddle", {kReach - 0.05f, 0, 0}, false, true},
    {"JustApartBesideTheMiddle", {kReach + 2 * kSlop, 0, 0}, false, false},
    {"OnTheAxis", {0, 0.3f, 0}, false, true},
    {"AboveTheCap", {0, 0.7f + kReach - 0.02f, 0}, false, true},
    {"JustApartAboveTheCap", {0, 0.7f + kReach + 2 * kSlop, 0}, false, false},
    // Their boxes overlap past the cap's rim, their shapes do not.
    {"OffTheCapsRim", {0.7f, 1.4f, 0}, false, false},
    {"BesideALyingCapsulesEnd", {0.7f + kReach - 0.02f, 0, 0}, true, true},
    {"AboveALyingCapsule", {0.5f, kReach + 2 * kSlop, 0}, true, false},
};

class SphereCapsuleTest : public PhysicsTestWorld,
                          public ::testing::WithParamInterface<std::tuple<Case, bool>> {};

// Both orders of the pair, either shape the trigger riding a kinematic body: enter once when
// the shapes touch, exit once when moved away.
TEST_P(SphereCapsuleTest, TriggerTouchesExactlyWhereTheShapesDo) {
    const auto& [c, sphereIsTrigger] = GetParam();
    GameObject& cap = object("Capsule", Vec3::zero());
    if (c.lying) cap.transform().setEulerAngles({0, 0, 90});
    auto& capsule = cap.addComponent<CapsuleCollider>();
    capsule.setRadius(kCapsule);
    capsule.setHeight(kCapsuleHeight);
    SphereCollider& ball = sphere("Ball", {0, 0, 10}, kSphere);
    Collider& trigger = sphereIsTrigger ? static_cast<Collider&>(ball) : capsule;
    trigger.setIsTrigger(true);
    trigger.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
    auto& heard = trigger.gameObject().addComponent<TriggerCount>();
    step();
    ball.transform().setPosition(c.sphereAt);
    step(2);
    EXPECT_EQ(heard.enters, c.touches ? 1 : 0);
    ball.transform().setPosition({0, 0, 10});
    step(2);
    EXPECT_EQ(heard.exits, c.touches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, SphereCapsuleTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "SphereTrigger" : "CapsuleTrigger");
                         });

// Solid pairs rest on each other's surfaces: the contact's normal and depth carry a ball
// dropped onto a lying capsule, and a capsule stood onto a ball, to rest where they touch.
TEST_F(PhysicsTestWorld, SolidSphereAndCapsuleRestOnTheirSurfaces) {
    GameObject& cap = object("Capsule", Vec3::zero());
    cap.transform().setEulerAngles({0, 0, 90});
    auto& capsule = cap.addComponent<CapsuleCollider>();
    capsule.setRadius(kCapsule);
    capsule.setHeight(kCapsuleHeight);
    SphereCollider& ball = sphere("Ball", {0.2f, 1.5f, 0}, kSphere);
    ball.gameObject().addComponent<Rigidbody>().setMass(1);
    step(150);
    EXPECT_NEAR(ball.transform().position().y, kReach, 0.02f);
    EXPECT_NEAR(ball.transform().position().x, 0.2f, 0.02f);

    sphere("Post", {5, 0, 0}, kSphere);
    GameObject& stood = object("Stood", {5, 2, 0});
    auto& upright = stood.addComponent<CapsuleCollider>();
    upright.setRadius(kCapsule);
    upright.setHeight(kCapsuleHeight);
    auto& body = stood.addComponent<Rigidbody>();
    body.setMass(1);
    body.setFreezeRotation(true);
    step(150);
    EXPECT_NEAR(stood.transform().position().y, 0.7f + kReach, 0.02f);
}

}  // namespace
}  // namespace engine
