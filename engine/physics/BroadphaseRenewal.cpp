#include "engine/physics/BroadphaseRenewal.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Bullet's own list steps for its stage lists.
void listRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

bool meet(const btDbvtVolume& a, const btDbvtVolume& b) {
#if defined(__SSE2__)
    // Bullet's Intersect, the three axes at once (a NaN meets nothing there too); the fourth
    // lane is not ours.
    const __m128 below = _mm_cmple_ps(_mm_loadu_ps(&a.Mins().x()), _mm_loadu_ps(&b.Maxs().x()));
    const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(&a.Maxs().x()), _mm_loadu_ps(&b.Mins().x()));
    return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
#else
    return Intersect(a, b);
#endif
}

/// `lo`-`hi` is the box `proxy` holds, bit for bit (a NaN never is: Bullet moves such a leaf).
bool sameBox(const btVector3& lo, const btVector3& hi, const btDbvtProxy& proxy) {
#if defined(__SSE2__)
    const __m128 l = _mm_loadu_ps(&lo.x()), h = _mm_loadu_ps(&hi.x());
    const __m128i bits = _mm_and_si128(
        _mm_cmpeq_epi32(_mm_castps_si128(l), _mm_castps_si128(_mm_loadu_ps(&proxy.m_aabbMin.x()))),
        _mm_cmpeq_epi32(_mm_castps_si128(h), _mm_castps_si128(_mm_loadu_ps(&proxy.m_aabbMax.x()))));
    const __m128 ordered = _mm_cmpord_ps(l, h);
    return (_mm_movemask_ps(_mm_and_ps(_mm_castsi128_ps(bits), ordered)) & 7) == 7;
#else
    for (int i = 0; i < 3; ++i)
        if (!(lo[i] == proxy.m_aabbMin[i]) || !(hi[i] == proxy.m_aabbMax[i]) ||
            std::signbit(lo[i]) != std::signbit(proxy.m_aabbMin[i]) ||
            std::signbit(hi[i]) != std::signbit(proxy.m_aabbMax[i]))
            return false;
    return true;
#endif
}

/// A node stack that spills to the heap only past a depth no balanced tree reaches.
class NodeStack {
public:
    bool empty() const { return size_ == 0; }
    void push(const btDbvtNode* n) {
        if (size_ < kLocal)
            local_[size_] = n;
        else
            more_.push_back(n);
        ++size_;
    }
    const btDbvtNode* pop() {
        --size_;
        if (size_ < kLocal) return local_[size_];
        const btDbvtNode* n = more_.back();
        more_.pop_back();
        return n;
    }

private:
    static constexpr size_t kLocal = 64;
    const btDbvtNode* local_[kLocal];
    std::vector<const btDbvtNode*> more_;
    size_t size_ = 0;
};

/// What Bullet's collideTTpersistentStack(root, leaf) with its tree collider does: the same
/// leaves met, in the same order (each node's second child first), less the filter's questions
/// that have a known answer.
void searchTree(btDbvtBroadphase& bp, const btDbvtNode* root, const btDbvtNode* leaf,
                PairRefused refused) {
    const btDbvtVolume& box = leaf->volume;
    if (!root || !meet(root->volume, box)) return;
    // Only nodes that meet the box are visited (tested as their parent opens), in the order
    // Bullet's walk would pop them: a node's second child at once, its first one later.
    NodeStack stack;
    auto* proxy = static_cast<btDbvtProxy*>(leaf->data);
    const btDbvtNode* n = root;
    for (;;) {
        if (n->isinternal()) {
            const btDbvtNode* first = n->childs[0];
            const btDbvtNode* second = n->childs[1];
            const bool firstMeets = meet(first->volume, box);
            if (meet(second->volume, box)) {
                if (firstMeets) stack.push(first);
                n = second;
                continue;
            }
            if (firstMeets) {
                n = first;
                continue;
            }
        } else if (n != leaf) {
            auto* other = static_cast<btDbvtProxy*>(n->data);
            if (!refused(other)) {
                btDbvtProxy* pa = other;
                btDbvtProxy* pb = proxy;
                if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
                bp.m_paircache->addOverlappingPair(pa, pb);
            }
            ++bp.m_newpairs;
        }
        if (stack.empty()) return;
        n = stack.pop();
    }
}

}  // namespace

void renewBounds(btDbvtBroadphase& bp, btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi,
                 PairRefused refused) {
    if (proxy->stage != btDbvtBroadphase::STAGECOUNT && sameBox(lo, hi, *proxy)) {
        // The box it holds, which its leaf contains: setAabb updates no tree and searches no
        // pairs, it only counts the call and moves the proxy to the current stage.
        ++bp.m_updates_call;
        listRemove(proxy, bp.m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        proxy->stage = bp.m_stageCurrent;
        listAppend(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
        return;
    }
    btDbvtVolume aabb = btDbvtVolume::FromMM(lo, hi);
    bool search = false;
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        // From the resting set to the moving one.
        bp.m_sets[1].remove(proxy->leaf);
        proxy->leaf = bp.m_sets[0].insert(aabb, proxy);
        search = true;
    } else {
        ++bp.m_updates_call;
        if (Intersect(proxy->leaf->volume, aabb)) {
            const btVector3 delta = lo - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * bp.m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (bp.m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++bp.m_updates_done;
                search = true;
            }
        } else {
            bp.m_sets[0].update(proxy->leaf, aabb);
            ++bp.m_updates_done;
            search = true;
        }
    }
    listRemove(proxy, bp.m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    proxy->stage = bp.m_stageCurrent;
    listAppend(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
    if (!search) return;
    bp.m_needcleanup = true;
    if (bp.m_deferedcollide) return;
    searchTree(bp, bp.m_sets[1].m_root, proxy->leaf, refused);
    searchTree(bp, bp.m_sets[0].m_root, proxy->leaf, refused);
}

bool renewObjectBounds(btDbvtBroadphase& bp, btCollisionObject& o, bool continuous,
                       PairRefused refused) {
    const btCollisionShape& shape = *o.getCollisionShape();
    btVector3 lo, hi;
    shape.getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (continuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o.isStaticOrKinematicObject()) {
        btVector3 lo2, hi2;
        shape.getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
        lo2 -= threshold;
        hi2 += threshold;
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    if (!o.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) return false;
    renewBounds(bp, static_cast<btDbvtProxy*>(o.getBroadphaseHandle()), lo, hi, refused);
    return true;
}

}  // namespace engine
