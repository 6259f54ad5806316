#include "engine/physics/CompoundSweepWorld.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BulletTwinWorld.h"
#include "engine/physics/ClampSweepCallback.h"

namespace engine {
namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using World = BulletTwinWorld<CompoundSweepWorld>;

/// A floor and a thin wall; bodies of a seeded mix that never clamp: compounds slower than
/// their threshold, fast compounds without one, kinematic compounds swung hard through the
/// others, and fast convex bodies, which sweep as Bullet sweeps them.
void build(World& w, uint32_t seed) {
    std::mt19937 rng(seed);
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    w.body(w.shape<btBoxShape>(btVector3(50, 0.5f, 50)), 0, btVector3(0, -0.5f, 0));
    w.body(w.shape<btBoxShape>(btVector3(6, 4, 0.01f)), 0, btVector3(0, 4, 6));
    for (int i = 0; i < 24; ++i) {
        const int kind = i % 4;
        btCollisionShape* child = nullptr;
        switch (int(rng() % 3)) {
            case 0:
                child = &w.shape<btBoxShape>(btVector3(uniform(0.01f, 0.2f), 0.05f, 0.03f));
                break;
            case 1:
                child = &w.shape<btSphereShape>(uniform(0.02f, 0.2f));
                break;
            default:
                child = &w.shape<btCapsuleShape>(uniform(0.01f, 0.1f), uniform(0.02f, 0.2f));
        }
        btCollisionShape* s = child;
        if (kind != 3) {
            auto& c = w.compound(*child, btVector3(0, uniform(-0.1f, 0.1f), 0));
            if (rng() % 2)
                c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.15f, 0, 0)),
                                &w.shape<btSphereShape>(0.05f));
            s = &c;
        }
        const btVector3 at(uniform(-5, 5), uniform(0.3f, 3), uniform(-2, 4));
        btRigidBody& b = w.body(*s, kind == 2 ? 0 : uniform(0.05f, 2), at);
        const float speed = kind == 0 ? uniform(0, 3) : uniform(20, 90);
        b.setLinearVelocity(btVector3(uniform(-1, 1), uniform(-1, 1), 1).normalized() * speed);
        b.setAngularVelocity(btVector3(uniform(-5, 5), uniform(-5, 5), uniform(-5, 5)));
        // Slow ones: 2 m a step is past anything they reach, falling or struck.
        b.setCcdMotionThreshold(kind == 0 ? 2.0f : kind == 1 ? 0.0f : 0.01f);
        b.setCcdSweptSphereRadius(0.008f);
        if (kind == 2) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setActivationState(DISABLE_DEACTIVATION);
        }
    }
}

TEST(CompoundSweepWorld, BodiesThatNeverClampStepAsInBulletsOwnWorld) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        World bullet(false), sweeps(true);
        build(bullet, seed);
        build(sweeps, seed);
        ASSERT_EQ(bullet.bodies.size(), sweeps.bodies.size());
        for (int step = 0; step < 300; ++step) {
            for (World* w : {&bullet, &sweeps}) {
                // The kinematic ones swing across the scene, 1.5 m a step.
                for (size_t i = 2; i < w->bodies.size(); ++i) {
                    btRigidBody& b = *w->bodies[i];
                    if (!b.isKinematicObject()) continue;
                    const float t = float(step) * 0.4f + float(i);
                    b.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), t),
                                                    btVector3(std::sin(t) * 5, 0.5f, 2)));
                }
                w->step();
            }
            for (size_t i = 0; i < bullet.bodies.size(); ++i) {
                const btRigidBody &x = *bullet.bodies[i], &y = *sweeps.bodies[i];
                ASSERT_TRUE(sameBits(x.getWorldTransform(), y.getWorldTransform()))
                    << "seed " << seed << " body " << i << " at step " << step;
                ASSERT_TRUE(sameBits(x.getLinearVelocity(), y.getLinearVelocity()))
                    << "seed " << seed << " body " << i << " at step " << step;
                ASSERT_TRUE(sameBits(x.getAngularVelocity(), y.getAngularVelocity()))
                    << "seed " << seed << " body " << i << " at step " << step;
                ASSERT_EQ(x.getHitFraction(), y.getHitFraction())
                    << "seed " << seed << " body " << i << " at step " << step;
            }
            ASSERT_EQ(bullet.dispatcher.getNumManifolds(), sweeps.dispatcher.getNumManifolds())
                << "seed " << seed << " at step " << step;
        }
    }
}

/// Refuses every pair with one object, as a world's layer rules would.
struct RefusePairsWith : btOverlapFilterCallback {
    const btCollisionObject* refused = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return a->m_clientObject != refused && b->m_clientObject != refused;
    }
};

// A compound grenade thrown at 40 m/s at a thin wall, with a plate between: Bullet's own rules
// of its sweep decide which plates hold it back. A plate that answers no contact, a jointed
// neighbour whose collisions with it are off, and one the pair cache's filter refuses let it
// through to the wall; a plain plate and a jointed neighbour it still collides with stop it.
TEST(CompoundSweepWorld, SweepsStopOnlyWhereBulletsRulesLetTheBodiesCollide) {
    struct Case {
        const char* name;
        std::function<void(World&, btRigidBody& grenade, btRigidBody& plate)> setUp;
        bool stops;
    };
    auto joint = [](World& w, btRigidBody& a, btRigidBody& b, bool collide) {
        // Free on every axis: it holds nothing, only says whether the two collide.
        auto j = std::make_unique<btGeneric6DofConstraint>(a, b, btTransform::getIdentity(),
                                                           btTransform::getIdentity(), true);
        j->setLinearLowerLimit(btVector3(1, 1, 1));
        j->setLinearUpperLimit(btVector3(-1, -1, -1));
        j->setAngularLowerLimit(btVector3(1, 1, 1));
        j->setAngularUpperLimit(btVector3(-1, -1, -1));
        w.world->addConstraint(j.get(), !collide);
        w.joints.push_back(std::move(j));
    };
    RefusePairsWith filter;
    const Case cases[] = {
        {"a plain plate", [](World&, btRigidBody&, btRigidBody&) {}, true},
        {"a plate without contacts",
         [](World&, btRigidBody&, btRigidBody& plate) {
             plate.setCollisionFlags(plate.getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
         },
         false},
        {"a jointed neighbour, collisions off",
         [&](World& w, btRigidBody& g, btRigidBody& plate) { joint(w, g, plate, false); }, false},
        {"a jointed neighbour, collisions on",
         [&](World& w, btRigidBody& g, btRigidBody& plate) { joint(w, g, plate, true); }, true},
        {"a plate the pair filter refuses",
         [&](World& w, btRigidBody&, btRigidBody& plate) {
             filter.refused = &plate;
             w.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
         },
         false},
    };
    for (const Case& c : cases) {
        World w(true);
        w.world->setGravity(btVector3(0, 0, 0));
        w.body(w.shape<btBoxShape>(btVector3(1, 1, 0.025f)), 0, btVector3(0, 0, 3.6f));
        btRigidBody& plate =
            w.body(w.shape<btBoxShape>(btVector3(1, 1, 0.025f)), 0, btVector3(0, 0, 2));
        plate.setCollisionFlags(plate.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        plate.setActivationState(DISABLE_DEACTIVATION);
        btRigidBody& grenade =
            w.body(w.compound(w.shape<btSphereShape>(0.06f)), 0.4f, btVector3(0, 0, -0.3f));
        grenade.setCcdMotionThreshold(0.06f);
        grenade.setCcdSweptSphereRadius(0.024f);
        c.setUp(w, grenade, plate);
        grenade.setLinearVelocity(btVector3(0, 0, 40));
        float farthest = -1;
        for (int s = 0; s < 12; ++s) {
            w.step();
            farthest = std::max(farthest, grenade.getWorldTransform().getOrigin().z());
        }
        if (c.stops) {
            EXPECT_LT(farthest, 2 - 0.025f) << c.name << " did not stop it";
        } else {
            EXPECT_GT(farthest, 2.5f) << c.name << " stopped it";
            EXPECT_LT(farthest, 3.6f - 0.025f) << "past the wall behind " << c.name;
        }
    }
}

// Bullet keeps a step's predictive contacts until the next step; one naming a body or object
// removed meanwhile (a rocket spent on its first contact) would be read after it is freed.
TEST(CompoundSweepWorld, ARemovedBodyOrObjectTakesItsPredictiveContactsAlong) {
    enum class Gone { Grenade, PlateObject, PlateBody };
    for (Gone gone : {Gone::Grenade, Gone::PlateObject, Gone::PlateBody}) {
        SCOPED_TRACE(int(gone));
        World w(true);
        auto& world = static_cast<CompoundSweepWorld&>(*w.world);
        w.world->setGravity(btVector3(0, 0, 0));
        btBoxShape& plateShape = w.shape<btBoxShape>(btVector3(1, 1, 0.025f));
        btCollisionObject plateObject;
        plateObject.setCollisionShape(&plateShape);
        plateObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 2)));
        w.world->addCollisionObject(&plateObject);
        btRigidBody& plateBody = w.body(plateShape, 0, btVector3(1.5f, 0, 2));
        btRigidBody& grenade =
            w.body(w.compound(w.shape<btSphereShape>(0.06f)), 0.4f, btVector3(0, 0, 1.2f));
        btRigidBody& other =
            w.body(w.compound(w.shape<btSphereShape>(0.06f)), 0.4f, btVector3(1.5f, 0, 1.2f));
        for (btRigidBody* b : {&grenade, &other}) {
            b->setCcdMotionThreshold(0.06f);
            b->setCcdSweptSphereRadius(0.024f);
            b->setLinearVelocity(btVector3(0, 0, 60));
        }
        w.step();
        ASSERT_EQ(world.predictiveManifolds().size(), 2);
        const btCollisionObject* removed = gone == Gone::Grenade       ? &grenade
                                           : gone == Gone::PlateObject ? &plateObject
                                                                       : &plateBody;
        if (gone == Gone::Grenade)
            w.world->removeRigidBody(&grenade);
        else
            w.world->removeCollisionObject(const_cast<btCollisionObject*>(removed));
        // The other pair's contact stays, for the solver's next step.
        EXPECT_EQ(world.predictiveManifolds().size(), 1);
        for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
            EXPECT_NE(m->getBody0(), removed);
            EXPECT_NE(m->getBody1(), removed);
        }
        w.step();
        if (gone != Gone::PlateObject) w.world->removeCollisionObject(&plateObject);
    }
}

/// The world's own sweep, in reach of the test.
struct SweepingWorld : CompoundSweepWorld {
    using CompoundSweepWorld::CompoundSweepWorld;
    using CompoundSweepWorld::sphereBox;
    using CompoundSweepWorld::sweepTest;
    using CompoundSweepWorld::turnBox;
};

/// Seeded boxes, spheres, capsules and compounds over a mesh floor, static, asleep and awake,
/// to sweep spheres among; its uniform and point draw from the same seeded stream.
struct SweepScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SweepingWorld world{&dispatcher, &broadphase, &solver, &config};
    std::mt19937 rng{7};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btTriangleMesh mesh;

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    btVector3 point(float r) { return btVector3(uniform(-r, r), uniform(-r, r), uniform(-r, r)); }

    SweepScene() {
        const btVector3 quad[] = {{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}};
        mesh.addTriangle(quad[0], quad[2], quad[1]);
        mesh.addTriangle(quad[0], quad[3], quad[2]);
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&mesh, true));
        for (int i = 0; i < 120; ++i) {
            if (i > 0) {
                switch (i % 4) {
                    case 0:
                        shapes.push_back(std::make_unique<btBoxShape>(
                            point(0.5f).absolute() + btVector3(0.01f, 0.01f, 0.01f)));
                        break;
                    case 1:
                        shapes.push_back(std::make_unique<btSphereShape>(uniform(0.02f, 0.6f)));
                        break;
                    case 2:
                        shapes.push_back(
                            std::make_unique<btCapsuleShape>(uniform(0.02f, 0.3f), uniform(0, 1)));
                        break;
                    default: {
                        auto c = std::make_unique<btCompoundShape>(false, 0);
                        c->addChildShape(btTransform(btQuaternion::getIdentity(), point(0.4f)),
                                         shapes[size_t(i - 1)].get());
                        c->addChildShape(btTransform(btQuaternion(point(1), 1), point(0.4f)),
                                         shapes[size_t(i - 2)].get());
                        shapes.push_back(std::move(c));
                    }
                }
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(i == 0 ? btTransform::getIdentity()
                                        : btTransform(btQuaternion(point(1), uniform(0, 6)),
                                                      point(6) + btVector3(0, 6, 0)));
            if (i % 3 == 0) o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
    }
    ~SweepScene() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    SweepScene(const SweepScene&) = delete;
    SweepScene& operator=(const SweepScene&) = delete;
};

// The sweep's candidates from the box of the whole sweep rather than from Bullet's ray
// through the trees: the same closest hit, bit for bit, for seeded spheres swept short and
// long among boxes, spheres, capsules, a compound and a mesh, static, asleep and awake.
TEST(CompoundSweepWorld, ItsSweepFindsWhatBulletsConvexSweepTestFinds) {
    SweepScene scene;
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 from = scene.point(7) + btVector3(0, 6, 0);
        const btVector3 to = from + scene.point(i % 2 ? 0.3f : 8);
        const btTransform a(btQuaternion(scene.point(1), scene.uniform(0, 6)), from);
        btTransform b = a;
        b.setOrigin(to);
        btSphereShape sphere(scene.uniform(0.001f, 0.5f));
        btCollisionWorld::ClosestConvexResultCallback bullet(from, to), ours(from, to);
        scene.world.convexSweepTest(&sphere, a, b, bullet);
        scene.world.sweepTest(sphere, a, b, ours);
        ASSERT_EQ(bullet.hasHit(), ours.hasHit()) << "sweep " << i;
        ASSERT_EQ(bullet.m_closestHitFraction, ours.m_closestHitFraction) << "sweep " << i;
        if (!bullet.hasHit()) continue;
        ++hits;
        ASSERT_EQ(bullet.m_hitCollisionObject, ours.m_hitCollisionObject) << "sweep " << i;
        ASSERT_TRUE(sameBits(bullet.m_hitNormalWorld, ours.m_hitNormalWorld)) << "sweep " << i;
        ASSERT_TRUE(sameBits(bullet.m_hitPointWorld, ours.m_hitPointWorld)) << "sweep " << i;
    }
    EXPECT_GT(hits, 400);  // the cases met things often enough to count
}

// The kept boxes of the sweeps' spheres are the ones worked out afresh, bit for bit: seeded
// radii and poses asked again and again, in and out of order, more of them than are kept,
// with bases and radii one bit apart, and the poses' origins (which the box ignores) moved.
TEST(CompoundSweepWorld, TheSpheresKeptBoxesAreTheOnesWorkedOutAfresh) {
    SweepScene scene;
    std::vector<std::pair<btScalar, btTransform>> poses;
    for (int i = 0; i < 12; ++i) {
        const btTransform pose(btQuaternion(scene.point(1), scene.uniform(0, 6)), scene.point(5));
        poses.emplace_back(scene.uniform(0.001f, 0.1f), pose);
        // One bit off in the basis, or in the radius.
        btTransform near = pose;
        btMatrix3x3& m = near.getBasis();
        m[i % 3][(i / 3) % 3] = std::nextafter(m[i % 3][(i / 3) % 3], 2.f);
        poses.emplace_back(poses.back().first, near);
        poses.emplace_back(std::nextafter(poses.back().first, 1.f), pose);
    }
    for (int ask = 0; ask < 3000; ++ask) {
        // Mostly the few latest, now and then any of them.
        const size_t n = poses.size();
        const size_t i = ask % 7 ? (size_t(ask) / 2 + scene.rng() % 3) % n : scene.rng() % n;
        const auto& [radius, pose] = poses[i];
        btTransform from = pose, to = pose;
        from.setOrigin(pose.getOrigin() + scene.point(1));
        to.setOrigin(from.getOrigin() + scene.point(1));
        btSphereShape sphere(radius);
        btVector3 lo, hi, freshLo, freshHi;
        scene.world.sphereBox(sphere, from, to, lo, hi);
        SweepingWorld::turnBox(sphere, from, to, freshLo, freshHi);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_TRUE(sameBits(lo[axis], freshLo[axis])) << "ask " << ask << " axis " << axis;
            ASSERT_TRUE(sameBits(hi[axis], freshHi[axis])) << "ask " << ask << " axis " << axis;
        }
    }
}

// A body moving no farther in its step than the allowed penetration is not swept at all: the
// sweep would meet things, often starting in them, but hold it back at none. Seeded sweeps
// of every direction up to that length, from about the scene's shapes, the last ones just
// short of it; longer ones are held back, so the scene can stop a body.
TEST(CompoundSweepWorld, NoSweepShorterThanTheAllowedPenetrationHoldsTheBodyBack) {
    SweepScene scene;
    // The swept body, which the scene removes with its objects.
    auto& me = static_cast<btRigidBody&>(*scene.objects.emplace_back(std::make_unique<btRigidBody>(
        1, nullptr, scene.shapes.emplace_back(std::make_unique<btSphereShape>(0.05f)).get())));
    scene.world.addRigidBody(&me);
    const btScalar allowed = scene.world.getDispatchInfo().m_allowedCcdPenetration;
    ASSERT_GT(allowed, 0);
    int met = 0, heldBack = 0;
    for (int i = 0; i < 6000; ++i) {
        const bool shorter = i % 3 != 0;
        // About a shape of the scene, often in it.
        const btCollisionObject& near = *scene.objects[1 + size_t(i) % 119];
        const btVector3 from = near.getWorldTransform().getOrigin() + scene.point(0.4f);
        const btScalar length = !shorter   ? scene.uniform(allowed, 0.3f)
                                : i > 5000 ? allowed * scene.uniform(0.999f, 0.9995f)
                                           : scene.uniform(0, allowed);
        const btVector3 to = from + scene.point(1).safeNormalize() * length;
        const btTransform a(btQuaternion(scene.point(1), scene.uniform(0, 6)), from);
        btTransform b = a;
        b.setOrigin(to);
        btSphereShape sphere(scene.uniform(0.001f, 0.5f));
        ClampSweepCallback found(scene.world, scene.broadphase.getOverlappingPairCache(),
                                 &scene.dispatcher, &me, from, to, allowed);
        scene.world.sweepTest(sphere, a, b, found);
        if (!shorter) {
            heldBack += found.hasHit();
            continue;
        }
        ASSERT_FALSE(found.hasHit()) << "sweep " << i << " of " << length;
        btCollisionWorld::ClosestConvexResultCallback any(from, to);
        scene.world.sweepTest(sphere, a, b, any);
        met += any.hasHit();
    }
    EXPECT_GT(met, 1000);      // the short sweeps met things often enough to count
    EXPECT_GT(heldBack, 100);  // and the longer ones were held back
}

// A fast body falling onto a mesh of two 100 m triangles stops, in the step it arrives, with
// its swept sphere touching the surface to well under a micrometre (Bullet's own cast stopped
// up to two micrometres short, or missed). Seeded drops across both triangles, steep and slanted.
TEST(CompoundSweepWorld, AFastBodyStopsOnAMeshWhereItsSweptSphereTouches) {
    btTriangleMesh mesh;  // outlives the world's shapes
    const btVector3 quad[] = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    mesh.addTriangle(quad[0], quad[2], quad[1]);
    mesh.addTriangle(quad[0], quad[3], quad[2]);
    std::mt19937 rng(2812);
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    constexpr float kSwept = 0.008f;
    for (int i = 0; i < 40; ++i) {
        World w(true);
        w.world->setGravity(btVector3(0, 0, 0));
        w.body(w.shape<btBvhTriangleMeshShape>(&mesh, true), 0, btVector3(0, 0, 0));
        const btVector3 at(uniform(-30, 30), uniform(0.2f, 0.9f), uniform(-30, 30));
        btRigidBody& shell = w.body(w.compound(w.shape<btSphereShape>(0.02f)), 0.08f, at);
        shell.setCcdMotionThreshold(0.01f);
        shell.setCcdSweptSphereRadius(kSwept);
        const btVector3 down(uniform(-0.5f, 0.5f), -1, uniform(-0.5f, 0.5f));
        shell.setLinearVelocity(down.normalized() * uniform(70, 90));  // over 1 m a step
        w.step();
        EXPECT_NEAR(shell.getWorldTransform().getOrigin().y(), kSwept, 5e-7f)
            << "drop " << i << " from " << at.y();
    }
}

}  // namespace
}  // namespace engine
