// Fast small bodies sweep: thrown hard at a thin wall or down onto a mesh floor they stay on
// the near side, and the sweep stops only where one of their colliders would keep a contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

using SweepTest = PhysicsTestWorld;

enum class Shape { Grenade, ShellCapsule, ShellBox, OffsetChild };

const char* nameOf(Shape s) {
    switch (s) {
        case Shape::Grenade:
            return "grenade";
        case Shape::ShellCapsule:
            return "shell capsule";
        case Shape::ShellBox:
            return "shell box";
        default:
            return "offset child";
    }
}

/// Makes `g` a small body of `shape`, its colliders on `layer`.
Rigidbody& thrown(Engine& engine, GameObject& g, Shape shape, int layer = 0) {
    g.setLayer(layer);
    switch (shape) {
        case Shape::Grenade:
            g.addComponent<SphereCollider>().setRadius(0.06f);
            break;
        case Shape::ShellCapsule: {
            auto& c = g.addComponent<CapsuleCollider>();
            c.setRadius(0.006f);
            c.setHeight(0.057f);
            break;
        }
        case Shape::ShellBox:
            g.addComponent<BoxCollider>().setSize({0.012f, 0.05f, 0.012f});
            break;
        case Shape::OffsetChild: {
            // Its collider beside the body's centre of mass, which is set at its origin.
            GameObject& part = engine.createObject("Part", &g);
            part.setLayer(layer);
            part.transform().setLocalPosition({0.08f, 0, 0});
            part.addComponent<SphereCollider>().setRadius(0.04f);
            break;
        }
    }
    auto& rb = g.addComponent<Rigidbody>();
    rb.setMass(0.4f);
    if (shape == Shape::OffsetChild) rb.setCenterOfMass(Vec3::zero());
    return rb;
}

// Each of them, at 20 to 60 m/s, starts three and a half steps of its motion away from a 5 cm
// wall or a mesh floor, so that no step's pose touches it: without a sweep each passes. A
// shell tilted to the wall meets it with an end, deeper than it is thick, unless the solver
// slows it first (the sweep's predictive contact). Shapes that rest on a mesh lie on it.
TEST_F(SweepTest, FastSmallBodiesStayOnTheNearSideOfThinWallsAndMeshFloors) {
    struct Case {
        Shape shape;
        float tilt;   ///< degrees about the X axis
        bool floor;   ///< thrown down at the mesh floor, else at the wall
        float speed;  ///< m/s
    };
    const Case kinds[] = {
        {Shape::Grenade, 0, false, 0},       {Shape::ShellCapsule, 0, false, 0},
        {Shape::ShellCapsule, 30, false, 0}, {Shape::ShellBox, 0, false, 0},
        {Shape::ShellBox, 30, false, 0},     {Shape::OffsetChild, 0, false, 0},
        {Shape::Grenade, 0, true, 0},        {Shape::ShellCapsule, 90, true, 0},
        {Shape::OffsetChild, 0, true, 0},
    };
    std::vector<Case> cases;
    for (const Case& k : kinds)
        for (float v : {20.0f, 40.0f, 60.0f})
            cases.push_back({k.shape, k.tilt, k.floor, v});
    constexpr float kWallZ = 4, kHalfThick = 0.025f;
    struct Thrown {
        Rigidbody* body;
        const Case* c;
    };
    std::vector<Thrown> bodies;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const float x = float(i) * 3;  // lanes apart
        const float ahead = 3.5f * c.speed * kStep;
        GameObject& g = c.floor ? object("Thrown", {x, ahead, 30})
                                : object("Thrown", {x, 1.5f, kWallZ - ahead});
        g.transform().setRotation(Quat::angleAxis(c.tilt, Vec3::right()));
        Rigidbody& rb = thrown(engine, g, c.shape);
        rb.setVelocity(c.floor ? Vec3{0, -c.speed, 0} : Vec3{0, 0, c.speed});
        if (c.floor) {
            object("Ground", {x, 0, 30})
                .addComponent<MeshCollider>()
                .setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
        } else {
            box("Wall", {x, 1.5f, kWallZ}, {1, 3, 2 * kHalfThick});
        }
        bodies.push_back({&rb, &c});
    }
    step(25);
    for (const Thrown& t : bodies) {
        // Where its collider is (the offset child's beside the body's origin).
        const Vec3 p = t.body->colliders()[0]->transform().position();
        const std::string what = std::string(nameOf(t.c->shape)) + " tilted " +
                                 std::to_string(int(t.c->tilt)) + " at " +
                                 std::to_string(int(t.c->speed)) + " m/s";
        if (t.c->floor)
            EXPECT_GT(p.y, 0) << what << " passed the mesh floor";
        else
            EXPECT_LT(p.z, kWallZ - kHalfThick) << what << " passed the wall";
    }
}

// What the body never collides with does not hold it back: a trigger, a sensor (a sphere
// trigger riding a kinematic body, outside Bullet's world), a plate on a layer ignored with
// the grenade's, a plate and the player's capsule whose pairs with its collider are ignored,
// the ignored part of a dynamic body. A plain plate, and a plate that one of a two-collider
// body's colliders meets, stop it.
TEST_F(SweepTest, TheSweepStopsOnlyWhereAColliderOfTheBodyWouldKeepAContact) {
    constexpr int kGrenadeLayer = 8, kIgnoredLayer = 9;
    world.ignoreLayerCollision(kGrenadeLayer, kIgnoredLayer);
    constexpr float kObstacleZ = 2, kWallZ = 3.6f;  // between the poses of two steps
    constexpr int kNoPin = -1;
    struct Case {
        const char* name;
        std::function<void(const Vec3& lane, Rigidbody& grenade)> obstacle;
        bool stops;             ///< at the obstacle, else at the wall behind it
        int pinLayer = kNoPin;  ///< the layer of the grenade's second collider, if any
    };
    auto plate = [&](const Vec3& lane, int layer) -> BoxCollider& {
        return box("Plate", lane + Vec3{0, 0, kObstacleZ}, {1, 3, 0.05f}, layer);
    };
    const Case cases[] = {
        {"a plain plate", [&](const Vec3& lane, Rigidbody&) { plate(lane, 0); }, true},
        {"a trigger", [&](const Vec3& lane, Rigidbody&) { plate(lane, 0).setIsTrigger(true); },
         false},
        {"a sensor",
         [&](const Vec3& lane, Rigidbody&) {
             GameObject& g = object("Sight", lane + Vec3{0, 0, kObstacleZ});
             g.addComponent<Rigidbody>().setIsKinematic(true);
             auto& s = g.addComponent<SphereCollider>();
             s.setRadius(0.5f);
             s.setIsTrigger(true);
         },
         false},
        {"an ignored layer", [&](const Vec3& lane, Rigidbody&) { plate(lane, kIgnoredLayer); },
         false},
        {"an ignored pair",
         [&](const Vec3& lane, Rigidbody& grenade) {
             world.ignoreCollision(*grenade.colliders()[0], plate(lane, 0));
         },
         false},
        {"the thrower's capsule, ignored",
         [&](const Vec3& lane, Rigidbody& grenade) {
             GameObject& g = object("Player", lane + Vec3{0, 0, kObstacleZ});
             auto& cc = g.addComponent<CharacterController>();
             cc.setRadius(0.4f);
             cc.setHeight(1.8f);
             world.ignoreCollision(*grenade.colliders()[0], cc);
         },
         false},
        {"the ignored part of a dynamic body",
         [&](const Vec3& lane, Rigidbody&) {
             GameObject& g = object("Crate", lane + Vec3{0, 0, kObstacleZ});
             GameObject& ignored = engine.createObject("Ignored", &g);
             ignored.setLayer(kIgnoredLayer);
             ignored.addComponent<BoxCollider>().setSize({1, 3, 0.05f});
             GameObject& solid = engine.createObject("Solid", &g);
             solid.transform().setLocalPosition({0, -3, 0});
             solid.addComponent<BoxCollider>();
             auto& rb = g.addComponent<Rigidbody>();
             rb.setUseGravity(false);
             rb.setMass(50);
         },
         false},
        {"a plate one of two colliders meets",
         [&](const Vec3& lane, Rigidbody&) { plate(lane, kIgnoredLayer); }, true, 0},
        {"a plate neither of two colliders meets",
         [&](const Vec3& lane, Rigidbody&) { plate(lane, kIgnoredLayer); }, false, kGrenadeLayer},
    };
    struct Lane {
        Rigidbody* grenade;
        const Case* c;
        float farthest = 0;
    };
    std::vector<Lane> lanes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Vec3 lane{float(i) * 4, 1.5f, 0};
        box("Wall", lane + Vec3{0, 0, kWallZ}, {1, 3, 0.05f});
        GameObject& g = object("Grenade", lane);
        if (c.pinLayer != kNoPin) {
            GameObject& pin = engine.createObject("Pin", &g);
            pin.setLayer(c.pinLayer);
            pin.transform().setLocalPosition({0, 0.05f, 0});
            pin.addComponent<SphereCollider>().setRadius(0.02f);
        }
        Rigidbody& rb = thrown(engine, g, Shape::Grenade, kGrenadeLayer);
        c.obstacle(lane, rb);
        rb.setUseGravity(false);
        rb.setVelocity({0, 0, 40});
        lanes.push_back({&rb, &c});
    }
    for (int s = 0; s < 10; ++s) {
        step();
        for (Lane& l : lanes)
            l.farthest = std::max(l.farthest, l.grenade->transform().position().z);
    }
    for (const Lane& l : lanes) {
        if (l.c->stops) {
            EXPECT_LT(l.farthest, kObstacleZ - 0.025f) << l.c->name << " did not stop it";
        } else {
            EXPECT_GT(l.farthest, kObstacleZ + 0.5f) << l.c->name << " stopped it";
            EXPECT_LT(l.farthest, kWallZ - 0.025f) << "past the wall behind " << l.c->name;
        }
    }
}

}  // namespace
}  // namespace engine
