/*
 * Drives a CharacterController through simpleMove() and move() in a small physics world and checks
 * where it ends up, its flags and its reported hits. The fixture builds a floor and a player and
 * lets it settle, so a test starts from a grounded character. Tests then add obstacles, walk a
 * fixed number of frames and compare positions with the distance the speed should cover.
 */
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// Counts the surfaces the controller reports.
class HitLog : public Behaviour<HitLog> {
public:
    // Keeps every report since the fixture was built, floor contacts from settling included, so a
    // test has to pick out its own object.
    std::vector<ControllerHit> hits;
    void onControllerColliderHit(const ControllerHit& h) override { hits.push_back(h); }
};

/// A 2 m tall, 0.5 m radius character standing on a floor at y = 0, its object at its feet.
class ControllerTest : public PhysicsTestWorld {
protected:
    CharacterController* cc = nullptr;
    HitLog* log = nullptr;

    ControllerTest() {
        floor();
        GameObject& g = object("Player", {0, 0.2f, 0});
        cc = &g.addComponent<CharacterController>();
        // The default height is 2 m, so a centre 1 m up puts the capsule's lowest point at the
        // object's origin; feet() relies on this.
        cc->setCenter({0, 1, 0});
        log = &g.addComponent<HitLog>();
        settle();
    }
    Vec3 feet() const { return cc->transform().position(); }
    void settle() {
        // Zero speed still falls, because simpleMove() adds gravity itself.
        for (int i = 0; i < 30; ++i)
            walk(Vec3::zero());
    }
    /// One frame of simpleMove at `speed`.
    void walk(const Vec3& speed) {
        cc->simpleMove(speed);
        // The step comes after the move, so it runs with the capsule already in its new place.
        step();
    }
    /// A ramp `length` m long rising at `degrees`, its low edge at z = 1.
    void ramp(float degrees, float length = 20) {
        GameObject& g = object("Ramp", Vec3::zero());
        const float a = degrees * mathf::kDeg2Rad;
        g.transform().setRotation(Quat::euler(-degrees, 0, 0));
        // Places the box's centre so that the low edge of its top face, not of its middle, lies at
        // y = 0, z = 1. The 0.25 terms undo half the 0.5 m thickness along the tilted normal. At
        // 30 degrees and 20 m the centre is at about y = 4.78, z = 9.79.
        g.transform().setPosition({0, std::sin(a) * length / 2 - 0.25f * std::cos(a),
                                   1 + std::cos(a) * length / 2 + 0.25f * std::sin(a)});
        g.addComponent<BoxCollider>().setSize({10, 0.5f, length});
    }
};

TEST_F(ControllerTest, StandsOnTheFloorGroundedAtItsSkinWidth) {
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, cc->skinWidth, 0.01f);
    EXPECT_NEAR(cc->velocity().length(), 0, 0.05f);
}

TEST_F(ControllerTest, WalksAtTheSpeedItIsGiven) {
    for (int i = 0; i < 50; ++i)
        walk({0, 0, 2});
    EXPECT_NEAR(feet().z, 2, 0.05f);  // 1 s at 2 m/s
    EXPECT_NEAR(feet().y, cc->skinWidth, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().z, 2, 0.05f);
}

TEST_F(ControllerTest, ClimbsAStepNoHigherThanItsStepOffset) {
    box("Low", {-3, 0.125f, 3}, {2, 0.25f, 2});  // 0.25 m, under the 0.3 m step offset
    box("High", {3, 0.25f, 3}, {2, 0.5f, 2});    // 0.5 m: a wall
    GameObject& other = object("Twin", {3, 0.2f, 0});
    auto& twin = other.addComponent<CharacterController>();
    twin.setCenter({0, 1, 0});
    cc->transform().setPosition({-3, 0.2f, 0});
    settle();
    for (int i = 0; i < 75; ++i) {
        walk({0, 0, 2});
        // Called directly, since walk() has already stepped the world for this frame.
        twin.simpleMove({0, 0, 2});
    }
    EXPECT_NEAR(feet().z, 3, 0.05f);  // 1.5 s at 2 m/s: no stall at the step
    EXPECT_NEAR(feet().y, 0.25f + cc->skinWidth, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
    // The 0.5 m radius puts the centre at z = 1.5 on contact, and less with the skin.
    EXPECT_LT(twin.transform().position().z, 1.6f);  // stopped by the face at z = 2
    EXPECT_NEAR(twin.transform().position().y, twin.skinWidth, 0.02f);
}

TEST_F(ControllerTest, AWallBlocksAndItSlidesAlongIt) {
    box("Wall", {0, 1, 2}, {20, 2, 0.2f});
    for (int i = 0; i < 50; ++i)
        walk({1, 0, 2});  // into the wall at an angle
    // The wall's near face is at 2 - 0.1, and the centre stays at least a radius before it; 0.01
    // is tolerance.
    EXPECT_LT(feet().z, 2 - 0.1f - 0.5f + 0.01f);
    EXPECT_GT(feet().x, 0.8f);  // kept moving along it
    EXPECT_TRUE(hasFlags(cc->collisionFlags(), CollisionFlags::Sides));
    bool wall = false;
    for (const ControllerHit& h : log->hits)
        if (h.gameObject->name() == "Wall") {
            wall = true;
            // The normal points from the wall back towards the character.
            EXPECT_NEAR(h.normal.z, -1, 0.05f);
            EXPECT_EQ(h.controller, cc);
        }
    EXPECT_TRUE(wall);
}

TEST_F(ControllerTest, StaysOnAWalkableSlope) {
    ramp(30);
    cc->transform().setPosition({0, 3, 8});
    settle();
    // Taken after settling, so the check below measures drift alone and not the landing.
    const Vec3 rest = feet();
    for (int i = 0; i < 50; ++i)
        walk(Vec3::zero());
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR((feet() - rest).length(), 0, 0.02f);
    for (int i = 0; i < 50; ++i)
        walk({0, 0, 1});  // walks up it
    // Unhindered, 50 frames at 1 m/s cover 1 m forward and tan 30 = 0.58 m up; the limits leave
    // some slack.
    EXPECT_GT(feet().z, rest.z + 0.8f);
    EXPECT_GT(feet().y, rest.y + 0.4f);
}

TEST_F(ControllerTest, SlidesDownASteepSlope) {
    // The slope's normal has y = cos 60 = 0.5, below the cos 45 = 0.71 of the default slopeLimit,
    // so it never counts as ground and the fall slides along it.
    ramp(60);
    cc->transform().setPosition({0, 6, 5});
    settle();
    const Vec3 start = feet();
    for (int i = 0; i < 30; ++i)
        walk(Vec3::zero());
    EXPECT_LT(feet().y, start.y - 0.5f);
    EXPECT_LT(feet().z, start.z - 0.2f);
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(ControllerTest, TriggersSeeTheController) {
    struct Seen : Behaviour<Seen> {
        int enters = 0;
        void onTriggerEnter(Collider&) override { ++enters; }
    };
    BoxCollider& zone = box("Zone", {0, 1, 3}, {4, 2, 1});
    zone.setIsTrigger(true);
    auto& seen = zone.gameObject().addComponent<Seen>();
    for (int i = 0; i < 50; ++i)
        walk({0, 0, 3});
    // The walk ends near z = 3, still inside the zone, so staying there must not count as entering
    // again.
    EXPECT_EQ(seen.enters, 1);
    EXPECT_GT(feet().z, 2.5f);                                // triggers do not block
    EXPECT_TRUE(world.raycast({0, 1, -5}, Vec3::forward()));  // rays see it too
}

TEST_F(ControllerTest, BadMotionIsIgnoredWithALogLine) {
    const Vec3 before = feet();
    cc->move({std::nanf(""), 0, 0});
    EXPECT_TRUE(engine.log().contains("NaN motion"));
    // Exact equality holds because move() returns before it touches the transform, here and for
    // the tiny motion below.
    EXPECT_EQ(feet(), before);
    cc->move({0.0001f, 0, 0});  // under minMoveDistance
    EXPECT_EQ(feet(), before);
}

}  // namespace
}  // namespace engine
