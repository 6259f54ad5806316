#include "engine/physics/RayWalk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
namespace {

/// One leaf as a walk hands it over: the object, its entry to the bit, and the limit then.
struct Visit {
    const btCollisionObject* object;
    uint32_t enter;
    uint32_t maxT;
    bool operator==(const Visit&) const = default;
};

/// The plain walk: both children met go on the stack, the farther first, and every node
/// taken off it is skipped when the ray enters it beyond the limit of the moment.
template <RayBoxes::Kind K, class Leaf>
void plainWalk(const btDbvt& tree, const RayBoxes& ray, float& maxT, Leaf& leaf) {
    std::vector<std::pair<const btDbvtNode*, float>> stack;
    float t;
    if (tree.m_root &&
        ray.enter<K>(tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), maxT, t))
        stack.push_back({tree.m_root, t});
    while (!stack.empty()) {
        const auto [n, enter] = stack.back();
        stack.pop_back();
        if (enter > maxT) continue;
        if (n->isleaf()) {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
            leaf(static_cast<const btCollisionObject*>(proxy->m_clientObject), enter);
            continue;
        }
        const btDbvtNode* a = n->childs[0];
        const btDbvtNode* b = n->childs[1];
        float ta = 0, tb = 0;
        const bool ha = ray.enter<K>(a->volume.Mins(), a->volume.Maxs(), maxT, ta);
        const bool hb = ray.enter<K>(b->volume.Mins(), b->volume.Maxs(), maxT, tb);
        if (ha && hb) {
            if (ta > tb) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            stack.push_back({b, tb});
            stack.push_back({a, ta});
        } else if (ha) {
            stack.push_back({a, ta});
        } else if (hb) {
            stack.push_back({b, tb});
        }
    }
}

/// A broadphase holding scattered boxes of many sizes, some overlapping, some the same box.
class RayWalkTest : public ::testing::Test {
protected:
    static constexpr int kBoxes = 600;
    btDbvtBroadphase broadphase;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btBroadphaseProxy*> proxies;
    uint32_t seed = 99;

    float next() {  // in [-1, 1)
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 2 - 1;
    }
    btVector3 nextVec(float scale) { return btVector3(next(), next(), next()) * scale; }

    RayWalkTest() {
        btVector3 lo, hi;
        for (int i = 0; i < kBoxes; ++i) {
            if (i % 17 != 5) {  // every so often the box before once more
                lo = nextVec(8);
                const float size = i % 9 == 0 ? 5.0f : 1.5f;
                hi = lo + btVector3(next() + 1.1f, next() + 1.1f, next() + 1.1f) * size;
            }
            objects.push_back(std::make_unique<btCollisionObject>());
            objects.back()->setUserIndex(i);
            proxies.push_back(broadphase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE,
                                                     objects.back().get(), 1, -1, nullptr));
        }
    }
    // The broadphase frees its trees but not the proxies it made.
    ~RayWalkTest() override {
        for (btBroadphaseProxy* p : proxies)
            broadphase.destroyProxy(p, nullptr);
    }

    /// Both walks of one ray, with a leaf that lowers the limit as a closest query does
    /// (to a point beyond the entry, for some of the leaves): the same leaves in the same
    /// order with the same entries and limits. With `skip`, the leaf turns away the objects
    /// it names untouched, and the walk under test is told to pass over them.
    template <class Skip = NoSkip>
    void expectSameWalks(const btVector3& from, const btVector3& dir, const btVector3& grow,
                         float reach, int& leaves, const Skip& skip = {}) {
        const RayBoxes ray(from, dir, grow);
        std::vector<Visit> want, got;
        auto walk = [&](auto kind, std::vector<Visit>& out, bool plain) {
            constexpr RayBoxes::Kind K = decltype(kind)::value;
            float maxT = reach;
            uint32_t cut = seed;
            auto leaf = [&](const btCollisionObject* o, float enter) {
                if (skip(o)) return;
                out.push_back({o, std::bit_cast<uint32_t>(enter), std::bit_cast<uint32_t>(maxT)});
                cut = cut * 1664525u + 1013904223u;
                if (cut % 4 == 0) maxT = std::min(maxT, enter + float(cut >> 24) / 16);
            };
            std::vector<std::pair<const void*, float>> stack;  // grows from empty
            for (const btDbvt& tree : broadphase.m_sets) {
                if (plain)
                    plainWalk<K>(tree, ray, maxT, leaf);
                else
                    walkTree<K>(tree, ray, maxT, stack, leaf, skip);
            }
        };
        auto both = [&](auto kind) {
            walk(kind, want, true);
            walk(kind, got, false);
        };
        switch (ray.kind()) {
            case RayBoxes::Kind::Ray:
                both(std::integral_constant<RayBoxes::Kind, RayBoxes::Kind::Ray>());
                break;
            case RayBoxes::Kind::Grown:
                both(std::integral_constant<RayBoxes::Kind, RayBoxes::Kind::Grown>());
                break;
            case RayBoxes::Kind::Slab:
                both(std::integral_constant<RayBoxes::Kind, RayBoxes::Kind::Slab>());
                break;
        }
        ASSERT_EQ(got, want);
        leaves += int(want.size());
    }
};

// Seeded rays and swept boxes from inside and outside the scatter, some along an axis and
// some with an axis too small to invert, walk the tree as the plain walk does.
TEST_F(RayWalkTest, VisitsTheLeavesThePlainWalkDoes) {
    int leaves = 0;
    for (int i = 0; i < 600; ++i) {
        btVector3 from = nextVec(i % 2 == 0 ? 6.0f : 25.0f);
        btVector3 dir = nextVec(1);
        if (i % 5 == 0) dir[i % 3] = 0;
        if (i % 11 == 0) dir[(i + 1) % 3] = 1e-39f;  // its inverse is infinite
        if (dir.length2() < 1e-6f) continue;
        dir.normalize();
        const btVector3 grow = i % 3 == 0 ? btVector3(0.3f, 0.1f, 0.2f) : btVector3(0, 0, 0);
        SCOPED_TRACE(i);
        expectSameWalks(from, dir, grow, i % 4 == 0 ? 1e5f : 10 + 30 * (next() + 1), leaves);
    }
    EXPECT_GT(leaves, 600 * 5);  // the rays meet many boxes
}

// Passing over the leaves a caller turns away (its own body's parts, in runs of neighbours
// and scattered, and all but a few) leaves the other leaves in the plain walk's order with
// the plain walk's entries and limits.
TEST_F(RayWalkTest, PassesOverTurnedAwayLeavesWithTheSameVisits) {
    const struct {
        const char* name;
        bool (*skips)(int index);
    } cases[] = {
        {"every third", [](int i) { return i % 3 == 0; }},
        {"runs of twelve", [](int i) { return i / 12 % 4 == 1; }},
        {"all but every tenth", [](int i) { return i % 10 != 0; }},
        {"all", [](int) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto skip = [&c](const btCollisionObject* o) { return c.skips(o->getUserIndex()); };
        int leaves = 0;
        for (int i = 0; i < 300; ++i) {
            const btVector3 from = nextVec(i % 2 == 0 ? 6.0f : 25.0f);
            btVector3 dir = nextVec(1);
            if (i % 5 == 0) dir[i % 3] = 0;
            if (dir.length2() < 1e-6f) continue;
            dir.normalize();
            const btVector3 grow = i % 3 == 0 ? btVector3(0.3f, 0.1f, 0.2f) : btVector3(0, 0, 0);
            SCOPED_TRACE(i);
            expectSameWalks(from, dir, grow, i % 4 == 0 ? 1e5f : 10 + 30 * (next() + 1), leaves,
                            skip);
        }
        if (c.skips(0) && c.skips(1)) continue;  // "all": nothing is left to visit
        EXPECT_GT(leaves, 100);
    }
}

}  // namespace
}  // namespace engine
