// The leaves of Bullet's tree broadphase whose boxes meet a box, in the order its aabbTest
// hands them to its callback (the dynamic set's, then the static set's; each node's second
// child first), without its walk's growing stack and virtual calls, and with a stop once the
// caller has what it needs. Internal to engine/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace dbvtwalk {

inline bool meet(const btDbvtVolume& a, const btDbvtVolume& b) {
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

/// Visits `root`'s leaves that meet `box` as Bullet's collideTV does; false once `visit` is.
template <class Visit>
bool walk(const btDbvtNode* root, const btDbvtVolume& box, Visit& visit) {
    if (!root || !meet(root->volume, box)) return true;
    // Only nodes that meet the box are kept, in the order Bullet's walk pops them: a node's
    // second child at once, its first one later. A stack spills to the heap only past a
    // depth no balanced tree reaches.
    constexpr size_t kLocal = 64;
    const btDbvtNode* local[kLocal];
    std::vector<const btDbvtNode*> more;
    size_t size = 0;
    const btDbvtNode* n = root;
    for (;;) {
        if (n->isinternal()) {
            const btDbvtNode* first = n->childs[0];
            const btDbvtNode* second = n->childs[1];
            const bool firstMeets = meet(first->volume, box);
            if (meet(second->volume, box)) {
                if (firstMeets) {
                    if (size < kLocal)
                        local[size] = first;
                    else
                        more.push_back(first);
                    ++size;
                }
                n = second;
                continue;
            }
            if (firstMeets) {
                n = first;
                continue;
            }
        } else if (!visit(static_cast<btBroadphaseProxy*>(n->data))) {
            return false;
        }
        if (size == 0) return true;
        --size;
        if (size < kLocal) {
            n = local[size];
        } else {
            n = more.back();
            more.pop_back();
        }
    }
}

}  // namespace dbvtwalk

/// Calls `visit(proxy)` for each proxy of `bp` whose box meets `lo`-`hi`, as Bullet's
/// bp.aabbTest(lo, hi, callback) calls callback.process(proxy), until `visit` returns false.
template <class Visit>
void forEachProxyMeeting(const btDbvtBroadphase& bp, const btVector3& lo, const btVector3& hi,
                         Visit&& visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    if (dbvtwalk::walk(bp.m_sets[0].m_root, box, visit))
        dbvtwalk::walk(bp.m_sets[1].m_root, box, visit);
}

}  // namespace engine
