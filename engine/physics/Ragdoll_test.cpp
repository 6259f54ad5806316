#include "engine/physics/Ragdoll.h"

#include <gtest/gtest.h>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// A three-bone leg hanging from a root, each bone a 0.3 x 0.9 x 0.3 m box with a body,
/// each joined to its parent bone at its top end; all kinematic, as when animated.
class RagdollTest : public PhysicsTestWorld {
protected:
    GameObject* bones[3] = {};
    Ragdoll* ragdoll = nullptr;

    RagdollTest() {
        floor();
        GameObject* parent = nullptr;
        for (int i = 0; i < 3; ++i) {
            GameObject& b = object("Bone", {0, 3.5f - float(i), 0}, parent);
            b.addComponent<BoxCollider>().setSize({0.3f, 0.9f, 0.3f});
            auto& rb = b.addComponent<Rigidbody>();
            rb.setIsKinematic(true);
            if (parent) {
                auto& j = b.addComponent<CharacterJoint>();
                j.connectedBody = parent->getComponent<Rigidbody>();
                j.anchor = {0, 0.5f, 0};
                j.axis = {0, 1, 0};
                j.swingAxis = {1, 0, 0};
            }
            bones[i] = parent = &b;
        }
        ragdoll = &bones[0]->addComponent<Ragdoll>();
        step();  // the joints are made at the first step
    }
    /// Distance between where a bone's joint sits on it and on its parent.
    float jointGap(int i) const {
        Vec3 onChild = bones[i]->transform().transformPoint({0, 0.5f, 0});
        Vec3 onParent = bones[i - 1]->transform().transformPoint({0, -0.5f, 0});
        return (onChild - onParent).length();
    }
};

TEST_F(RagdollTest, KinematicUntilSwitchedThenFallsAsOneAndStopsWhenSwitchedBack) {
    step(30);
    EXPECT_FALSE(ragdoll->isDynamic());
    EXPECT_NEAR(bones[2]->transform().position().y, 1.5f, 1e-4f);
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(bones[i]->getComponent<CharacterJoint>()->isBuilt());

    ragdoll->setDynamic(true);
    EXPECT_TRUE(ragdoll->isDynamic());
    EXPECT_EQ(ragdoll->bodies.size(), 3u);
    bones[2]->getComponent<Rigidbody>()->addForce({3, 0, 0}, ForceMode::VelocityChange);
    step(150);
    for (GameObject* b : bones)
        EXPECT_LT(b->transform().position().y, 0.8f);  // all down on the floor
    for (int i = 1; i < 3; ++i)
        EXPECT_LT(jointGap(i), 0.05f) << "joint " << i;

    ragdoll->setDynamic(false);
    const Vec3 rest = bones[2]->transform().position();
    step(20);
    EXPECT_NEAR((bones[2]->transform().position() - rest).length(), 0, 1e-4f);
    EXPECT_FALSE(ragdoll->isDynamic());
}

TEST_F(RagdollTest, JointsWaitForTheirBodiesAndLeaveWithThem) {
    Rigidbody* middle = bones[1]->getComponent<Rigidbody>();
    middle->setEnabled(false);
    EXPECT_FALSE(bones[1]->getComponent<CharacterJoint>()->isBuilt());
    EXPECT_FALSE(bones[2]->getComponent<CharacterJoint>()->isBuilt());
    middle->setEnabled(true);
    step();
    EXPECT_TRUE(bones[1]->getComponent<CharacterJoint>()->isBuilt());
    EXPECT_TRUE(bones[2]->getComponent<CharacterJoint>()->isBuilt());
    engine.destroy(*bones[0]);
    step();
    EXPECT_EQ(world.bodyCount(), 0u);
}

using JointTest = PhysicsTestWorld;

TEST_F(JointTest, HingeTurnsAboutItsAxisWithinItsLimits) {
    Rigidbody& door = dynamicBox("Door", {0.5f, 1, 0}, {1, 2, 0.1f});
    door.setUseGravity(false);
    auto& h = door.gameObject().addComponent<HingeJoint>();
    h.anchor = {-0.5f, 0, 0};  // the door's left edge, fixed to the world
    h.axis = {0, 1, 0};
    h.useLimits = true;
    h.minAngle = -45;
    h.maxAngle = 45;
    door.addForceAtPosition({0, 0, 5}, {1, 1, 0}, ForceMode::Impulse);
    step(100);
    const Vec3 edge = door.transform().transformPoint({-0.5f, 0, 0});
    EXPECT_NEAR((edge - Vec3(0, 1, 0)).length(), 0, 0.02f);
    const float turned = Quat::angle(door.transform().rotation(), Quat::identity());
    EXPECT_GT(turned, 30);
    EXPECT_LT(turned, 50);
    const Vec3 up = door.transform().up();
    EXPECT_NEAR(up.y, 1, 1e-3f);  // only about the axis
}

TEST_F(JointTest, FixedJointKeepsTheRelativePose) {
    Rigidbody& a = dynamicBox("A", {0, 5, 0});
    Rigidbody& b = dynamicBox("B", {1.5f, 5, 0});
    a.setUseGravity(false);
    b.setUseGravity(false);
    auto& weld = b.gameObject().addComponent<FixedJoint>();
    weld.connectedBody = &a;
    step();
    EXPECT_TRUE(weld.isBuilt());
    a.addForce({0, 0, 2}, ForceMode::VelocityChange);
    step(50);
    // The pair shares the push (1 m/s for 1 s) and turns about its middle, keeping its shape.
    const Vec3 middle = (a.transform().position() + b.transform().position()) * 0.5f;
    EXPECT_NEAR(middle.z, 1, 0.05f);
    EXPECT_NEAR((b.transform().position() - a.transform().position()).length(), 1.5f, 0.02f);
}

}  // namespace
}  // namespace engine
