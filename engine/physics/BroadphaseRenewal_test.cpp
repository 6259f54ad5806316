#include "engine/physics/BroadphaseRenewal.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <algorithm>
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
void expectSame(Phase& x, Phase& y) {
    btBroadphasePairArray& px = x.bp.getOverlappingPairCache()->getOverlappingPairArray();
    btBroadphasePairArray& py = y.bp.getOverlappingPairCache()->getOverlappingPairArray();
    ASSERT_EQ(px.size(), py.size());
    for (int i = 0; i < px.size(); ++i) {
        ASSERT_EQ(px[i].m_pProxy0->m_uniqueId, py[i].m_pProxy0->m_uniqueId) << "pair " << i;
        ASSERT_EQ(px[i].m_pProxy1->m_uniqueId, py[i].m_pProxy1->m_uniqueId) << "pair " << i;
    }
    ASSERT_EQ(x.bp.m_newpairs, y.bp.m_newpairs);
    ASSERT_EQ(x.bp.m_updates_call, y.bp.m_updates_call);
    ASSERT_EQ(x.bp.m_updates_done, y.bp.m_updates_done);
    ASSERT_EQ(x.bp.m_needcleanup, y.bp.m_needcleanup);
    for (size_t i = 0; i < x.proxies.size(); ++i) {
        const btDbvtProxy* a = x.proxies[i];
        const btDbvtProxy* b = y.proxies[i];
        ASSERT_EQ(a->stage, b->stage) << "proxy " << i;
        ASSERT_EQ(a->m_aabbMin, b->m_aabbMin) << "proxy " << i;
        ASSERT_EQ(a->m_aabbMax, b->m_aabbMax) << "proxy " << i;
        ASSERT_EQ(a->links[0] ? a->links[0]->m_uniqueId : -1,
                  b->links[0] ? b->links[0]->m_uniqueId : -1);
        ASSERT_EQ(a->links[1] ? a->links[1]->m_uniqueId : -1,
                  b->links[1] ? b->links[1]->m_uniqueId : -1);
    }
    for (int s = 0; s < 2; ++s)
        expectSameTree(x.bp.m_sets[s].m_root, y.bp.m_sets[s].m_root);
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
            const btVector3 lo = centre[i] - half[i] - btVector3(grow, grow, grow);
            const btVector3 hi = centre[i] + half[i] + btVector3(grow, grow, grow);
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

}  // namespace
}  // namespace engine
