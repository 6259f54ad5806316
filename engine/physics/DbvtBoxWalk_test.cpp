#include "engine/physics/DbvtBoxWalk.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

/// What Bullet's aabbTest hands its callback, in order.
struct Recorder : btBroadphaseAabbCallback {
    std::vector<const btBroadphaseProxy*> met;
    bool process(const btBroadphaseProxy* proxy) override {
        met.push_back(proxy);
        return true;
    }
};

// Seeded boxes in both of the broadphase's sets (those left still move to its static one) and
// seeded query boxes from a point to most of the scene: the same proxies as Bullet's aabbTest,
// in its order; a stop ends the walk there.
TEST(DbvtBoxWalk, MeetsTheProxiesBulletsAabbTestMeetsInItsOrder) {
    for (const int count : {1, 7, 300}) {
        SCOPED_TRACE(count);
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase bp;
        std::mt19937 rng{uint32_t(count)};
        auto uniform = [&rng](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        auto point = [&](float r) {
            return btVector3(uniform(-r, r), uniform(-r, r), uniform(-r, r));
        };
        std::vector<btBroadphaseProxy*> proxies;
        for (int i = 0; i < count; ++i) {
            const btVector3 at = point(20), size = point(2).absolute();
            proxies.push_back(bp.createProxy(at - size, at + size, 0, nullptr, 1, -1, &dispatcher));
        }
        // A few steps with a third of them moving: the rest settle in the static set.
        for (int step = 0; step < 4; ++step) {
            for (size_t i = 0; i < proxies.size(); i += 3) {
                const btVector3 at = point(20), size = point(2).absolute();
                bp.setAabb(proxies[i], at - size, at + size, &dispatcher);
            }
            bp.calculateOverlappingPairs(&dispatcher);
        }
        if (count > 1) {
            ASSERT_TRUE(bp.m_sets[0].m_root);
            ASSERT_TRUE(bp.m_sets[1].m_root);
        }
        for (int q = 0; q < 500; ++q) {
            const btVector3 at = point(22), size = point(q % 2 ? 1.f : 15.f).absolute();
            const btVector3 lo = at - size, hi = q % 50 ? at + size : lo;  // some a point
            Recorder bullet;
            bp.aabbTest(lo, hi, bullet);
            std::vector<const btBroadphaseProxy*> ours;
            forEachProxyMeeting(bp, lo, hi, [&](const btBroadphaseProxy* p) {
                ours.push_back(p);
                return true;
            });
            ASSERT_EQ(bullet.met, ours) << "query " << q;
            if (ours.size() < 2) continue;
            // Stopped at the second: the walk ends there.
            std::vector<const btBroadphaseProxy*> stopped;
            forEachProxyMeeting(bp, lo, hi, [&](const btBroadphaseProxy* p) {
                stopped.push_back(p);
                return stopped.size() < 2;
            });
            ASSERT_EQ(stopped,
                      std::vector<const btBroadphaseProxy*>(ours.begin(), ours.begin() + 2));
        }
        for (btBroadphaseProxy* p : proxies)
            bp.destroyProxy(p, &dispatcher);
    }
}

/// The data of the leaves Bullet's collideTV hands its policy, in order.
struct LeafRecorder : btDbvt::ICollide {
    std::vector<const void*> met;
    void Process(const btDbvtNode* leaf) override { met.push_back(leaf->data); }
};

// A tree grown leaf by leaf along a line, never balanced, is deeper than the walk's stack
// holds: the rest spills over and comes back in the same order.
TEST(DbvtBoxWalk, ATreeDeeperThanItsStackIsWalkedInTheSameOrder) {
    btDbvt tree;
    std::vector<int> tags(400);
    for (size_t i = 0; i < tags.size(); ++i) {
        const btVector3 at(float(i) * float(i) * 0.01f, 0, 0);
        tree.insert(btDbvtVolume::FromCE(at, btVector3(0.5f, 0.5f, 0.5f)), &tags[i]);
    }
    ASSERT_GT(btDbvt::maxdepth(tree.m_root), 70);
    for (const float reach : {1e6f, 50.f, 5.f}) {
        const btDbvtVolume box =
            btDbvtVolume::FromMM(btVector3(-1, -1, -1), btVector3(reach, 1, 1));
        LeafRecorder bullet;
        tree.collideTV(tree.m_root, box, bullet);
        std::vector<const void*> ours;
        auto visit = [&ours](const btBroadphaseProxy* data) {
            ours.push_back(data);
            return true;
        };
        EXPECT_TRUE(dbvtwalk::walk(tree.m_root, box, visit));
        ASSERT_FALSE(ours.empty());
        ASSERT_EQ(bullet.met, ours) << "up to " << reach;
    }
    tree.clear();
}

}  // namespace
}  // namespace engine
