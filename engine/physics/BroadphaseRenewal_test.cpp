#include "engine/physics/BroadphaseRenewal.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

/// What the filter needs of a proxy: static ones only pair with moving ones, and a mute one
/// (a body without solid shapes) pairs with none.
struct Body {
    bool moving = false;
    bool mute = false;
};

bool isMoving(const btBroadphaseProxy* p) {
    return static_cast<const Body*>(p->m_clientObject)->moving;
}

bool isMute(const btBroadphaseProxy* p) {
    return static_cast<const Body*>(p->m_clientObject)->mute;
}

struct MovingOnly : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return !isMute(a) && !isMute(b) && (isMoving(a) || isMoving(b));
    }
};

/// A static proxy's renewal may skip every other static one.
bool refusesStatic(const btBroadphaseProxy* other) {
    return !isMoving(other);
}

/// A mute proxy's renewal skips them all; a moving one's leaves them all to the filter.
bool refusesAll(const btBroadphaseProxy*) {
    return true;
}
bool refusesNone(const btBroadphaseProxy*) {
    return false;
}

/// One broadphase and its proxies, made in a fixed order.
struct Phase {
    MovingOnly filter;
    btDbvtBroadphase bp;
    std::vector<btDbvtProxy*> proxies;
    Phase() { bp.getOverlappingPairCache()->setOverlapFilterCallback(&filter); }
    ~Phase() {
        for (btDbvtProxy* p : proxies)
            bp.destroyProxy(p, nullptr);
    }
};

void expectSameTree(const btDbvtNode* a, const btDbvtNode* b) {
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a) return;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(a->volume.Mins()[i], b->volume.Mins()[i]);
        ASSERT_EQ(a->volume.Maxs()[i], b->volume.Maxs()[i]);
    }
    // Bit for bit, the fourth lanes too (what a merge leaves in them, or a reused node held).
    ASSERT_EQ(std::memcmp(&a->volume, &b->volume, sizeof a->volume), 0);
    ASSERT_EQ(a->isleaf(), b->isleaf());
    if (a->isleaf()) {
        ASSERT_EQ(static_cast<btDbvtProxy*>(a->data)->m_uniqueId,
                  static_cast<btDbvtProxy*>(b->data)->m_uniqueId);
        return;
    }
    expectSameTree(a->childs[0], b->childs[0]);
    expectSameTree(a->childs[1], b->childs[1]);
}

/// Everything later steps read: pairs in their order, counters, stages, boxes and both trees.
void expectSame(btDbvtBroadphase& xb, const std::vector<btDbvtProxy*>& xp, btDbvtBroadphase& yb,
                const std::vector<btDbvtProxy*>& yp) {
    btBroadphasePairArray& px = xb.getOverlappingPairCache()->getOverlappingPairArray();
    btBroadphasePairArray& py = yb.getOverlappingPairCache()->getOverlappingPairArray();
    ASSERT_EQ(px.size(), py.size());
    for (int i = 0; i < px.size(); ++i) {
        ASSERT_EQ(px[i].m_pProxy0->m_uniqueId, py[i].m_pProxy0->m_uniqueId) << "pair " << i;
        ASSERT_EQ(px[i].m_pProxy1->m_uniqueId, py[i].m_pProxy1->m_uniqueId) << "pair " << i;
    }
    ASSERT_EQ(xb.m_newpairs, yb.m_newpairs);
    ASSERT_EQ(xb.m_updates_call, yb.m_updates_call);
    ASSERT_EQ(xb.m_updates_done, yb.m_updates_done);
    ASSERT_EQ(xb.m_needcleanup, yb.m_needcleanup);
    ASSERT_EQ(xp.size(), yp.size());
    for (size_t i = 0; i < xp.size(); ++i) {
        const btDbvtProxy* a = xp[i];
        const btDbvtProxy* b = yp[i];
        ASSERT_EQ(a->stage, b->stage) << "proxy " << i;
        ASSERT_EQ(a->m_aabbMin, b->m_aabbMin) << "proxy " << i;
        ASSERT_EQ(a->m_aabbMax, b->m_aabbMax) << "proxy " << i;
        ASSERT_EQ(a->links[0] ? a->links[0]->m_uniqueId : -1,
                  b->links[0] ? b->links[0]->m_uniqueId : -1);
        ASSERT_EQ(a->links[1] ? a->links[1]->m_uniqueId : -1,
                  b->links[1] ? b->links[1]->m_uniqueId : -1);
    }
    for (int s = 0; s < 2; ++s)
        expectSameTree(xb.m_sets[s].m_root, yb.m_sets[s].m_root);
}

void expectSame(Phase& x, Phase& y) {
    expectSame(x.bp, x.proxies, y.bp, y.proxies);
}

struct Case {
    const char* name;
    unsigned seed;
    int statics, movers;
    float spread;  ///< m: how far apart the proxies start
    float step;    ///< m: the largest move of a step
    float rest;    ///< the chance that a proxy is left alone in a step (it comes to rest)
    /// The chance that a proxy gets the box it holds again instead of a move.
    float again = 0;
    int mutes = 0;  ///< moving proxies that pair with nothing (after the movers)
    /// Movers are renewed too (refusing nothing; the mute ones refusing everything), not set
    /// by Bullet's setAabb.
    bool moversRenewed = false;
};

class BroadphaseRenewalTest : public ::testing::TestWithParam<Case> {};

TEST_P(BroadphaseRenewalTest, LeavesTheBroadphaseAsSetAabbDoes) {
    const Case& c = GetParam();
    std::vector<Body> bodies(size_t(c.statics + c.movers + c.mutes));
    for (int i = c.statics; i < c.statics + c.movers + c.mutes; ++i)
        bodies[size_t(i)].moving = true;
    for (int i = c.statics + c.movers; i < c.statics + c.movers + c.mutes; ++i)
        bodies[size_t(i)].mute = true;
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::mt19937 laneRng(c.seed + 100);
    std::uniform_real_distribution<float> lanes(-4, 4);
    std::vector<btVector3> centre, half;
    for (size_t i = 0; i < bodies.size(); ++i) {
        centre.emplace_back(unit(rng) * c.spread, unit(rng), unit(rng) * c.spread);
        half.emplace_back(0.1f + unit(rng) * 0.4f, 0.1f + unit(rng) * 0.4f,
                          0.1f + unit(rng) * 0.4f);
    }
    Phase bullet, ours;
    for (Phase* p : {&bullet, &ours})
        for (size_t i = 0; i < bodies.size(); ++i)
            p->proxies.push_back(static_cast<btDbvtProxy*>(
                p->bp.createProxy(centre[i] - half[i], centre[i] + half[i], BOX_SHAPE_PROXYTYPE,
                                  &bodies[i], 1, -1, nullptr)));
    ASSERT_NO_FATAL_FAILURE(expectSame(bullet, ours));
    int renewedStatics = 0, mostPairs = 0, heldAgain = 0;
    for (int step = 0; step < 120; ++step) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (unit(rng) < c.rest) continue;
            if (c.again > 0 && unit(rng) < c.again) {
                // Its own box again, as Bullet's pass over the awake objects gives it.
                const btVector3 lo = bullet.proxies[i]->m_aabbMin;
                const btVector3 hi = bullet.proxies[i]->m_aabbMax;
                bullet.bp.setAabb(bullet.proxies[i], lo, hi, nullptr);
                renewBounds(ours.bp, ours.proxies[i], lo, hi,
                            bodies[i].mute ? &refusesAll : &refusesNone);
                ++heldAgain;
                ASSERT_NO_FATAL_FAILURE(expectSame(bullet, ours))
                    << "step " << step << " proxy " << i << " again";
                continue;
            }
            centre[i] +=
                btVector3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) * (2 * c.step);
            // Now and then a box that grows past the old one, or a jump far away.
            const float grow = unit(rng) < 0.5f ? 0 : unit(rng) * 0.3f;
            if (unit(rng) < 0.05f) centre[i] += btVector3(c.spread, 0, 0);
            btVector3 lo = centre[i] - half[i] - btVector3(grow, grow, grow);
            btVector3 hi = centre[i] + half[i] + btVector3(grow, grow, grow);
            // Boxes whose fourth lanes are not zero, from their own draws (the moves stay).
            lo.m_floats[3] = lanes(laneRng);
            hi.m_floats[3] = lanes(laneRng);
            bullet.bp.setAabb(bullet.proxies[i], lo, hi, nullptr);
            if (bodies[i].moving && c.moversRenewed) {
                renewBounds(ours.bp, ours.proxies[i], lo, hi,
                            bodies[i].mute ? &refusesAll : &refusesNone);
            } else if (bodies[i].moving) {
                ours.bp.setAabb(ours.proxies[i], lo, hi, nullptr);
            } else {
                renewBounds(ours.bp, ours.proxies[i], lo, hi, &refusesStatic);
                ++renewedStatics;
            }
            ASSERT_NO_FATAL_FAILURE(expectSame(bullet, ours)) << "step " << step << " proxy " << i;
        }
        bullet.bp.calculateOverlappingPairs(nullptr);
        ours.bp.calculateOverlappingPairs(nullptr);
        ASSERT_NO_FATAL_FAILURE(expectSame(bullet, ours)) << "after step " << step;
        mostPairs =
            std::max(mostPairs, bullet.bp.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    EXPECT_GT(renewedStatics, 0);
    EXPECT_GT(mostPairs, 0) << "no pair was ever met";
    if (c.again > 0) {
        EXPECT_GT(heldAgain, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BroadphaseRenewalTest,
    ::testing::Values(Case{"Crowded", 1, 40, 6, 3, 0.05f, 0.1f},
                      Case{"Sparse", 2, 30, 4, 20, 0.3f, 0.2f},
                      Case{"MostlyResting", 3, 40, 6, 4, 0.05f, 0.8f},
                      Case{"FastMovers", 4, 20, 12, 5, 0.6f, 0.3f},
                      Case{"StaticsOnly", 5, 24, 1, 2, 0.1f, 0.3f},
                      // Bodies placed at every step, mostly unmoved,
                      // some pairing with nothing.
                      Case{"HeldAgain", 6, 40, 6, 3, 0.05f, 0.1f, 0.6f, 4},
                      Case{"RenewedMovers", 7, 30, 8, 4, 0.2f, 0.2f, 0.3f, 6, true},
                      Case{"RenewedFastMovers", 8, 20, 12, 5, 0.6f, 0.3f, 0.2f, 3, true}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

/// Twin collision worlds of the same objects in the same order: bodies of each kind (dynamic
/// compound and sphere, kinematic, and plain static objects).
struct Objects {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase bp;
    btCollisionWorld world{&dispatcher, &bp, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit Objects(int count) {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<btCollisionObject> o;
            btCollisionShape* shape = nullptr;
            if (i % 4 == 0) {
                auto compound = std::make_unique<btCompoundShape>();
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.1f, 0.5f)));
                compound->addChildShape(
                    btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(0.2f, 0, -0.1f)),
                    shapes.back().get());
                shape = compound.get();
                shapes.push_back(std::move(compound));
            } else {
                shapes.push_back(i % 2 ? std::unique_ptr<btCollisionShape>(
                                             std::make_unique<btSphereShape>(0.2f + 0.05f * i))
                                       : std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)));
                shape = shapes.back().get();
            }
            if (i % 5 == 4) {
                o = std::make_unique<btCollisionObject>();  // static
                o->setCollisionShape(shape);
            } else {
                btVector3 inertia(0, 0, 0);
                shape->calculateLocalInertia(1, inertia);
                o = std::make_unique<btRigidBody>(1, nullptr, shape, inertia);
                if (i % 5 == 3)
                    o->setCollisionFlags(o->getCollisionFlags() |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(),
                            btVector3(float(i % 4) * 0.7f, 0, float(i / 4) * 0.7f)));
            o->setInterpolationWorldTransform(o->getWorldTransform());
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
    }
    ~Objects() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;
    std::vector<btDbvtProxy*> proxies() const {
        std::vector<btDbvtProxy*> out;
        for (const auto& o : objects)
            out.push_back(static_cast<btDbvtProxy*>(o->getBroadphaseHandle()));
        return out;
    }
};

struct ObjectCase {
    const char* name;
    unsigned seed;
    bool continuous;
    float rest;     ///< the chance that an object is left alone in a step
    float runaway;  ///< the chance that a body's interpolated pose is thrown far away
};

class ObjectBoundsTest : public ::testing::TestWithParam<ObjectCase> {};

// Placed by renewObjectBounds, or by Bullet's own call where it declines, the objects'
// broadphase ends up as Bullet's updateSingleAabb leaves it, and the same objects are off.
TEST_P(ObjectBoundsTest, PlacesObjectsAsUpdateSingleAabbDoes) {
    const ObjectCase& c = GetParam();
    constexpr int kObjects = 20;
    Objects bullet(kObjects), ours(kObjects);
    for (Objects* w : {&bullet, &ours})
        w->world.getDispatchInfo().m_useContinuous = c.continuous;
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> unit(-1, 1);
    int declined = 0, placed = 0;
    for (int step = 0; step < 80; ++step) {
        for (int i = 0; i < kObjects; ++i) {
            if (unit(rng) * 0.5f + 0.5f < c.rest) continue;
            const btTransform& was = bullet.objects[size_t(i)]->getWorldTransform();
            const btTransform now(
                btQuaternion(unit(rng), unit(rng), unit(rng), unit(rng) + 2).normalized(),
                was.getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)) * 0.3f);
            btTransform next(now.getRotation() * btQuaternion(btVector3(1, 0, 0), unit(rng)),
                             now.getOrigin() + btVector3(unit(rng), unit(rng), unit(rng)) * 0.2f);
            if (unit(rng) * 0.5f + 0.5f < c.runaway) next.getOrigin() += btVector3(3e6f, 0, 0);
            for (Objects* w : {&bullet, &ours}) {
                w->objects[size_t(i)]->setWorldTransform(now);
                w->objects[size_t(i)]->setInterpolationWorldTransform(next);
            }
            bullet.world.updateSingleAabb(bullet.objects[size_t(i)].get());
            if (renewObjectBounds(ours.bp, *ours.objects[size_t(i)], c.continuous, &refusesNone)) {
                ++placed;
            } else {
                ours.world.updateSingleAabb(ours.objects[size_t(i)].get());
                ++declined;
            }
            ASSERT_NO_FATAL_FAILURE(
                expectSame(bullet.bp, bullet.proxies(), ours.bp, ours.proxies()))
                << "step " << step << " object " << i;
            ASSERT_EQ(bullet.objects[size_t(i)]->getActivationState(),
                      ours.objects[size_t(i)]->getActivationState());
        }
        bullet.bp.calculateOverlappingPairs(&bullet.dispatcher);
        ours.bp.calculateOverlappingPairs(&ours.dispatcher);
        ASSERT_NO_FATAL_FAILURE(expectSame(bullet.bp, bullet.proxies(), ours.bp, ours.proxies()))
            << "after step " << step;
    }
    EXPECT_GT(placed, 0);
    if (c.runaway > 0 && c.continuous) {
        EXPECT_GT(declined, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectBoundsTest,
                         ::testing::Values(ObjectCase{"Continuous", 11, true, 0.2f, 0},
                                           ObjectCase{"Discrete", 12, false, 0.2f, 0},
                                           ObjectCase{"MostlyResting", 13, true, 0.8f, 0},
                                           ObjectCase{"Runaways", 14, true, 0.3f, 0.05f},
                                           ObjectCase{"RunawaysDiscrete", 15, false, 0.3f, 0.05f}),
                         [](const ::testing::TestParamInfo<ObjectCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace engine
