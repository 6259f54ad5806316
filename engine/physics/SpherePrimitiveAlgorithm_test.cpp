#include "engine/physics/SpherePrimitiveAlgorithm.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <gtest/gtest.h>

#include <bit>
#include <random>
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

enum class Shape { Capsule, Box };

struct Case {
    const char* name;
    Shape shape;
    Vec3 sphereAt;  ///< the sphere's centre (radius 0.5) near the shape at the origin
    Vec3 turn;      ///< the shape's Euler angles, degrees
    bool touches;
};

// The capsule: radius 0.3, 2 tip to tip, so its caps' centres are 0.7 from its middle. The
// box: 0.6 x 2 x 0.6.
constexpr float kSphere = 0.5f, kCapsule = 0.3f, kCapsuleHeight = 2, kReach = kSphere + kCapsule;
constexpr float kSlop = PhysicsWorld::kContactSlop;
const Vec3 kLying{0, 0, 90};

const Case kCases[] = {
    {"BesideTheMiddle", Shape::Capsule, {kReach - 0.05f, 0, 0}, {}, true},
    {"JustApartBesideTheMiddle", Shape::Capsule, {kReach + 2 * kSlop, 0, 0}, {}, false},
    {"OnTheAxis", Shape::Capsule, {0, 0.3f, 0}, {}, true},
    {"AboveTheCap", Shape::Capsule, {0, 0.7f + kReach - 0.02f, 0}, {}, true},
    {"JustApartAboveTheCap", Shape::Capsule, {0, 0.7f + kReach + 2 * kSlop, 0}, {}, false},
    // Their boxes overlap past the cap's rim, their shapes do not.
    {"OffTheCapsRim", Shape::Capsule, {0.7f, 1.4f, 0}, {}, false},
    {"BesideALyingCapsulesEnd", Shape::Capsule, {0.7f + kReach - 0.02f, 0, 0}, kLying, true},
    {"AboveALyingCapsule", Shape::Capsule, {0.5f, kReach + 2 * kSlop, 0}, kLying, false},
    {"BesideABoxsFace", Shape::Box, {kReach - 0.05f, 0, 0}, {}, true},
    {"JustApartBesideABoxsFace", Shape::Box, {kReach + 2 * kSlop, 0, 0}, {}, false},
    {"InsideABox", Shape::Box, {0.1f, 0.5f, 0}, {}, true},
    {"OnABoxsTop", Shape::Box, {0.2f, 1 + kSphere - 0.02f, 0}, {}, true},
    {"JustApartAboveABox", Shape::Box, {0, 1 + kSphere + 2 * kSlop, 0}, {}, false},
    // A box turned on its axis: their boxes overlap, the sphere stands off its face.
    {"OffATurnedBoxsFace", Shape::Box, {0.6f, 0, 0.6f}, {0, 45, 0}, false},
    {"BesideATurnedBoxsEdge",
     Shape::Box,
     {0.3f * 1.4142f + kSphere - 0.05f, 0, 0},
     {0, 45, 0},
     true},
};

class SpherePrimitiveTest : public PhysicsTestWorld,
                            public ::testing::WithParamInterface<std::tuple<Case, bool>> {};

// Both orders of the pair, either shape the trigger riding a kinematic body: enter once when
// the shapes touch, exit once when moved away.
TEST_P(SpherePrimitiveTest, TriggerTouchesExactlyWhereTheShapesDo) {
    const auto& [c, sphereIsTrigger] = GetParam();
    GameObject& g = object("Shape", Vec3::zero());
    g.transform().setEulerAngles(c.turn);
    Collider* shape = nullptr;
    if (c.shape == Shape::Capsule) {
        auto& capsule = g.addComponent<CapsuleCollider>();
        capsule.setRadius(kCapsule);
        capsule.setHeight(kCapsuleHeight);
        shape = &capsule;
    } else {
        auto& box = g.addComponent<BoxCollider>();
        box.setSize({2 * kCapsule, kCapsuleHeight, 2 * kCapsule});
        shape = &box;
    }
    SphereCollider& ball = sphere("Ball", {0, 0, 10}, kSphere);
    Collider& trigger = sphereIsTrigger ? static_cast<Collider&>(ball) : *shape;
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

INSTANTIATE_TEST_SUITE_P(Placements, SpherePrimitiveTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "SphereTrigger" : "ShapeTrigger");
                         });

// Solid pairs rest on each other's surfaces: the contact's normal and depth carry a ball
// dropped onto a lying capsule, a capsule stood onto a ball and a ball dropped onto a turned
// box's edge (rolling off it to the floor), to rest where they touch.
TEST_F(PhysicsTestWorld, SolidSpheresRestOnCapsulesAndBoxes) {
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

    floor();
    GameObject& crate = object("Crate", {-5, 0.5f, 0});
    crate.transform().setEulerAngles({45, 0, 0});
    crate.addComponent<BoxCollider>();
    SphereCollider& dropped = sphere("Dropped", {-5, 2, 0.1f}, 0.25f);
    dropped.gameObject().addComponent<Rigidbody>().setMass(1);
    step(250);
    EXPECT_NEAR(dropped.transform().position().y, 0.25f, 0.02f);
    EXPECT_GT(dropped.transform().position().z, 0.5f);  // off the ridge on its own side
}

// The distance alone is the gap the full test finds, to the bit: seeded spheres about
// capsules and boxes of every size, turned every way, far out and near the origin, the
// centres now and then on a capsule's axis or inside a box's core.
TEST(SpherePrimitiveDistance, IsTheGapToTheBit) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    const btCapsuleShape capsules[] = {{0.3f, 1.2f}, {0.05f, 3}, {1.5f, 0.1f}};
    const btCapsuleShapeX lying(0.4f, 2);
    const btBoxShape boxes[] = {btBoxShape({0.3f, 1, 0.5f}), btBoxShape({20, 0.5f, 20}),
                                btBoxShape({0.02f, 0.02f, 0.02f})};
    std::vector<const btCollisionShape*> shapes{&lying};
    for (const auto& c : capsules)
        shapes.push_back(&c);
    for (const auto& b : boxes)
        shapes.push_back(&b);
    int inside = 0, outside = 0;
    for (int i = 0; i < 30000; ++i) {
        const btCollisionShape& shape = *shapes[size_t(i) % shapes.size()];
        const float far = i % 3 == 0 ? 3000.f : 5.f;
        const btVector3 at(unit(rng) * far, unit(rng) * far, unit(rng) * far);
        btQuaternion q;
        q.setEulerZYX(unit(rng) * 3.2f, unit(rng) * 3.2f, unit(rng) * 3.2f);
        const btTransform pose(i % 5 == 0 ? btQuaternion::getIdentity() : q, at);
        btVector3 centre = at + btVector3(unit(rng), unit(rng), unit(rng)) * (i % 2 ? 0.5f : 4.f);
        if (i % 11 == 0) centre = at;  // on the axis, in the core
        const float radius = std::fabs(unit(rng)) * (i % 4 == 0 ? 40.f : 1.f);
        const btScalar gap = SpherePrimitiveAlgorithm::gap(centre, radius, shape, pose);
        const btScalar d = SpherePrimitiveAlgorithm::distance(centre, radius, shape, pose);
        ASSERT_EQ(std::bit_cast<uint32_t>(d), std::bit_cast<uint32_t>(gap)) << "case " << i;
        (gap + radius < 0 ? inside : outside)++;
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

}  // namespace
}  // namespace engine
